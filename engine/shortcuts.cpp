// The Start Menu program group and the configured shortcuts, honouring the options that
// switch Start Menu and desktop shortcuts off.
#include "engine/shortcuts.h"

#include "engine/install_run.h"
#include "engine/install_view.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/path_safety.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/wow64_paths.h"

namespace {

// Whether `text` holds `part` anywhere, letters compared without case; an empty part is
// found nowhere.
bool ContainsText(const std::string& text, const std::string& part) {
  if (part.empty()) return false;
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (platform::CompareTextLocale(std::string_view(text).substr(at, part.size()), part) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

int64_t FileSizeOf(const std::string& path) {
  constexpr uint32_t kNotOrdinary =
      platform::kAttrDirectory | platform::kAttrHidden | platform::kAttrSystem;
  const auto attributes = platform::Files().Attributes(path);
  if (!attributes || (*attributes & kNotOrdinary) != 0) return -1;
  return platform::Files().FileSize(path).value_or(-1);
}

bool CreateShortcut(const std::string& target, const std::string& params,
                    const std::string& work_dir, const std::string& link_file) {
  return platform::SystemShell().SaveLink(target, params, work_dir, link_file);
}

void InstallRun::CreateShortcuts() {
  const ProductConfig& c = config_;
  if (c.OptStartMenu) {
    // Without a Programs folder the group would land in the current drive's root.
    const std::string group = c.ProgramsMenuDir + c.StartMenuGroup;
    const bool made = !c.ProgramsMenuDir.empty() &&
                      (platform::Files().DirExists(group) || journal_.MakeDir(group));
    if (!made) {
      problems_.group_error = platform::Format(c.MsgGroupFailed + "\r\n", {GroupName()});
      view_.Record(InstallEvent::GroupNotCreated, group);
    }
  }
  for (const TLink& link : c.Links) {
    if (!c.OptDesktop && platform::CompareTextLocale(link.LinkDir, c.DesktopDir) == 0) continue;
    if (!c.OptStartMenu && ContainsText(link.LinkDir, c.ProgramsMenuDir)) continue;
    CreateLink(link);
    progress_ += 5;
    view_.ShowProgress(progress_);
    view_.KeepResponsive();
  }
}

void InstallRun::CreateLink(const TLink& link) {
  const ProductConfig& c = config_;
  platform::FileSystem& fs = platform::Files();
  const std::string link_file = link.LinkDir + "\\" + link.LinkName + ".lnk";
  const bool old_link = fs.FileExists(link_file);
  // Under WoW64 the shell that opens the shortcut is a 64-bit program: the target is looked
  // for in both system directories, and it and the working directory are named where the
  // shell finds them.
  const platform::Wow64Path target = platform::LocateAcrossWow64(link.Target);
  const int64_t size = FileSizeOf(target.own_path);
  constexpr auto kUntilRemoval = InstallJournal::Keep::UntilRemoval;
  if (size <= 0) {
    // No target, no shortcut: a stale one goes, and so does an empty target file. A hidden
    // or system target is never deleted. Removal brings them back, but in the system
    // directory, whose files the uninstaller leaves alone.
    if (old_link) journal_.KeepAside(link_file, kUntilRemoval);
    const bool in_install_dir = platform::IsSafeFullPath(target.own_path, {c.InstallDir});
    if (size == 0) {
      journal_.KeepAside(target.own_path,
                         in_install_dir ? kUntilRemoval : InstallJournal::Keep::ForTheRun);
    }
    return;
  }
  // An old shortcut of that name is replaced; it is kept until the add-on is removed.
  const bool kept = old_link && journal_.KeepAside(link_file, kUntilRemoval);
  if ((kept || !old_link) && fs.DirExists(link.LinkDir)) {
    journal_.FileCreated(link_file);
    if (CreateShortcut(target.shell_path, link.Params,
                       platform::LocateAcrossWow64(link.WorkDir).shell_path, link_file)) {
      log_lines_.push_back(link_file);
      view_.Record(InstallEvent::ShortcutCreated, link_file);
      return;
    }
    journal_.UndoLast();
  }
  if (kept) journal_.UndoLast();
  problems_.shortcuts_not_created += "\"" + link.LinkDir + "\\" + link.LinkName + "\", ";
  view_.Record(InstallEvent::ShortcutNotCreated, link_file);
}

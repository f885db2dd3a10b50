/*
 * Writes and removes the installation's uninstall entry in the machine part of the registry, with
 * commands that run the uninstaller on the installation's log. RemoveProgramListEntry knows the
 * entry is this installation's by the quoted log path that ends its UninstallString, which is the
 * last text UninstallCommand writes.
 */
#include "records/program_list_entry.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "platform/wow64_paths.h"

namespace {

constexpr uint64_t kKilobyte = 1024;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

std::string UninstallCommand(const std::string& uninstaller, const std::string& log_path,
                             bool quiet) {
  return Quoted(uninstaller) + (quiet ? " /S " : " ") + Quoted(log_path);
}

bool WriteProgramListEntry(const ProgramListEntry& e) {
  platform::Registry& reg = platform::Reg();
  // The list is shown by the shell, a 64-bit program under WoW64: it must find the
  // uninstaller where this program put it.
  const std::string uninstaller = platform::LocateAcrossWow64(e.uninstaller).shell_path;
  const std::string& log_path = e.log_path;
  const auto text = [&](const char* value, const std::string& data) {
    return reg.WriteMachineString(kProgramListKey, value, data);
  };
  const auto number = [&](const char* value, uint32_t data) {
    return reg.WriteMachineNumber(kProgramListKey, value, data);
  };
  // Rounded up to whole kilobytes: 1025 bytes give (1025 + 1023) / 1024 = 2, and 0 bytes give 0.
  const auto kilobytes = static_cast<uint32_t>((e.placed_bytes + kKilobyte - 1) / kKilobyte);
  // The chain stops at the first refused write, so a failure can leave the earlier values written.
  return text("DisplayName", e.name) && text("DisplayVersion", e.version) &&
         text("Publisher", e.publisher) && text("InstallLocation", e.install_dir) &&
         text("DisplayIcon", uninstaller + ",0") &&
         text("UninstallString", UninstallCommand(uninstaller, log_path, false)) &&
         text("QuietUninstallString", UninstallCommand(uninstaller, log_path, true)) &&
         number("EstimatedSize", kilobytes) && number("NoModify", 1) && number("NoRepair", 1);
}

bool RemoveProgramListEntry(const std::string& log_path) {
  platform::Registry& reg = platform::Reg();
  const auto command = reg.ReadMachineString(kProgramListKey, "UninstallString");
  // Without an UninstallString, this counts as success only when the key itself is gone.
  if (!command) return !reg.MachineKeyExists(kProgramListKey);
  const std::string quoted_log = platform::AsciiUpper(Quoted(log_path));
  // Compared in ASCII upper case. An entry for another log is left in place and counts as leaving
  // none of this installation's.
  if (!platform::AsciiUpper(*command).ends_with(quoted_log)) return true;
  return reg.DeleteMachineKey(kProgramListKey);
}

// The installation: the configuration made concrete for the chosen directory, staging,
// extraction of every payload volume, placement of each file, associations, shortcuts, the
// uninstall log and the report; a failed extraction takes the abort path, which puts the
// machine back as it was. It shows and asks through an InstallView and ends by returning how
// it went; the caller then ends the program.
//
//   InstallRun run(config, {install_dir, excluded_dirs}, installer_path, view);
//   const InstallOutcome outcome = run.Execute();
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "config/product_config.h"
#include "engine/free_space.h"
#include "engine/install_outcome.h"
#include "platform/text_set.h"
#include "records/install_journal.h"

class InstallView;

// What the install command decided.
struct InstallChoice {
  // An existing, writable directory without a trailing backslash.
  std::string install_dir;
  // Upper-cased top-level folders of the payload whose files are not installed.
  std::vector<std::string> excluded_dirs;
};

// The per-item failures of a run, collected for the report: each list holds a quotation
// mark, the path, a quotation mark, a comma and a blank per item.
struct InstallProblems {
  std::string files_not_updated;
  std::string files_not_created;
  std::string shortcuts_not_created;
  std::string group_error;  // a whole message with its line break

  bool Any() const {
    return !files_not_updated.empty() || !files_not_created.empty() ||
           !shortcuts_not_created.empty() || !group_error.empty();
  }
};

// The uninstall log of an installation into `install_dir`.
std::string LogPathOf(const ProductConfig& config, const std::string& install_dir);
// Puts back what a run into `install_dir` changed when it was killed before it could finish
// or undo; returns what could not go back (nothing when there was no such run).
std::vector<std::string> PutBackKilledRun(const ProductConfig& config,
                                          const std::string& install_dir);
// The message that names what could not be put back.
std::string NotPutBackMessage(const ProductConfig& config, const std::vector<std::string>& paths);

class InstallRun {
 public:
  // `config` as the startup pass left it; the run works on its own copy. `installer_path` is
  // the running installer, for the configured self-copy.
  InstallRun(const ProductConfig& config, InstallChoice choice, std::string installer_path,
             InstallView& view);
  InstallRun(const InstallRun&) = delete;
  InstallRun& operator=(const InstallRun&) = delete;

  InstallOutcome Execute();

  // Places one staged entry (stored path below the staging directory) whose size and CRC-32
  // are `sum` when known.
  void PlaceFile(const std::string& entry, std::optional<FileSum> sum = std::nullopt);
  bool IsExcludedDir(const std::string& dir) const;

  // The configuration with its placeholders replaced.
  const ProductConfig& Config() const { return config_; }
  const InstallChoice& Choice() const { return choice_; }
  const InstallProblems& Problems() const { return problems_; }
  // The uninstall log's lines while the run builds them; empty once written or undone.
  const std::vector<std::string>& LogLines() const { return log_lines_; }
  // The uninstall log is written: nothing after this undoes the run.
  bool Finished() const { return finished_; }
  // What the run could not put back as it was (an earlier, unfinished run's changes or its
  // own on the abort path); the next run tries again.
  const std::vector<std::string>& NotPutBack() const { return not_put_back_; }

 private:
  std::string LogPath() const;
  void PrepareConfiguration();
  // The journal, the directories of the run and the installer's self-copy; false when the
  // UNINST directory, the journal or the staging directory cannot be made.
  bool PrepareDirectories();

  // The payload's size unpacked, from the directories of its volumes; nullopt when one
  // cannot be read.
  std::optional<PayloadBytes> MeasurePayload();
  void ExtractVolumes();
  // Keeps why the run stopped, for the abort path's message.
  void NoteStopReason(const std::exception& e);
  void OnPercentDone(int percent);
  void OnEntryExtracted(int file_index);
  // The reader dropped an entry (bad password or checksum, unsafe name).
  void OnEntryDropped(int file_index);

  std::string TargetOf(const std::string& entry) const;
  bool MayReplace(const std::string& entry) const;
  void PlaceInto(const std::string& entry, const std::string& staged, const std::string& target,
                 std::optional<FileSum> sum);
  // Keeps an existing target aside, asking Retry/Next while it is locked; false on Next.
  bool MoveAsideOrAsk(const std::string& target, InstallJournal::Keep keep);

  void FinishInstall();
  // The size of the files and shortcuts the uninstall log's lines name.
  uint64_t PlacedBytes() const;
  // The uninstall log and the record beside it, merged into an earlier installation's.
  void WriteUninstallFiles();
  void CreateShortcuts();
  void CreateLink(const TLink& link);
  void AdvanceProgress(int steps);
  std::string ComposeReport() const;
  // A follow-up program is configured, present and allowed.
  bool WillRunSetup() const;
  // StartMenuGroup without its leading backslash, at most 100 characters.
  std::string GroupName() const;

  InstallOutcome AbortInstall();

  ProductConfig config_;
  InstallChoice choice_;
  std::string installer_path_;
  InstallView& view_;
  TUnZipper unzipper_;
  InstallJournal journal_;

  // The run's own folder for the extracted files, made under a name that was free.
  std::string staging_dir_;
  std::vector<std::string> log_lines_;
  // The placed files already in log_lines_, so that each goes in once whatever its case.
  platform::TextSet logged_files_;
  // The folders that placement made or found.
  platform::TextSet target_dirs_;
  std::vector<std::string> not_put_back_;
  // Why the extraction stopped, in the reader's or the file system's words.
  std::string stop_reason_;
  InstallProblems problems_;
  bool finished_ = false;
  // 1-based number of the payload volume being extracted.
  int32_t current_volume_ = 1;
  int progress_ = 0;
};

// The install window: a status line and a progress bar under the main window. Its
// activation runs the whole installation — staging, extraction of every payload volume,
// placement of each file, shortcuts, associations, the uninstall log and the report — and
// then ends the program; a failed extraction takes the abort path, which puts the machine
// back as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "config/product_config.h"
#include "engine/install_journal.h"
#include "ui/forms.h"

class TInstF3 : public ui::TForm {
 public:
  TInstF3();

  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TProgressBar* ProgressBar1;
  TUnZipper UnZipper1;

  // Bound to activation: the run happens while the window is shown modally.
  void FormShow(ui::TObject* sender);
  // The user cannot close the window; the run ends the program.
  void FormCloseQuery(ui::TObject* sender, bool& can_close);
  void UnZipper1TotalPercentDone(TUnZipper* sender, int percent);
  void UnZipper1EndUnZip(TUnZipper* sender, int file_index, const std::string& fname);
  // The component dropped an entry (bad password or checksum, unsafe name).
  void UnZipper1EntryDropped(int file_index);

  // File placement.
  void PlaceFile(const std::string& entry);
  bool IsExcludedDir(const std::string& dir) const;
  static bool IsSystemEntry(const std::string& entry);
  static bool IsCoreDll(const std::string& path);
  bool MayReplace(const std::string& entry) const;

  // The finishing step and its parts.
  void FinishInstall();
  void RegisterFileExt(const std::string& ext, const std::string& prog_dir,
                       const std::string& prog_name, const std::string& type_name,
                       int32_t icon_index);
  void CreateShortcuts();
  static bool CreateShortcut(const std::string& target, const std::string& params,
                             const std::string& work_dir, const std::string& link_file);
  // Size of an ordinary file; -1 when there is none (missing, a directory, hidden, system).
  static int64_t FileSizeOf(const std::string& path);
  static bool RunProgram(const std::string& file_name, const std::string& params,
                         const std::string& dir, int window_state);

  void AbortInstall();

  // The run's state, read by the tests.
  std::vector<std::string> LogLines;
  std::string FilesNotUpdated, FilesNotCreated, ShortcutsNotCreated, GroupError;
  bool Finished = false;
  // 1-based number of the payload volume being extracted.
  int32_t CurrentVolume = 1;

 private:
  void PrepareConfiguration();
  // Directories of the run and the installer's self-copy; false when the staging or
  // UNINST directory cannot be made.
  bool PrepareDirectories();
  void ExtractVolumes();
  std::string TargetOf(const std::string& entry) const;
  void PlaceInto(const std::string& entry, const std::string& staged, const std::string& target);
  // Keeps an existing target aside, asking Retry/Ignore while it is locked; false on Ignore.
  bool MoveAsideOrAsk(const std::string& target);
  void CreateLink(const TLink& link);
  std::string ComposeReport() const;
  bool HasProblems() const;
  // A follow-up program is configured, present and allowed.
  static bool WillRunSetup();
  // StartMenuGroup without its leading backslash, at most 100 characters.
  static std::string GroupName();

  InstallJournal journal_;
  bool run_started_ = false;
};

extern TInstF3* InstF3;
// Where the run stages the payload: InstallDir\TEMP.
std::string StagingDir();

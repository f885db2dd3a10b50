/*
 * Parses the command line, opens the run log and either shows the switch list (or the
 * unknown-switch message) or runs the installation through the main window. With /S, dialogs are
 * redirected to a log-writing service and the main window's install command runs directly against
 * an UnattendedView. Otherwise the application's message loop runs until the install window
 * terminates it or the user closes the main window. Either way, the main window's outcome becomes
 * the exit status, and it is logged.
 */
#include "shell/installer_program.h"

#include "engine/install_outcome.h"
#include "language/language_choice.h"
#include "records/run_log.h"
#include "shell/launch_options.h"
#include "shell/main_window.h"
#include "shell/unattended.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace {

// Exit status when only help or an unknown-switch message is produced.
constexpr int kNothingInstalled = static_cast<int>(InstallOutcome::NotInstalled);

// The texts about the command line come before the startup pass settles the language.
std::string LanguageBeforeStartup(const LaunchOptions& options) {
  if (!options.language.empty()) return options.language;
  // Any system language other than "ru" falls back to English.
  return SystemLanguage() == "ru" ? "ru" : "en";
}

int Finish(RunLog& log, int status) {
  log.ExitStatus(status);
  return status;
}

}  // namespace

int RunInstaller(const std::string& command_tail, const std::function<void()>& use_windows) {
  const LaunchOptions options = ParseLaunchOptions(command_tail);
  RunLog log(options.log_file);
  log.Line("start: RIrovERO.exe" + command_tail);

  if (options.help || !options.unknown.empty()) {
    const std::string language = LanguageBeforeStartup(options);
    const bool wrong = !options.unknown.empty();
    const std::string text = wrong ? UnknownSwitchText(options, language) : SwitchesText(language);
    log.Line(text);
    if (!options.silent) {
      // Called only when a box is really shown, so a silent help request opens no window.
      use_windows();
      ui::Dialogs().ShowMessage({"RIrovERO", text,
                                 wrong ? ui::DialogKind::Error : ui::DialogKind::Information,
                                 ui::mbOK});
    }
    return Finish(log, kNothingInstalled);
  }

  // Kept so the windowed service can be put back once the forms are gone.
  ui::DialogService& windowed_dialogs = ui::Dialogs();
  UnattendedDialogs unattended_dialogs(log);
  if (options.silent) {
    ui::SetDialogs(&unattended_dialogs);
  } else {
    use_windows();
  }
  MainWindow* main_window = ui::Application().CreateForm<MainWindow>(options, &log);
  if (options.silent) {
    UnattendedView view(log);
    // Creating the main window runs its startup pass; if that already ended the application,
    // nothing is installed and the outcome stays NotInstalled.
    if (!ui::Application().Terminated()) main_window->InstallUnattended(view);
  } else {
    ui::Application().Run();
  }
  // Read before DestroyForms, which destroys the main window.
  const int status = static_cast<int>(main_window->Outcome());
  ui::Application().DestroyForms();
  if (options.silent) ui::SetDialogs(&windowed_dialogs);
  return Finish(log, status);
}

/*
 * Turns install events into run-log lines: EventName gives each event its fixed wording, and
 * LogInstallEvent puts that wording in front of the subject.
 */
#include "engine/install_event_log.h"

#include "records/run_log.h"

namespace {

std::string_view EventName(InstallEvent event) {
  switch (event) {
    case InstallEvent::FilePlaced:
      return "placed";
    case InstallEvent::FileKeptAside:
      return "kept aside to be replaced";
    case InstallEvent::FileLeftAsIs:
      return "left as it was";
    case InstallEvent::FileRefused:
      return "refused";
    case InstallEvent::FileNotUpdated:
      return "not updated";
    case InstallEvent::FileNotCreated:
      return "not created";
    case InstallEvent::ShortcutCreated:
      return "shortcut";
    case InstallEvent::ShortcutNotCreated:
      return "shortcut not created";
    case InstallEvent::GroupNotCreated:
      return "program group not created";
    case InstallEvent::ProgramListed:
      return "listed in the installed programs";
    case InstallEvent::ProgramNotListed:
      return "not listed in the installed programs";
  }
  // Reached only for a value outside the listed enumerators, which is then logged as "?".
  return "?";
}

}  // namespace

void LogInstallEvent(RunLog& log, InstallEvent event, const std::string& subject) {
  // The event's wording, a colon and a blank come before the subject, so an empty subject still
  // logs the prefix.
  log.Line(std::string(EventName(event)) + ": " + subject);
}

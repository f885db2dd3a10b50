/*
 * Answers the zip reader's prompts with the installer's dialog service, one call each, turning
 * dialog results into booleans where the interface asks yes or no.
 */
#include "shell/reader_dialogs.h"

#include "ui/dialogs.h"

std::optional<std::string> ReaderDialogs::ChooseArchive(const ArchiveChoice& choice) {
  return ui::Dialogs().OpenFile({choice.title, choice.filter, choice.initial_dir});
}

std::optional<std::string> ReaderDialogs::ChooseDestination(const std::string& start) {
  return ui::Dialogs().SelectDirectory(start);
}

// True only when Yes is chosen.
bool ReaderDialogs::ConfirmReplace(const std::string& caption, const std::string& question) {
  return ui::Dialogs().ShowMessage(
             {caption, question, ui::DialogKind::Confirmation, ui::mbYes | ui::mbNo}) == ui::mrYes;
}

// Any result other than Cancel counts as the disk being inserted, OK included.
bool ReaderDialogs::ConfirmDiskInserted(const std::string& request) {
  return ui::Dialogs().ShowMessage(
             {"", request, ui::DialogKind::Confirmation, ui::mbOK | ui::mbCancel}) != ui::mrCancel;
}

void ReaderDialogs::Alert(const std::string& caption, const std::string& text) {
  ui::Dialogs().ShowMessage({caption, text, ui::DialogKind::Error, ui::mbOK});
}

void ReaderDialogs::ShowBusy(bool busy) {
  ui::Dialogs().SetBusyCursor(busy);
}

void ReaderDialogs::ProcessMessages() {
  ui::Dialogs().ProcessMessages();
}

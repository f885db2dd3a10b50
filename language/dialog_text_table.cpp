/*
 * Pairs each standard dialog text role with a Russian and an English string. The member chosen by
 * the current language is installed into the platform's standard texts. Some roles, such as the
 * stock and button Cancel/Yes/No, carry the same words.
 */
#include "language/dialog_text_table.h"

#include "language/language_choice.h"

using ui::StdText;

// The declared size must equal the number of rows. A shorter initializer would leave the trailing
// rows value-initialized, with null text pointers.
const std::array<DialogTextRow, 19> DialogTextTable = {{
    {StdText::DirNotExistCreate, "Указанный каталог не существует. Создать его?",
     "The specified directory does not exist. Create it?"},
    {StdText::DirCaption, "Выбор каталога", "Select Directory"},
    {StdText::DirNameLabel, "Имя каталога:", "Directory &Name:"},
    {StdText::DrivesLabel, "Диски:", "D&rives:"},
    {StdText::DirectoriesLabel, "Каталоги:", "&Directories:"},
    {StdText::FilesLabel, "Файлы: (*.*)", "&Files: (*.*)"},
    {StdText::NetworkButton, "Сеть...", "Ne&twork..."},
    {StdText::StockCancel, "Отмена", "Cancel"},
    {StdText::StockYes, "Да", "&Yes"},
    {StdText::StockNo, "Нет", "&No"},
    {StdText::CaptionWarning, "Предупреждение", "Warning"},
    {StdText::CaptionError, "Ошибка", "Error"},
    {StdText::CaptionInformation, "Информация", "Information"},
    {StdText::CaptionConfirm, "Подтверждение", "Confirm"},
    {StdText::ButtonCancel, "Отмена", "Cancel"},
    {StdText::ButtonYes, "Да", "&Yes"},
    {StdText::ButtonNo, "Нет", "&No"},
    {StdText::ButtonRetry, "Повтор", "Repeat"},
    {StdText::ButtonIgnore, "Далее", "Next"},
}};

void ApplyDialogTexts() {
  for (const DialogTextRow& row : DialogTextTable) {
    // PickText reads the stored language. SetLanguage calls this only after storing the new code,
    // so every text follows that code.
    ui::SetStdText(row.role, PickText(row.ru, row.en));
  }
}

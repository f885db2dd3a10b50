/*
 * Fills a ProductConfig with the installer's messages, product identity, file lists, shortcuts and
 * environment rows, and picks each language-dependent text from its Russian and English forms
 * through a Bilingual. SetProductIdentity must run before PickComposedTexts and SetProductTables,
 * because they build texts and paths from the noun, name, menu group and log name it stores.
 * SetProductTables also reads ProgramsMenuDir and SystemDir, which this file never sets. The
 * archive password and the environment settings come from preprocessor definitions, and the build
 * stops when the password is not defined. VolumeSuffix turns a volume number into a file-name
 * suffix.
 */
#include "config/product_config.h"

#include "config/bilingual.h"
#include "config/product_version.h"
#include "platform/text.h"

#ifndef RIROVERO_ARCHIVE_PASSWORD
#error "RIROVERO_ARCHIVE_PASSWORD is a build setting (CMake cache variable)"
#endif

// This product offers no environment; test builds of the installer offer the first rows
// and may lock them (tests/e2e/CMakeLists.txt), so the environment window is seen at work.
#ifndef RIROVERO_OFFERED_ENVIRONMENTS
#define RIROVERO_OFFERED_ENVIRONMENTS 0
#endif
#ifndef RIROVERO_ENVIRONMENTS_LOCKED
// SetProductTables copies this setting and RIROVERO_OFFERED_ENVIRONMENTS into EnvironmentLocked
// and EnvironmentCount.
#define RIROVERO_ENVIRONMENTS_LOCKED false
#endif

// Sets the fixed messages, captions and size units. Each pick returns its own copy of one of the
// two literals. Most texts are format strings, and the two languages do not always take the same
// number of %s arguments or take them in the same order, so a caller's argument list has to suit
// both.
void PickCatalogueTexts(ProductConfig& c, const Bilingual& pick) {
  // The Russian text takes three %s arguments and the English one only the first, so the same
  // three arguments are passed whichever language is picked.
  c.MsgDataFileMissing = pick("Не найден файл %s.\r\nВыполнить установку %s %s невозможно.",
                              "The %s file is not found. Installation will be terminated.");
  c.FmtVersion = pick("Версия %s от %s", "Version %s (Build %s)");
  // Not picked: both languages share this date pattern.
  c.FmtBuildDate = "dd.mm.yyyy";
  c.FmtAboutCaption = pick("Описание %s", "About RI rov ERO");
  c.FmtInstallCaption = pick("Установка %s", "RI rov ERO Install");
  c.FmtReadmeTitle = pick("Описание %s [файл readme.txt]", "About RI rov ERO [readme_en.txt]");
  c.ReadmeFileName = pick("readme.txt", "readme_en.txt");
  c.LicenseTitle =
      pick("Лицензионное соглашение [файл license.txt]", "License agreement [license_en.txt]");
  c.LicenseFileName = pick("license.txt", "license_en.txt");
  // The Russian question takes one %s argument; the English one takes none.
  c.MsgConfirmExit =
      pick("Вы хотите выйти из программы,\r\nне выполнив установку %s?",
           "If you exit now, RI rov ERO will not be installed. Are you sure you want to exit and "
           "cancel installation?");
  // As in the next message, the Russian text takes two arguments and the English one only the
  // first, the directory.
  c.MsgCannotCreateDir =
      pick("Невозможно создать каталог \"%s\".\r\nВыберите другой каталог для установки %s.",
           "Could not create the \"%s\" directory. Choose other directory.");
  c.MsgDirReadOnly =
      pick("Каталог \"%s\" закрыт на запись.\r\nВыберите другой каталог для установки %s.",
           "The \"%s\" directory is read-only. Choose other directory.");
  c.MsgOldComponents = pick(
      "На вашем компьютере обнаружены старые версии некоторых компонентов задачника "
      "Quillvane. Их замена на новые не должна вызвать проблем. Однако, если вы пользуетесь "
      "системой Lumora с номером версии 2.4 или ниже, то замена компонентов может привести к "
      "некорректной работе задачника, интегрированного в систему Lumora. Для того чтобы "
      "избежать проблем, мы настоятельно рекомендуем использовать версию системы Lumora, "
      "выпущенную не ранее 2006 года, с номером 2.5 или выше (номер версии системы Lumora и "
      "время ее выпуска отображаются в информационном окне, которое можно вызвать командой "
      "меню \"Помощь | О программе\").\r\nПродолжить установку задачника, выполнив замену "
      "его старых компонентов на новые?",
      "The old versions of some Quillvane components were found on your computer. It will be "
      "modified, but using Lumora version 2.4 or lower will lead to unproper work of Quillvane "
      "in the Lumora environment (in the other environments Quillvane will work correctly). To "
      "avoid this problem you should use Lumora version 2.5 or higher. Do you want to continue "
      "installation of Quillvane with replacement of the old components by the new ones?");
  c.CaptionBrowse = pick("Обзор...", "Browse...");
  c.CaptionInstall = pick("Установка", "Install");
  c.CaptionExit = pick("Выход", "Exit");
  c.CaptionLicense = pick("Лицензионное соглашение", "License agreement");
  c.CaptionCancel = pick("Отмена", "Cancel");
  c.StatusReading = pick(": чтение данных...", ": data reading...");
  c.StatusCopying = pick(": копирование файлов...", ": copying files...");
  c.StatusShortcuts = pick(": создание ярлыков...", ": creating shortcuts...");
  c.MsgDataCopyError = pick(
      "Ошибка при копировании данных. В Windows Vista и Windows 8 данная ошибка, вероятнее "
      "всего, связана с тем, что программа установки была запущена не от имени "
      "администратора. Возможно также, что испорчен файл %s.\r\nПродолжение установки "
      "невозможно.",
      "Data-copy error. It seems likely that the install application is not in the "
      "administrator mode or the %s file is corrupted. Installation will be terminated.");
  c.MsgUpdateFailedRetry = pick(
      "Ошибка при обновлении файла \"%s\". Возможно, прежняя версия файла используется в "
      "одном из работающих приложений. Закройте все приложения, кроме программы установки "
      "%s, и повторите попытку обновления, нажав кнопку \"Повтор\".\r\nПри повторном "
      "возникновении ошибки нажмите кнопку \"Далее\".",
      "Could not update the \"%s\" file. It seems likely that the file is used by one of the "
      "executing applications. Close all applications, except the install program, and press "
      "the \"Repeat\" button. If file updating fails again, press the \"Next\" button.");
  c.MsgGroupFailed = pick("Не удалось создать программную группу \"%s\".",
                          "Could not create the \"%s\" program group.");
  c.MsgFilesNotUpdated = pick("Не удалось обновить следующие файлы: \r\n%s.",
                              "Could not update the following files: \r\n%s.");
  c.MsgFilesNotCreated = pick("Не удалось создать следующие файлы: \r\n%s.",
                              "Could not create the following files: \r\n%s.");
  c.MsgShortcutsNotCreated = pick("Не удалось создать следующие ярлыки: \r\n%s.",
                                  "Could not create the following shortcuts: \r\n%s.");
  // The English text addresses its arguments by index, %1:s before %0:s. With arguments (a, b) the
  // Russian text prints a then b, and the English text prints b then a.
  c.MsgInstalledOk =
      pick("Установка %s %s успешно завершена.", "The %1:s %0:s is installed successfully.");
  // The English text uses the same indexing: %1:s, then %0:s, then %2:s. So the group name comes
  // third in both languages.
  c.MsgShortcutsPlaced = pick(
      "Ярлыки %s %s помещены в группу \"%s\" раздела \"Программы\" меню \"Пуск\".",
      "Shortcuts of the %1:s %0:s are placed in the \"%2:s\" program group of the Start Menu.");
  c.MsgInstalled = pick("Установка %s %s завершена.", "The %1:s %0:s is installed.");
  // The Russian text takes four arguments in order. The English text uses %1:s, then %3:s before
  // %2:s, and never the first.
  c.MsgProblemsAdvice = pick(
      "Из-за указанных проблем %s %s может работать не вполне корректно.\r\nРекомендуется "
      "перезагрузить компьютер и повторно выполнить установку %s %s.",
      "These problems may lead to an unproper work of %1:s.\r\nWe recommend to you to reload "
      "your computer and repeat the installation of the %3:s %2:s.");
  c.MsgNotPutBack = pick(
      "Не удалось вернуть в прежнее состояние следующие файлы: \r\n%s.\r\nЗакройте "
      "программы, которые их используют, и снова запустите программу установки: прежде всего "
      "она вернет эти файлы на место.",
      "Could not put back the following files as they were before the installation: \r\n%s."
      "\r\nClose the applications that use them and start the install program again: it "
      "first puts them back.");
  c.MsgAnotherRun = pick(
      "Сейчас выполняется другая установка или удаление. Дождитесь ее окончания и повторите "
      "установку.",
      "Another installation or removal is running. Wait until it ends, then install again.");
  // Both languages take the three arguments in the same order: the folder, the space needed, then
  // the space free.
  c.MsgNotEnoughSpace = pick(
      "Недостаточно места на диске, где находится папка \"%s\": для установки нужно %s, "
      "свободно %s.",
      "Not enough free space on the disk of the \"%s\" folder: the installation needs %s, "
      "%s is free.");
  c.MsgFreeSomeSpace =
      pick("Освободите место на диске и запустите программу установки снова. Ничего не изменено.",
           "Free some disk space and start the install program again. Nothing was changed.");
  // Two arguments in both languages: the folder, then the free space.
  c.MsgDiskFull = pick("Диск, где находится папка \"%s\", заполнен: свободно %s.",
                       "The disk of the \"%s\" folder is full: %s is free.");
  c.UnitKilobytes = pick("КБ", "KB");
  c.UnitMegabytes = pick("МБ", "MB");
  c.UnitGigabytes = pick("ГБ", "GB");
}

// Stores the product's identity and the values that the later functions build on:
// ProductNounGenitive and ProductName for PickComposedTexts, and StartMenuGroup and
// UninstallLogName for SetProductTables. The setup-run, self-copy and previous-version fields are
// cleared, so earlier values do not carry over.
void SetProductIdentity(ProductConfig& c, const Bilingual& pick) {
  c.ProductVersion = kProductVersionText;
  c.ProductName = "RI rov ERO";
  c.Publisher = pick("Авторы задачника RI rov ERO", kPublisherName);
  c.ProductNoun = pick("задачник", "system");
  c.ProductNounGenitive = pick("задачника", "system");
  c.UninstallLogName = "rirovero1_0.log";
  // Starts with a backslash so that SetProductTables can append it directly to ProgramsMenuDir.
  c.StartMenuGroup = "\\RI rov ERO";
  c.SetupRunFile.clear();
  c.SetupRunParams.clear();
  c.SetupRunNote.clear();
  c.SelfCopyName.clear();
  c.PreviousVersionDir.clear();
  // Kept as the %InstallDir% placeholder, in the same form the paths in SetProductTables use.
  c.SetupRunDir = "%InstallDir%";
  // Comes from the RIROVERO_ARCHIVE_PASSWORD build setting, whose absence stops the build at the
  // #error above.
  c.ArchivePassword = RIROVERO_ARCHIVE_PASSWORD;
}

// Reads ProductNounGenitive and ProductName as they stand, so it has to follow SetProductIdentity.
void PickComposedTexts(ProductConfig& c, const Bilingual& pick) {
  // Built once for either language. Only the Russian texts below embed it, so with the English
  // choice it goes unused.
  const std::string product = c.ProductNounGenitive + " " + c.ProductName;
  // The Russian argument is a temporary std::string. pick copies the chosen text before that
  // temporary ends with the statement.
  c.MsgUninstallPrevious =
      pick("Перед установкой данной версии " + product +
               " необходимо удалить ранее установленную версию (команда \"Пуск | Программы | "
               "Quillvane 4 | Удаление Quillvane 4\").",
           "Before installing Quillvane 4 you have to uninstall its previous version (\"Start | "
           "Programs | Uninstall Quillvane 4\").");
  c.UninstallCaption = pick("Удаление RI rov ERO", "Uninstall RI rov ERO");
  c.UninstallQuestion = pick("Удалить задачник RI rov ERO и связанные с ним компоненты?",
                             "Do you want to uninstall RI rov ERO?");
  c.UninstallDone =
      pick("Задачник RI rov ERO полностью удален.", "RI rov ERO is completely uninstalled.");
  c.UninstallIncomplete =
      pick("Задачник RI rov ERO удален, за исключением следующих файлов:",
           "RI rov ERO is uninstalled but the following files are not deleted:");
  // The Russian text carries the %InstallDir% placeholder; the English text has none.
  c.MsgBaseRequired = pick(
      "Для успешной установки " + product +
          " необходимо, чтобы в указанном каталоге уже был установлен базовый вариант "
          "задачника Quillvane версии не ниже 4.22.\r\nВ каталоге \"%InstallDir%\" базовый "
          "вариант задачника требуемой версии не найден.",
      "You need previously install the basic variant of Quillvane of version 4.22 or higher in "
      "the specified directory.");
}

// Reads ProgramsMenuDir, StartMenuGroup, SystemDir and UninstallLogName as they stand when it is
// called. So SetProductIdentity, and whatever sets the two folders, must come first.
void SetProductTables(ProductConfig& c, const Bilingual& pick) {
  // Paths relative to the install folder, with subfolder entries joined by a backslash, as the LIB
  // rows show.
  c.BaseRequiredFiles = {"results.dat",
                         "QV4Setup.exe",
                         "QV4Demo.exe",
                         "QV4Load.exe",
                         "QV4Res.exe",
                         "readme_en.txt",
                         "LIB\\QV4_.txt",
                         "LIB\\QV4__.txt",
                         "demo.dat",
                         "QV4Ext20.exe",
                         "LIB\\xQV4ZMinmax_ru.dll"};

  // Listed, but none is in force in this product.
  c.ProtectedFiles = {"RESULTS.DAT", "QV.INI", "QV4VMAKE.INI"};
  c.ProtectedCount = 0;

  c.CreateDirs = {"%InstallDir%\\LIB"};

  c.LogDirs = {"%InstallDir%\\SAMPLES\\a", "%InstallDir%\\LIB\\a"};
  // Like ProtectedCount, this count is set apart from the list's length: two rows are listed and
  // the count is 0.
  c.LogDirCount = 0;

  // With ProgramsMenuDir "C:\Menu", group becomes "C:\Menu" followed by the backslash and group
  // name that StartMenuGroup holds.
  const std::string group = c.ProgramsMenuDir + c.StartMenuGroup;
  // Stored in the config before Links is filled, so both uninstaller rows read it through the
  // reference below.
  c.UninstallerPath = c.SystemDir + "\\rmvlogex.exe";
  const std::string& uninstaller = c.UninstallerPath;
  // Quoted so that an install folder with spaces stays one argument. With log name L it reads
  // "%InstallDir%\UNINST\L", quotes included.
  const std::string log_arg = "\"%InstallDir%\\UNINST\\" + c.UninstallLogName + "\"";
  // The two uninstaller rows differ only in the folder column: one names %InstallDir%\UNINST, the
  // other the Start menu group. Both take log_arg and SystemDir.
  c.Links = {
      {"%InstallDir%\\RIrovERO\\RIrovERO.chm", "", "%InstallDir%", group, "RI rov ERO Info"},
      {"%InstallDir%\\RIrovERO\\readme.txt", "", "%InstallDir%", group, "RI rov ERO Readme"},
      {uninstaller, log_arg, c.SystemDir, "%InstallDir%\\UNINST", "RIrovEROUninstall"},
      {uninstaller, log_arg, c.SystemDir, group, "RI rov ERO Uninstall"},
      {"%InstallDir%\\RIrovERO\\readme_en.txt", "", "%InstallDir%", group,
       "RI rov ERO Readme (en)"},
  };

  // Nine rows, each pairing a display name with a short code.
  c.Environments = {
      {"Borland Delphi 7", "DELPHI7"},
      {"Borland Delphi 2006", "DELPHI10"},
      {"Free Pascal Lazarus 1", "LAZARUS1"},
      {"Microsoft Visual Studio 2008 (C++)", "VCNET3"},
      {"Microsoft Visual Studio 2010 (C++)", "VCNET4"},
      {"Microsoft Visual Studio 2012 (C++)", "VCNET5"},
      {"Microsoft Visual Studio 2013 (C++)", "VCNET6"},
      {"Microsoft Visual Studio 2015 (C++)", "VCNET7"},
      {"Code::Blocks 13 (C++)", "CBLOCKS13"},
  };
  c.EnvironmentsTitle = pick("Выбор программных сред", "Environments");
  c.EnvironmentsPrompt = pick(
      "\r\n          Выберите программные среды,\r\n          в которых будет использоваться "
      "задачник:\r\n",
      "\r\n          Select the programming environments\r\n          in which the system "
      "will be used:\r\n");
  c.EnvironmentCount = RIROVERO_OFFERED_ENVIRONMENTS;
  c.EnvironmentExtraHeight = 185;
  c.EnvironmentLocked = RIROVERO_ENVIRONMENTS_LOCKED;
  // Cleared, so no extensions from an earlier fill remain.
  c.FileExts.clear();
}

// Empty for volume 1 and the decimal number otherwise: 1 gives "", 2 gives "2", 12 gives "12".
// Zero and negative values are written out too, so 0 gives "0".
std::string VolumeSuffix(int32_t volume) {
  return volume == 1 ? "" : std::to_string(volume);
}

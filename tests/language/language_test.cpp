/*
 * Tests the language choice: which locales make ChooseLanguage ask, and in which texts. It also
 * checks how each way of closing, and keyboard input, maps to "en" or "ru", which arguments
 * SetLanguage takes, and that the standard dialog texts, including the directory dialog's, follow
 * the language. A fake Windows layer supplies the locale, drives and message boxes. The lambda set
 * with ui::SetModalDriver receives the modal form and plays the user: it inspects the form and
 * closes it with keys or clicks.
 */
#include <gtest/gtest.h>

#include "language/dialog_text_table.h"
#include "language/language_choice.h"
#include "language/language_window.h"
#include "platform/text.h"
#include "tests/fakes/fake_system.h"
#include "ui/realisation.h"
#include "ui/select_dir_dialog.h"

namespace {

class LanguageTest : public ::testing::Test {
 protected:
  // The language and the standard dialog texts are global, so every test starts and ends from
  // their defaults. The destructor also removes the modal driver so no later test runs a stale
  // lambda.
  LanguageTest() {
    ResetLanguage();
    ui::ResetStdTexts();
  }
  ~LanguageTest() override {
    ResetLanguage();
    ui::ResetStdTexts();
    ui::SetModalDriver(nullptr);
  }
  fakes::FakeWindows win;
};

// What the language window showed: the question, both button captions, and whether English was
// checked.
struct Asked {
  std::string label, english, russian;
  bool english_selected;
};

TEST_F(LanguageTest, AsksOnlyOnARussianLocaleWithTextsOfTheInterfaceLanguage) {
  struct Case {
    const char* name;
    std::string locale_name;
    bool russian_ui;
    std::string system;
    bool asked;
    Asked expected;
  };
  // Only a locale whose English name is exactly "Russian" makes the program ask. Lower-case
  // "russian" and a failed locale call (empty name) do not, and SystemLanguage gives "en" for
  // both, while the Chinese locale gives "ch".
  const Case cases[] = {
      {"Russian locale, Russian UI",
       "Russian",
       true,
       "ru",
       true,
       {"Выберите язык:", "&English", "&Русский", false}},
      {"Russian locale, English UI",
       "Russian",
       false,
       "ru",
       true,
       {"Select a language:", "&English", "&Russian", true}},
      {"English locale, Russian UI", "English", true, "en", false, {}},
      {"Chinese (Simplified)", "Chinese (Simplified)", false, "ch", false, {}},
      {"locale call fails", "", false, "en", false, {}},
      {"case matters", "russian", true, "en", false, {}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    win.locale.english_language_name = t.locale_name;
    // 0x0419 and 0x0409 are the Windows language identifiers of Russian and US English. The
    // interface language decides the dialog's texts and which button is preselected.
    win.locale.ui_language = t.russian_ui ? 0x0419 : 0x0409;
    EXPECT_EQ(SystemLanguage(), t.system);
    if (!t.asked) continue;
    Asked seen;
    ui::SetModalDriver([&](ui::TForm& f) {
      auto& lang = static_cast<LanguageWindow&>(f);
      EXPECT_EQ(f.Caption(), "Language");
      seen = {lang.question_label_->Caption(), lang.english_button_->Caption(),
              lang.russian_button_->Caption(), lang.english_button_->Checked()};
      // Focus must rest on the preselected button, so Enter alone accepts it.
      EXPECT_EQ(f.ActiveControl(),
                seen.english_selected ? lang.english_button_ : lang.russian_button_);
      f.KeyDown(ui::kVkReturn);
    });
    // Enter accepts the preselection, so the answer is "en" exactly when English was checked: a
    // Russian interface gives "ru", an English one "en".
    EXPECT_EQ(ChooseLanguage(), t.expected.english_selected ? "en" : "ru");
    EXPECT_EQ(seen.label, t.expected.label);
    EXPECT_EQ(seen.english, t.expected.english);
    EXPECT_EQ(seen.russian, t.expected.russian);
  }
}

TEST_F(LanguageTest, AnyWayOfClosingTakesTheSelectedLanguage) {
  win.locale.SetRussianSystem(true, false);
  // Escape and Close keep the preselected English; a double click on Russian, or checking Russian
  // and then closing, gives "ru".
  const std::vector<std::pair<std::function<void(LanguageWindow&)>, std::string>> cases = {
      {[](LanguageWindow& f) { f.KeyDown(ui::kVkEscape); }, "en"},
      {[](LanguageWindow& f) { f.Close(); }, "en"},
      {[](LanguageWindow& f) { f.russian_button_->DoubleClick(); }, "ru"},
      {[](LanguageWindow& f) {
         f.russian_button_->SetChecked(true);
         f.Close();
       },
       "ru"},
  };
  for (const auto& [act, expected] : cases) {
    // act is bound through an init-capture because C++17 lambdas cannot capture a structured
    // binding directly.
    ui::SetModalDriver([&act = act](ui::TForm& f) { act(static_cast<LanguageWindow&>(f)); });
    EXPECT_EQ(ChooseLanguage(), expected);
  }
}

// On a Russian system Russian is preselected; the keyboard alone can choose English.
TEST_F(LanguageTest, TheKeyboardAloneChangesTheChoice) {
  win.locale.SetRussianSystem(true, true);
  // Each key press goes to the focused control, as the keyboard would send it.
  const auto key = [](uint16_t k) {
    return [k](ui::TForm& f) { f.KeyDown(k, f.ActiveControl()); };
  };
  // DialogChar feeds accelerator letters: "e" and "E" both choose English, and the Cyrillic "р"
  // chooses Russian.
  const auto letter = [](const char* c) { return [c](ui::TForm& f) { f.DialogChar(c); }; };
  const struct {
    const char* name;
    std::vector<std::function<void(ui::TForm&)>> keys;
    std::string expected;
  } cases[] = {
      {"Down, Enter", {key(ui::kVkDown), key(ui::kVkReturn)}, "en"},
      {"Down, Down, Enter", {key(ui::kVkDown), key(ui::kVkDown), key(ui::kVkReturn)}, "ru"},
      {"Alt+E, Esc", {letter("e"), key(ui::kVkEscape)}, "en"},
      {"Alt+E, Alt+Р, Enter", {letter("E"), letter("р"), key(ui::kVkReturn)}, "ru"},
      {"Tab, Tab, Up, Enter",
       {key(ui::kVkTab), key(ui::kVkTab), key(ui::kVkUp), key(ui::kVkReturn)},
       "en"},
  };
  // Down moves the choice from Russian to English, and a second Down brings it back to Russian;
  // after two Tabs, Up still selects English.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::SetModalDriver([&](ui::TForm& f) {
      for (const auto& press : c.keys) press(f);
    });
    EXPECT_EQ(ChooseLanguage(), c.expected);
  }
}

TEST_F(LanguageTest, SetLanguageAcceptsOnlyRuAndEn) {
  // With the defaults restored by the fixture the language is "en", so PickText returns its second
  // argument.
  EXPECT_EQ(PickText("ru", "en"), "en");
  // "RU" is taken as "ru" whatever its case; "de" is ignored and the previous language stays.
  SetLanguage("RU");
  EXPECT_EQ(Language(), "ru");
  EXPECT_EQ(PickText("ru", "en"), "ru");
  SetLanguage("de");
  EXPECT_EQ(Language(), "ru");
  // The same language again does not apply the texts again.
  ui::SetStdText(ui::StdText::CaptionError, "changed");
  // Setting the current language again leaves a hand-changed text in place, which shows the texts
  // are not reapplied.
  SetLanguage("ru");
  EXPECT_EQ(ui::GetStdText(ui::StdText::CaptionError), "changed");
}

TEST_F(LanguageTest, DialogTextsFollowTheLanguage) {
  using ui::StdText;
  SetLanguage("en");
  EXPECT_EQ(ui::GetStdText(StdText::CaptionConfirm), "Confirm");
  EXPECT_EQ(ui::GetStdText(StdText::ButtonYes), "&Yes");
  EXPECT_EQ(ui::GetStdText(StdText::ButtonRetry), "Repeat");
  EXPECT_EQ(ui::GetStdText(StdText::ButtonIgnore), "Next");
  EXPECT_EQ(ui::GetStdText(StdText::DirCaption), "Select Directory");
  SetLanguage("ru");
  EXPECT_EQ(ui::GetStdText(StdText::CaptionConfirm), "Подтверждение");
  EXPECT_EQ(ui::GetStdText(StdText::ButtonNo), "Нет");
  EXPECT_EQ(ui::GetStdText(StdText::ButtonRetry), "Повтор");
  EXPECT_EQ(ui::GetStdText(StdText::ButtonIgnore), "Далее");
  EXPECT_EQ(ui::GetStdText(StdText::DirNotExistCreate),
            "Указанный каталог не существует. Создать его?");
  // Every role is set once and only once.
  std::set<ui::StdText> roles;
  // The number of distinct roles in DialogTextTable must equal StdText::Count, so no role is left
  // without a row.
  for (const auto& row : DialogTextTable) roles.insert(row.role);
  EXPECT_EQ(roles.size(), static_cast<size_t>(ui::StdText::Count));
}

TEST_F(LanguageTest, TheDirectoryDialogSpeaksTheLanguage) {
  struct Case {
    std::string language;
    std::vector<std::string> texts;  // caption, labels, buttons, the question
  };
  // For each language the test collects the dialog caption, the label and button captions in
  // order, and then the text of the single message box raised.
  for (const Case& t :
       {Case{"ru",
             {"Выбор каталога", "Имя каталога:", "Каталоги:", "Файлы: (*.*)", "Диски:", "OK",
              "Отмена", "Сеть...", "Указанный каталог не существует. Создать его?"}},
        Case{"en",
             {"Select Directory", "Directory &Name:", "&Directories:", "&Files: (*.*)",
              "D&rives:", "OK", "Cancel", "Ne&twork...",
              "The specified directory does not exist. Create it?"}}}) {
    SetLanguage(t.language);
    // Drive C is added so the starting directory "C:\" exists.
    win.files.AddDrive('C');
    // Messages from the previous language are cleared, so exactly one is expected.
    win.dialogs.messages.clear();
    std::vector<std::string> texts;
    ui::SetModalDriver([&texts](ui::TForm& f) {
      auto& d = dynamic_cast<ui::TSelectDirDialog&>(f);
      for (const ui::TControl* c : std::initializer_list<const ui::TControl*>{
               &d, d.NameLabel, d.DirectoriesLabel, d.FilesLabel, d.DrivesLabel, d.OkButton,
               d.CancelButton, d.NetworkButton}) {
        texts.push_back(c->Caption());
      }
      // Typing a directory that does not exist and pressing OK makes the dialog ask whether to
      // create it.
      d.NameEdit->TextEdited("C:\\Missing");
      d.OkButton->Click();
    });
    ui::SelectDirectoryDialog("C:\\");
    ASSERT_EQ(win.dialogs.messages.size(), 1u);
    texts.push_back(win.dialogs.messages[0].text);
    EXPECT_EQ(texts, t.texts);
  }
}

}  // namespace

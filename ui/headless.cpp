// The headless realisation: no windows. Text is measured by a fixed rule, modal forms go
// to the test's modal driver, and nothing waits for messages.
#include "ui/forms.h"
#include "ui/realisation.h"

namespace ui {

namespace {

ModalDriver modal_driver;

class Headless : public Realisation {
 public:
  // Half the character height per character, one line of the character height plus two.
  TSize MeasureText(const TFont& font, std::string_view text) override {
    return {static_cast<int>(text.size()) * font.height / 2, font.height + 2};
  }
  TSize FrameSize(const TForm& form) override {
    switch (form.BorderStyle()) {
      case TBorderStyle::bsNone:
        return {0, 0};
      case TBorderStyle::bsSizeable:
        return {8, 27};
      default:
        return {6, 25};
    }
  }
  TSize ScreenSize() override { return {1024, 768}; }
  void CreateWindows(TForm&) override {}
  void Changed(TControl&, Aspect) override {}
  void Destroyed(TControl&) override {}
  void Focus(TControl&) override {}
  void SetTitle(std::string_view) override {}

  void RunModal(TForm& form) override {
    form.Activated();
    if (Done(form)) return;
    if (modal_driver) modal_driver(form);
    if (Done(form)) return;
    form.Close();
    // A form that refuses to close would keep a real user waiting; a test goes on.
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
  }
  void RunLoop() override {
    if (TForm* main = Application().MainForm(); main != nullptr && main->Visible()) {
      main->Activated();
    }
  }
  void ProcessMessages() override {}
  void Wake() override {}
  void TimerChanged(TTimer&) override {}

 private:
  static bool Done(const TForm& form) {
    return form.ModalResult() != mrNone || Application().Terminated();
  }
};

Headless headless;
Realisation* installed = nullptr;

}  // namespace

Realisation& CurrentRealisation() {
  return installed != nullptr ? *installed : headless;
}

void SetRealisation(Realisation* realisation) {
  installed = realisation;
}

void SetModalDriver(ModalDriver driver) {
  modal_driver = std::move(driver);
}

}  // namespace ui

// What stands behind the form layer: real Win32 windows, or nothing (headless, the
// default, for native tests). The form layer calls these; a realisation calls back the
// form layer's user-action entry points (Click, KeyDown, TextEdited, Activated...).
#pragma once

#include <string_view>

#include "ui/controls.h"

namespace ui {

class TForm;

class Realisation {
 public:
  virtual ~Realisation() = default;

  // The size of one line of text in the font (a label sizing itself to its text).
  virtual TSize MeasureText(const TFont& font, std::string_view text) = 0;
  // Width and height the border and caption add to a form's client area.
  virtual TSize FrameSize(const TForm& form) = 0;
  virtual TSize ScreenSize() = 0;

  // Creates the form's window and those of its controls, hidden, if not there yet.
  virtual void CreateWindows(TForm& form) = 0;
  // A property of a control that has a window changed.
  virtual void Changed(TControl& control, Aspect aspect) = 0;
  virtual void Destroyed(TControl& control) = 0;
  virtual void Focus(TControl& control) = 0;
  virtual void SetTitle(std::string_view title) = 0;

  // Runs the form's modal loop: returns when its ModalResult is set or the application
  // has been told to terminate.
  virtual void RunModal(TForm& form) = 0;
  // The application's message loop: returns when the application has been told to terminate.
  virtual void RunLoop() = 0;
  virtual void ProcessMessages() = 0;
  // The application was told to terminate: a waiting message loop must look again.
  virtual void Wake() = 0;
  virtual void TimerChanged(TTimer& timer) = 0;
};

Realisation& CurrentRealisation();
// Installs `realisation` (not owned); nullptr returns to the headless one.
void SetRealisation(Realisation* realisation);

// Headless modal showing hands the form to this driver (a test playing the user); when it
// leaves ModalResult unset the form ends as if its close box had been pressed.
using ModalDriver = std::function<void(TForm&)>;
void SetModalDriver(ModalDriver driver);

}  // namespace ui

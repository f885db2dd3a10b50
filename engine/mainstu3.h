// The install window: a status line and a progress bar under the main window. Its
// activation will run the installation; until that lands it ends the program at once.
#pragma once

#include "ui/forms.h"

class TInstF3 : public ui::TForm {
 public:
  TInstF3();

  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TProgressBar* ProgressBar1;

  // Bound to activation: the run happens while the window is shown modally.
  void FormShow(ui::TObject* sender);
  // The user cannot close the window; the run ends the program.
  void FormCloseQuery(ui::TObject* sender, bool& can_close);
};

extern TInstF3* InstF3;

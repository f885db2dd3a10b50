/*
 * Builds the borderless install window with a status label and a 0 to 100 progress bar, and
 * connects the zip component's callbacks to the window's handlers. Total percent moves the bar,
 * and each finished entry reaches UnZipper1EndUnZip. A skipped entry and a bad checksum both reach
 * UnZipper1EntryDropped. Activation runs FormShow, and the close query always refuses.
 */
#include "engine/mainstu3.h"

TInstF3* InstF3 = nullptr;

TInstF3::TInstF3() {
  SetBorderStyle(ui::TBorderStyle::bsNone);
  SetBorderIcons(0);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(632, 65);

  Panel1 = new ui::TPanel(this);
  Panel1->SetBevelWidth(2);
  Panel1->SetAlign(ui::TAlign::alClient);
  Label1 = new ui::TLabel(Panel1);
  Label1->SetBounds(16, 13, 600, 16);
  Label1->SetCaption("Copying...");
  ProgressBar1 = new ui::TProgressBar(Panel1);
  ProgressBar1->SetBounds(2, 37, 628, 16);
  ProgressBar1->SetRange(0, 100);

  UnZipper1.RecreateDirs = true;
  UnZipper1.OverwriteMode = Always;
  UnZipper1.DoAll = true;
  UnZipper1.OnTotalPercentDone = [this](TUnZipper* sender, int percent) {
    UnZipper1TotalPercentDone(sender, percent);
  };
  UnZipper1.OnEndUnZip = [this](TUnZipper* sender, int index, const std::string& fname) {
    UnZipper1EndUnZip(sender, index, fname);
  };
  // A skipped entry and a checksum mismatch share one handler that gets only the entry index; the
  // reason and both checksums are dropped here.
  UnZipper1.OnSkippingFile = [this](TUnZipper*, TSkipReason, const std::string&, int index) {
    UnZipper1EntryDropped(index);
  };
  UnZipper1.OnBadCRC = [this](TUnZipper*, uint32_t, uint32_t, int index) {
    UnZipper1EntryDropped(index);
  };

  OnActivate.Bind(this, &TInstF3::FormShow);
  OnCloseQuery.Bind(this, &TInstF3::FormCloseQuery);
}

void TInstF3::FormCloseQuery(ui::TObject*, bool& can_close) {
  // Refused every time, so the window cannot be closed from its frame or system menu while the run
  // works.
  can_close = false;
}

void TInstF3::UnZipper1TotalPercentDone(TUnZipper*, int percent) {
  // Each volume counts 100 positions and CurrentVolume is 1-based, hence the -100: volume 2 at 30
  // percent gives position 130.
  ProgressBar1->SetPosition(CurrentVolume * 100 + percent - 100);
}

// Plain concatenation, so InstallDir "C:\Prog" gives "C:\Prog\TEMP".
std::string StagingDir() {
  return ProductConfig.InstallDir + "\\TEMP";
}

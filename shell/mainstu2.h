// The text viewer: the readme or the licence, paragraphs joined so the window wraps them.
#pragma once

#include <string>
#include <vector>

#include "ui/forms.h"

class TInstF2 : public ui::TForm {
 public:
  TInstF2();

  ui::TMemo* Memo1;
  ui::TPanel* Panel1;
  ui::TButton* Button1;

  // Kind 1 shows the readme, 2 the licence; other kinds and missing files show nothing.
  void ShowTextFile(int kind);
  void FormShow(ui::TObject* sender);
  void FormKeyPress(ui::TObject* sender, char& key);
};

extern TInstF2* InstF2;

// The memo lines for a file's lines: hard-wrapped paragraphs become one line each; empty
// lines and lines that start a list item or a copyright notice break paragraphs.
std::vector<std::string> ReflowParagraphs(const std::vector<std::string>& lines);

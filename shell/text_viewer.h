// The text viewer: the readme or the licence, paragraphs joined so the window wraps them.
#pragma once

#include <string>
#include <vector>

#include "config/product_config.h"
#include "ui/forms.h"

// Which file beside the installer the viewer shows.
enum class TextKind { Readme, License };

class TextViewer : public ui::TForm {
 public:
  // Shows the files the configuration names, with its titles.
  explicit TextViewer(const ProductConfig& config);

  ui::TMemo* text_memo_;
  ui::TPanel* button_panel_;
  ui::TButton* ok_button_;

  // Shows the file modally with its title; a missing file shows nothing.
  void ShowTextFile(TextKind kind);
  void OnFormShow(ui::TObject* sender);
  void OnFormKeyPress(ui::TObject* sender, char& key);

 private:
  const ProductConfig& config_;
};

// The memo lines for a file's lines: hard-wrapped paragraphs become one line each; empty
// lines and lines that start a list item or a copyright notice break paragraphs.
std::vector<std::string> ReflowParagraphs(const std::vector<std::string>& lines);

/*
 * Shows the readme or the licence from beside the installer in a read-only, word-wrapping memo.
 * ShowTextFile takes the caption and path from ProductConfig by kind. ReadLines splits the file at
 * CR LF, LF or CR, and ReflowParagraphs joins hard-wrapped lines into one memo line per paragraph,
 * so the memo wraps them to the window's width. The window is then shown modally. InstF2 is the
 * shared instance that callers go through.
 */
#include "shell/mainstu2.h"

#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "shell/product_config.h"

// Starts null. The main window's Button2Click calls through it without a check, so it must be
// assigned before either text button is clicked.
TInstF2* InstF2 = nullptr;

namespace {

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool IsBreakLine(const std::string& line) {
  if (line.empty()) return true;
  const std::string trimmed = Trim(line);
  return (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '*')) ||
         platform::AsciiUpper(trimmed.substr(0, 9)) == "COPYRIGHT";
}

// The file's lines; a line ends with CR LF, LF or CR. Read errors go to the caller.
std::vector<std::string> ReadLines(const std::string& path) {
  auto file = platform::Files().Open(path, platform::FileMode::Read);
  std::string text;
  char buf[8192];
  for (int32_t n; (n = file->Read(buf, sizeof buf)) > 0;) text.append(buf, buf + n);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one ending and a lone CR or LF as one each, so a, CR LF, LF, b gives the
    // lines "a", "" and "b". An ending at the very end adds no empty line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

// For example {"Intro text", "  continues", "", "- item", "  more"} gives {"Intro text continues",
// "", "- item more"}. A paragraph's first line keeps its leading blanks; the lines after it are
// trimmed.
std::vector<std::string> ReflowParagraphs(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string para;
  for (const std::string& line : lines) {
    if (IsBreakLine(line)) {
      if (!para.empty()) out.push_back(para);
      if (line.empty()) out.emplace_back();
      para = line;
    } else if (para.empty()) {
      para = line;
    } else {
      para += ' ';
      para += Trim(line);
    }
  }
  if (!para.empty()) out.push_back(para);
  return out;
}

TInstF2::TInstF2() {
  SetBorderStyle(ui::TBorderStyle::bsSizeable);
  SetBorderIcons(ui::biSystemMenu | ui::biMaximize);
  SetPosition(ui::TPosition::poScreenCenter);
  Font() = {"MS Sans Serif", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetMinSize(244, 244);
  SetClientSize(680, 451);
  SetKeyPreview(true);

  Panel1 = new ui::TPanel(this);
  Panel1->SetHeight(47);
  Panel1->SetBeveled(false);
  Panel1->SetAlign(ui::TAlign::alBottom);
  Button1 = new ui::TButton(Panel1);
  Button1->SetBounds(596, 12, 76, 25);
  Button1->SetAnchorRight(true);
  Button1->SetCaption("OK");
  Button1->SetDefault(true);
  Button1->SetModalResult(ui::mrOk);
  Memo1 = new ui::TMemo(this);
  Memo1->SetReadOnly(true);
  Memo1->SetVerticalScrollBar(true);
  Memo1->SetWordWrap(true);
  Memo1->SetWantReturns(false);
  Memo1->SetAlign(ui::TAlign::alClient);

  OnShow.Bind(this, &TInstF2::FormShow);
  OnKeyPress.Bind(this, &TInstF2::FormKeyPress);
}

void TInstF2::ShowTextFile(int kind) {
  const TProductConfig& c = ProductConfig;
  std::string file;
  if (kind == 1) {
    SetCaption(platform::Format(c.FmtReadmeTitle, {c.ProductNounGenitive}));
    file = c.SourceDir + "\\" + c.ReadmeFileName;
  } else if (kind == 2) {
    SetCaption(c.LicenseTitle);
    file = c.SourceDir + "\\" + c.LicenseFileName;
  } else {
    return;
  }
  if (!platform::Files().FileExists(file)) return;
  // Cleared first so that a second showing does not append to the text already there.
  Memo1->Clear();
  for (const std::string& line : ReflowParagraphs(ReadLines(file))) Memo1->Add(line);
  ShowModal();
}

void TInstF2::FormShow(ui::TObject*) {
  SetActiveControl(Memo1);
  Memo1->CaretToStart();
}

void TInstF2::FormKeyPress(ui::TObject*, char& key) {
  if (key == 27) Close();
}

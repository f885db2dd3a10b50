/*
 * Shows the readme or the licence named by the ProductConfig it was given, in a modal window with
 * a read-only, wrapping memo. ShowTextFile picks the caption and path by TextKind. ReadLines
 * converts the file from the system's ANSI code page to UTF-8 and splits it into lines.
 * ReflowParagraphs then joins hard-wrapped lines so that the memo's own wrapping fits the window's
 * width.
 */
#include "shell/text_viewer.h"

#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"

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

// The file's lines, ANSI text of the running system; a line ends with CR LF, LF or CR. Read
// errors go to the caller.
std::vector<std::string> ReadLines(const std::string& path) {
  auto file = platform::Files().Open(path, platform::FileMode::Read);
  std::string bytes;
  char buf[8192];
  for (int32_t n; (n = file->Read(buf, sizeof buf)) > 0;) bytes.append(buf, buf + n);
  // Converted before splitting, so lines are cut in the same UTF-8 text the memo receives.
  const std::string text = platform::AnsiToUtf8(bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF is one ending and a lone CR or LF is one each; an ending at the very end adds no empty
    // line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::vector<std::string> ReflowParagraphs(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string para;
  for (const std::string& line : lines) {
    if (IsBreakLine(line)) {
      if (!para.empty()) out.push_back(para);
      if (line.empty()) out.emplace_back();
      // The break line starts the next paragraph; an empty line leaves it empty, so the line after
      // starts a new paragraph.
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

// Keeps only a reference, so the configuration must outlive the viewer.
TextViewer::TextViewer(const ProductConfig& config) : config_(config) {
  SetBorderStyle(ui::TBorderStyle::bsSizeable);
  SetBorderIcons(ui::biSystemMenu | ui::biMaximize);
  SetPosition(ui::TPosition::poScreenCenter);
  Font() = {"MS Sans Serif", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetMinSize(244, 244);
  SetClientSize(680, 451);
  SetKeyPreview(true);

  button_panel_ = new ui::TPanel(this);
  button_panel_->SetHeight(47);
  button_panel_->SetBeveled(false);
  button_panel_->SetAlign(ui::TAlign::alBottom);
  ok_button_ = new ui::TButton(button_panel_);
  ok_button_->SetBounds(596, 12, 76, 25);
  ok_button_->SetAnchorRight(true);
  ok_button_->SetCaption("OK");
  ok_button_->SetDefault(true);
  ok_button_->SetModalResult(ui::mrOk);
  text_memo_ = new ui::TMemo(this);
  text_memo_->SetReadOnly(true);
  text_memo_->SetVerticalScrollBar(true);
  text_memo_->SetWordWrap(true);
  text_memo_->SetWantReturns(false);
  text_memo_->SetAlign(ui::TAlign::alClient);

  OnShow.Bind(this, &TextViewer::OnFormShow);
  OnKeyPress.Bind(this, &TextViewer::OnFormKeyPress);
}

void TextViewer::ShowTextFile(TextKind kind) {
  const ProductConfig& c = config_;
  std::string file;
  switch (kind) {
    case TextKind::Readme:
      SetCaption(platform::Format(c.FmtReadmeTitle, {c.ProductNounGenitive}));
      file = c.SourceDir + "\\" + c.ReadmeFileName;
      break;
    case TextKind::License:
      SetCaption(c.LicenseTitle);
      file = c.SourceDir + "\\" + c.LicenseFileName;
      break;
  }
  // A missing file returns after the caption has been set, without showing the window.
  if (!platform::Files().FileExists(file)) return;
  text_memo_->SetLines(ReflowParagraphs(ReadLines(file)));
  ShowModal();
}

void TextViewer::OnFormShow(ui::TObject*) {
  SetActiveControl(text_memo_);
  text_memo_->CaretToStart();
}

void TextViewer::OnFormKeyPress(ui::TObject*, char& key) {
  if (key == ui::kCharEscape) Close();
}

/*
 * Replaces placeholders without regard to case by searching an upper-cased copy while copying the
 * pieces from the original text, with wrappers for the install and start directories.
 */
#include "engine/placeholders.h"

#include "platform/text.h"

std::string ReplaceMacro(std::string_view text, std::string_view macro, std::string_view value) {
  const std::string upper_text = platform::AsciiUpper(text);
  const std::string upper_macro = platform::AsciiUpper(macro);
  std::string result;
  size_t from = 0;
  // A position found in the upper-cased copy also indexes the original, because ASCII upper-casing
  // keeps the length. An empty macro ends the loop at once and returns the text unchanged.
  for (size_t at;
       !upper_macro.empty() && (at = upper_text.find(upper_macro, from)) != std::string::npos;
       from = at + upper_macro.size()) {
    result.append(text.substr(from, at - from)).append(value);
  }
  result.append(text.substr(from));
  return result;
}

std::string SubstInstallDir(std::string_view text, std::string_view install_dir) {
  return ReplaceMacro(text, "%INSTALLDIR%", install_dir);
}

std::string SubstStartDir(std::string_view text, const std::string& source_dir) {
  // Only the length is checked, so any two-character directory gets the backslash.
  return ReplaceMacro(text, "%STARTDIR%", source_dir.size() == 2 ? source_dir + "\\" : source_dir);
}

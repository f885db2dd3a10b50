// Placeholders in configured texts ("%INSTALLDIR%", "%STARTDIR%"), found in any letter case.
#pragma once

#include <string>
#include <string_view>

// Every occurrence of `macro` in `text` (ASCII letters compared without case) becomes
// `value`; the rest of the text keeps its case. The inserted text is never searched again,
// so a value that holds the macro cannot make the replacement run forever.
std::string ReplaceMacro(std::string_view text, std::string_view macro, std::string_view value);

// "%INSTALLDIR%" replaced by `install_dir`.
std::string SubstInstallDir(std::string_view text, std::string_view install_dir);
// "%STARTDIR%" replaced by `source_dir`, with a backslash after a bare drive ("E:" gives "E:\").
std::string SubstStartDir(std::string_view text, const std::string& source_dir);

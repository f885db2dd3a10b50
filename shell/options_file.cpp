// The options file beside the installer (setup.exe reads setup.ini).
#include <charconv>
#include <exception>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/profile_file.h"
#include "platform/text.h"
#include "shell/main_window.h"

namespace {

// Found without regard to case by searching an upper-cased copy, whose positions match the
// original; only the first occurrence is replaced.
constexpr std::string_view kProgramFilesMacro = "%PROGRAMFILESDIR%";
constexpr int kExcludeKeys = 20;

// An integer as the platform reads one: an optional sign, then decimal digits, or hex
// digits after "0x" or "$"; at most 32 bits.
std::optional<int64_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  int64_t value = 0;
  // The whole remainder must parse: "0x1F" gives 31, "$ff" gives 255 and "-12" gives -12, while
  // "12a", "" and "0x" give no value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      value > int64_t{0xFFFFFFFF}) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// Any nonzero integer is true and zero is false; a missing key, or text such as "yes", gives the
// fallback.
bool ReadBool(const std::string& file, const char* section, const char* key, bool fallback) {
  const auto value = ParseInteger(platform::Profiles().ReadString(file, section, key, ""));
  return value ? *value != 0 : fallback;
}

}  // namespace

// The defaults are set before reading. A missing file therefore keeps all of them, and a failure
// partway through keeps the values read so far plus the defaults for the rest.
void ReadOptionsFile(ProductConfig& c, const std::string& installer_path) {
  c.IniInstallDir.clear();
  c.OptAutoRun = false;
  c.OptSelectDialog = true;
  c.OptFinalMessage = true;
  c.OptStartMenu = true;
  c.OptDesktop = true;
  c.OptSetupRun = true;
  c.ExcludeDirs.clear();

  const std::string file = platform::ChangeFileExt(installer_path, ".ini");
  // The options are optional: a file that cannot be read leaves the defaults.
  try {
    if (!platform::Files().FileExists(file)) return;
    c.IniInstallDir = platform::Profiles().ReadString(file, "Main", "InstallDir", "");
    // ProgramFilesDir must already be settled here; "%programfilesdir%\QV4", for example, becomes
    // that folder followed by \QV4.
    const size_t macro = platform::AsciiUpper(c.IniInstallDir).find(kProgramFilesMacro);
    if (macro != std::string::npos) {
      c.IniInstallDir.replace(macro, kProgramFilesMacro.size(), c.ProgramFilesDir);
    }
    c.OptAutoRun = ReadBool(file, "Main", "AutoRun", false);
    c.OptSelectDialog = ReadBool(file, "Main", "SelectDialog", true);
    c.OptFinalMessage = ReadBool(file, "Main", "FinalMessage", true);
    c.OptStartMenu = ReadBool(file, "Links", "StartMenu", true);
    c.OptDesktop = ReadBool(file, "Links", "Desktop", true);
    c.OptSetupRun = ReadBool(file, "Setup", "Run", true);
    for (int n = 1; n <= kExcludeKeys; ++n) {
      std::string value =
          platform::Profiles().ReadString(file, "ExcludeDir", std::to_string(n), "");
      // Keys run from 1 to 20 and the first empty one ends the list, so a gap at key n hides every
      // key after it.
      if (value.empty()) break;
      c.ExcludeDirs.push_back(std::move(value));
    }
  } catch (const std::exception&) {
  }
}

// The fixture archives made by independent tools (../shared/fixtures) and their manifest.
#pragma once

#include <string>
#include <vector>

struct ManifestRow {
  std::string archive;
  std::string name;  // stored bytes, "/" separated, OEM code page
  int method = -1;   // -1 where the manifest has "-"
  std::string password;
  std::string sha256;
  std::string expected;
};

// The folder, or "" when it is absent (a fresh clone has none: tests skip).
std::string FixturesDir();
std::vector<ManifestRow> ReadManifest();
// The stored name as the reader presents it: "\" separated, ANSI code page.
std::string ReaderName(const ManifestRow& row);

// The fixture archives made by independent tools (tests/fixtures) and their manifest.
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

// The path of a file in tests/fixtures; a missing file fails the running test.
std::string FixturePath(const std::string& file);
std::vector<ManifestRow> ReadManifest();
// The stored name as the reader presents it: "\" separated, ANSI code page.
std::string ReaderName(const ManifestRow& row);

/*
 * Locates files in the fixture directory and parses the fixture manifest into rows. The rows are
 * for tests that check extraction against archives made by other tools. ReadManifest reads a
 * tab-separated file whose first line is a header, and unescapes each stored name. ReaderName then
 * turns that name into the form the reader reports.
 */
#include "tests/support/fixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/text.h"

std::string FixturePath(const std::string& file) {
  const std::string path = std::string(RIROVERO_FIXTURES) + "/" + file;
  // ADD_FAILURE marks the test failed but lets it continue. The path is still returned, so the
  // caller's own open then fails too.
  if (!std::filesystem::exists(path)) ADD_FAILURE() << "fixture missing: " << path;
  return path;
}

namespace {
// "\\" is a backslash and "\xNN" a byte.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

std::vector<ManifestRow> ReadManifest() {
  std::vector<ManifestRow> rows;
  const std::string path = FixturePath("MANIFEST.tsv");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
    // A row with fewer than ten cells is skipped without error. Columns 3, 4, 6 and 7 are read
    // past but not kept.
    if (f.size() < 10) continue;
    ManifestRow row;
    row.archive = f[0];
    row.name = Unescape(f[1]);
    row.method = f[2] == "-" ? -1 : std::stoi(f[2]);
    row.password = f[5] == "-" ? "" : f[5];
    row.sha256 = f[8];
    row.expected = f[9];
    rows.push_back(row);
  }
  // An empty manifest throws, so a test that loops over the rows cannot pass with none.
  if (rows.empty()) throw std::runtime_error(path + " lists no entries");
  return rows;
}

std::string ReaderName(const ManifestRow& row) {
  std::string name = row.name;
  // The stored names use "/"; the reader reports "\" and converts the OEM bytes to UTF-8.
  std::replace(name.begin(), name.end(), '/', '\\');
  return platform::OemNameToUtf8(name);
}

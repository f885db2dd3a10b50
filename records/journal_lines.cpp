/*
 * Turns the install journal's change lines into the changes they stand for and back, and writes
 * and reads "done|N" lines. ParseLine is fed the journal's lines in order, with one changes vector
 * and one ordinal counter kept across calls. Each change line appends a change numbered by the
 * counter, "forget" drops the last change, and "done|N" marks an earlier change by its number.
 * LineOf writes the same kinds that ParseLine reads.
 */
#include "records/journal_lines.h"

#include <algorithm>
#include <charconv>

#include "records/file_lines.h"
#include "records/install_journal.h"

namespace {

constexpr std::string_view kDone = "done|";
constexpr std::string_view kCreatedFile = "file";
constexpr std::string_view kPlacedFile = "placed";
constexpr std::string_view kCreatedDir = "dir";
constexpr std::string_view kStagingDir = "staging";

}  // namespace

std::string DoneLine(int ordinal) {
  return std::string(kDone) + std::to_string(ordinal);
}

std::optional<int> ParseDoneLine(std::string_view line) {
  if (!line.starts_with(kDone)) return std::nullopt;
  const std::string_view number = line.substr(kDone.size());
  int done = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), done);
  // A parse failure and trailing text both reject the line, so "done|5x" and "done|" each give
  // nullopt.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return done;
}

std::string InstallJournal::LineOf(const Change& change) {
  switch (change.kind) {
    case Kind::CreatedFile:
      if (!change.sum) return FormatPathLine(kCreatedFile, change.path);
      return FormatSumLine(kPlacedFile, {change.path, *change.sum});
    case Kind::CreatedDir:
      return FormatPathLine(kCreatedDir, change.path);
    case Kind::StagingDir:
      return FormatPathLine(kStagingDir, change.path);
    case Kind::KeptFile:
      return FormatKeptLine({change.path, change.kept_path, change.attributes});
  }
  // Reached only for a kind value outside the four cases, and the line is then empty.
  return {};
}

bool InstallJournal::ParseLine(const std::string& line, std::vector<Change>& changes,
                               int& ordinal) {
  if (line == kForgetLine) {
    // The counter is not stepped back, so ordinals number change lines as they were written. For
    // dir, staging, forget, file the changes left carry ordinals 1 and 3, and the file's done line
    // is "done|3".
    if (!changes.empty()) changes.pop_back();
    return true;
  }
  if (line.starts_with(kDone)) {
    const std::optional<int> done = ParseDoneLine(line);
    if (!done) return false;
    // A binary search works because ordinals only grow along the vector, and forget removes only
    // its end.
    const auto it = std::lower_bound(changes.begin(), changes.end(), *done,
                                     [](const Change& c, int n) { return c.ordinal < n; });
    // The number of a forgotten line, or of a line not yet read, finds no change and fails the
    // line.
    if (it == changes.end() || it->ordinal != *done) return false;
    it->outcome = Outcome::Done;
    return true;
  }
  const auto [kind, fields] = SplitKind(line);
  if (fields.empty()) return false;
  if (kind == kCreatedFile) {
    changes.push_back({Kind::CreatedFile, std::string(fields)});
  } else if (kind == kPlacedFile) {
    const auto placed = ParseSumFields(fields);
    if (!placed) return false;
    changes.push_back({Kind::CreatedFile, placed->path, {}, 0, Keep::ForTheRun, placed->sum});
  } else if (kind == kCreatedDir) {
    changes.push_back({Kind::CreatedDir, std::string(fields)});
  } else if (kind == kStagingDir) {
    changes.push_back({Kind::StagingDir, std::string(fields)});
  } else if (kind == kKeptKind) {
    const auto kept = ParseKeptFields(fields);
    if (!kept) return false;
    changes.push_back({Kind::KeptFile, kept->path, kept->kept_name, kept->attributes});
  } else {
    return false;
  }
  // Set here, not in each branch, so each branch must push exactly one change or return false
  // first.
  changes.back().ordinal = ++ordinal;
  return true;
}

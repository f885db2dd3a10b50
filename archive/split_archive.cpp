/*
 * Reads the parts of a split archive as one continuous read-only stream, and finds the names of
 * those parts. JoinedFile opens every part and records where each one starts. NumberedPieces and
 * SplitSetParts build the name lists that it takes.
 */
#include "archive/split_archive.h"

#include <algorithm>
#include <cstdio>

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/text.h"

JoinedFile::JoinedFile(const std::vector<std::string>& parts) {
  for (const std::string& name : parts) {
    parts_.push_back(platform::Files().Open(name, platform::FileMode::Read));
    starts_.push_back(size_);
    // Each start is the sum of the earlier parts' sizes: parts of 100 and 50 bytes start at 0 and
    // 100.
    size_ += parts_.back()->Size();
  }
}

int32_t JoinedFile::Read(void* data, int32_t count) {
  auto* out = static_cast<uint8_t*>(data);
  int32_t done = 0;
  while (done < count && position_ < size_) {
    // The last part that starts at or before the position.
    const auto part = static_cast<size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), position_) - starts_.begin() - 1);
    // At position 120, upper_bound passes both starts, so part 1 is read from its offset 20. An
    // empty part shares its start with the next part and is passed over. A short read moves on to
    // the next part.
    TFileStream& file = *parts_[part];
    file.Seek(position_ - starts_[part], 0);
    const int32_t n = file.Read(out + done, count - done);
    if (n <= 0) break;
    done += n;
    position_ += n;
  }
  return done;
}

int32_t JoinedFile::Write(const void*, int32_t) {
  return 0;
}

int64_t JoinedFile::Seek(int64_t offset, int origin) {
  const int64_t from = origin == 0 ? 0 : origin == 1 ? position_ : size_;
  // Origin 0 counts from the start, 1 from the position, and any other value from the end. A
  // position before the start becomes 0; past the end, Read returns 0.
  position_ = std::max<int64_t>(from + offset, 0);
  return position_;
}

uint32_t JoinedFile::DosDateTime() {
  return parts_.empty() ? 0 : parts_.back()->DosDateTime();
}

namespace {

// The name without its extension: "C:\dir\x.zip" gives "C:\dir\x".
std::string Stem(const std::string& path) {
  const auto dot = path.find_last_of(".\\/:");
  return dot != std::string::npos && path[dot] == '.' ? path.substr(0, dot) : path;
}

std::string Numbered(const std::string& stem, const char* format, uint32_t n) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, format, n);
  return stem + suffix;
}

bool Exists(const std::string& path) {
  return platform::Files().FileExists(path);
}

}  // namespace

std::vector<std::string> NumberedPieces(const std::string& first) {
  const std::string stem = Stem(first);
  // Only a name ending in exactly ".001" starts a series. Pieces are taken while they exist, up to
  // .999, and a lone piece is no series.
  if (first.size() != stem.size() + 4 || first.compare(stem.size(), 4, ".001") != 0) return {};
  std::vector<std::string> pieces{first};
  for (uint32_t n = 2; n <= 999 && Exists(Numbered(stem, ".%03u", n)); ++n) {
    pieces.push_back(Numbered(stem, ".%03u", n));
  }
  return pieces.size() > 1 ? pieces : std::vector<std::string>{};
}

std::optional<std::vector<std::string>> SplitSetParts(const std::string& last, uint32_t last_disk) {
  const std::string stem = Stem(last);
  // The parts are named in the letter case of the last one's extension.
  const std::string extension = last.substr(stem.size());
  const bool upper = !extension.empty() && extension == platform::AsciiUpper(extension);
  const char* format = upper ? ".Z%02u" : ".z%02u";
  const char* other = upper ? ".z%02u" : ".Z%02u";
  const auto part = [&](uint32_t n) {
    const std::string name = Numbered(stem, format, n);
    // The name in the last part's letter case is used unless only the other case exists, so
    // "X.ZIP" looks for "X.Z01" before "X.z01".
    return Exists(name) || !Exists(Numbered(stem, other, n)) ? name : Numbered(stem, other, n);
  };
  // No x.z01 but an x.001 beside it means the parts follow the other naming.
  if (!Exists(part(1)) && Exists(Numbered(stem, ".%03u", 1))) return std::nullopt;
  std::vector<std::string> parts;
  for (uint32_t n = 1; n <= last_disk; ++n) {
    parts.push_back(part(n));
    if (!Exists(parts.back())) throw EFOpenError("Cannot open file \"" + parts.back() + "\"");
  }
  parts.push_back(last);
  return parts;
}

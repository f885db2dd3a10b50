// Archives split into parts, read as one file: the parts of a set in the naming of the common
// zip tools (x.z01, x.z02, ..., x.zip, each part's offsets counted from its own start), and
// plain numbered pieces (x.zip.001, x.zip.002, ...: one archive cut into pieces).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/stream.h"

// The parts one after the other, for reading. Every part is opened at once, so that a part
// that cannot be opened stops the reader before anything is extracted.
class JoinedFile : public TFileStream {
 public:
  explicit JoinedFile(const std::vector<std::string>& parts);

  int32_t Read(void* data, int32_t count) override;
  int32_t Write(const void* data, int32_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  // The date of the last part, which holds the end record.
  uint32_t DosDateTime() override;

  // Where each part begins in the joined file.
  const std::vector<int64_t>& PartStarts() const { return starts_; }

 private:
  std::vector<std::unique_ptr<TFileStream>> parts_;
  std::vector<int64_t> starts_;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

// "x.zip.001" with "x.zip.002" beside it: every piece, in order. Empty for any other name.
std::vector<std::string> NumberedPieces(const std::string& first);

// The parts of the set whose last part is `last` and whose end record counts `last_disk` disks
// before it, when they are named x.z01 ... (or when no part is named x.001 either, as the
// common tools name them). EFOpenError names the first that is missing, as it would be spelt.
std::optional<std::vector<std::string>> SplitSetParts(const std::string& last, uint32_t last_disk);

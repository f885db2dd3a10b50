// A test-only zip writer for archives that a test must shape exactly: odd headers, data
// descriptors, encryption, comments, prefixed data, ZIP64 records. Entries are stored unless
// raw compressed bytes are given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZipEntrySpec {
  std::string name;  // stored bytes, "/" separated
  std::string data;  // the uncompressed content
  uint16_t method = 0;
  std::optional<std::string> compressed;  // the method's bytes; `data` when absent
  std::string password;                   // encrypts the entry when not empty
  bool descriptor = false;                // flag bit 3 and a data descriptor after the data
  uint32_t dos_date_time = 0x52CF6000;    // 2021-06-15 12:00:00
  uint32_t external_attributes = 0x20;    // a Unix mode in the upper half when made on Unix
  uint16_t version_made_by = 20;          // 0x031E: made on Unix
  std::string extra;                      // further extra fields, in both headers
  std::string comment;
  std::optional<uint32_t> crc;               // the stored CRC-32, when not the true one
  std::optional<int64_t> uncompressed_size;  // the stored size, when not the true one
  std::optional<uint64_t> compressed_size;   // the stored size, when not the true one
  uint16_t flags = 0;                        // more flag bits than encryption and descriptor
  // Where the local header disagrees with the central one.
  std::optional<std::string> local_name;
  std::optional<uint16_t> local_method;
  // The central record's offset of the local header, when it points elsewhere.
  std::optional<uint64_t> local_header_offset;
};

// Which values of a central record go to its ZIP64 field (their own fields all ones).
struct Zip64Fields {
  bool uncompressed = true;
  bool compressed = true;
  bool offset = true;
};

// End record fields that do not tell the truth.
struct EndRecordClaims {
  std::optional<uint16_t> this_disk;
  std::optional<uint16_t> total_entries;  // on this disk and in all
  std::optional<uint16_t> comment_length;
};

class ZipBuilder {
 public:
  ZipBuilder& Add(ZipEntrySpec entry);
  ZipBuilder& Comment(std::string comment);
  // Bytes in front of the archive; the offsets count from the file's start when `adjust`.
  ZipBuilder& Prefix(std::string bytes, bool adjust);
  ZipBuilder& Claim(EndRecordClaims claims);
  // ZIP64 throughout: every size, offset and count in its 64-bit field (the classic ones all
  // ones), a ZIP64 end record and its locator; in the central records, only `central`.
  ZipBuilder& Zip64(Zip64Fields central = {});
  std::string Build() const;

 private:
  std::vector<ZipEntrySpec> entries_;
  std::string comment_;
  std::string prefix_;
  bool adjust_ = true;
  bool zip64_ = false;
  Zip64Fields zip64_central_;
  EndRecordClaims claims_;
};

uint32_t Crc32Of(const std::string& data);

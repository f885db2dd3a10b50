/*
 * Serialises ZipBuilder's entries into one zip archive. For each entry, the local header, name,
 * extra field, data and optional data descriptor go straight to the output. Its central record
 * accumulates in a separate string, appended after the last entry. Then come the ZIP64 end record
 * and locator when enabled, and always the classic end record. Each optional override in
 * ZipEntrySpec and EndRecordClaims replaces a computed value only when set, so a test can write
 * headers that disagree with the data. Encryption uses the traditional PKWARE scheme through
 * ZipCrypto.
 */
#include "tests/support/zip_builder.h"

#include <vector>

#include "decode/crc32.h"
#include "decode/zip_crypto.h"

namespace {

// Zip fields are little-endian, so the low byte is written first; Put32 and Put64 build on this.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put64(std::string& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

// APPNOTE 4.5.3: the ZIP64 extra field with the given values.
std::string Zip64Extra(const std::vector<uint64_t>& values) {
  // Header ID 0x0001, then a data size of 8 bytes per value. The values go in the order given, so
  // the caller must pass them in the format's order.
  std::string extra;
  Put16(extra, 0x0001);
  Put16(extra, static_cast<uint32_t>(8 * values.size()));
  for (uint64_t v : values) Put64(extra, v);
  return extra;
}

// Builds the 12-byte encryption header: 11 filler bytes, then the check byte, followed by the
// data, all encrypted as one stream. The keys are updated with each plain byte after it is
// encrypted; the cipher depends on that order.
std::string Encrypt(const std::string& password, uint8_t check, const std::string& data) {
  ZipCrypto keys;
  keys.InitKeys(password);
  std::string plain(11, '\x5A');
  plain += static_cast<char>(check);
  plain += data;
  std::string out;
  for (char c : plain) {
    const auto p = static_cast<uint8_t>(c);
    out += static_cast<char>(p ^ keys.DecryptByte());
    keys.UpdateKeys(p);
  }
  return out;
}

}  // namespace

uint32_t Crc32Of(const std::string& data) {
  // Standard CRC-32 with the initial and final inversion; an empty string gives 0.
  return ~crc32::Update(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

ZipBuilder& ZipBuilder::Add(ZipEntrySpec entry) {
  entries_.push_back(std::move(entry));
  return *this;
}

ZipBuilder& ZipBuilder::Comment(std::string comment) {
  comment_ = std::move(comment);
  return *this;
}

ZipBuilder& ZipBuilder::Prefix(std::string bytes, bool adjust) {
  prefix_ = std::move(bytes);
  adjust_ = adjust;
  return *this;
}

ZipBuilder& ZipBuilder::Claim(EndRecordClaims claims) {
  claims_ = claims;
  return *this;
}

ZipBuilder& ZipBuilder::Zip64(Zip64Fields central) {
  zip64_ = true;
  zip64_central_ = central;
  return *this;
}

std::string ZipBuilder::Build() const {
  constexpr uint32_t kAllOnes = 0xFFFFFFFF;
  std::string out = prefix_;
  // With adjust, offsets count from the file's start, prefix included. Without it they count from
  // the prefix's end. Example: a 100-byte prefix and adjust false gives the first local header
  // offset 0 instead of 100.
  const uint64_t base = adjust_ ? 0 : prefix_.size();
  std::string central;
  for (const auto& e : entries_) {
    // An overridden CRC is written to the local header, the descriptor and the central record
    // alike. It also feeds the encryption check byte.
    const uint32_t crc = e.crc.value_or(Crc32Of(e.data));
    const auto flags =
        static_cast<uint16_t>(e.flags | (e.password.empty() ? 0 : 1) | (e.descriptor ? 8 : 0));
    std::string body = e.compressed.value_or(e.data);
    if (!e.password.empty()) {
      // With a descriptor the check byte is (dos_date_time >> 8) truncated to 8 bits, the high
      // byte of the time field, since the CRC is not yet in the local header. Otherwise it is the
      // CRC's top byte.
      const auto check = static_cast<uint8_t>(e.descriptor ? (e.dos_date_time >> 8) : crc >> 24);
      body = Encrypt(e.password, check, body);
    }
    // A negative size override wraps to a large unsigned value when cast.
    const auto usize =
        static_cast<uint64_t>(e.uncompressed_size.value_or(static_cast<int64_t>(e.data.size())));
    // For an encrypted entry the true compressed size includes the 12-byte header, because body is
    // taken after Encrypt.
    const uint64_t csize = e.compressed_size.value_or(body.size());
    const std::string local_name = e.local_name.value_or(e.name);
    // Taken before the local header is appended, so it is where that header starts, measured from
    // base.
    const uint64_t offset = e.local_header_offset.value_or(out.size() - base);
    const auto narrow = [this](uint64_t v) { return zip64_ ? kAllOnes : static_cast<uint32_t>(v); };
    // The local ZIP64 field carries zeros when a descriptor follows, since the sizes come after
    // the data. The entry's own extra bytes follow it.
    const std::string local_extra =
        (zip64_ ? Zip64Extra({e.descriptor ? 0 : usize, e.descriptor ? 0 : csize}) : "") + e.extra;
    std::string local;
    Put32(local, 0x04034B50);
    Put16(local, zip64_ ? 45 : 20);
    Put16(local, flags);
    Put16(local, e.local_method.value_or(e.method));
    Put32(local, e.dos_date_time);
    Put32(local, e.descriptor ? 0 : crc);
    // Without ZIP64 a descriptor entry writes zero sizes here. With ZIP64 the sizes are all ones
    // whether or not a descriptor follows.
    Put32(local, e.descriptor && !zip64_ ? 0 : narrow(csize));
    Put32(local, e.descriptor && !zip64_ ? 0 : narrow(usize));
    Put16(local, static_cast<uint32_t>(local_name.size()));
    Put16(local, static_cast<uint32_t>(local_extra.size()));
    out += local;
    out += local_name;
    out += local_extra;
    out += body;
    if (e.descriptor) {
      Put32(out, 0x08074B50);
      Put32(out, crc);
      if (zip64_) {
        // The descriptor always carries the true body size; compressed_size overrides only the
        // headers. ZIP64 widens both sizes to 8 bytes.
        Put64(out, body.size());
        Put64(out, usize);
      } else {
        Put32(out, static_cast<uint32_t>(body.size()));
        Put32(out, static_cast<uint32_t>(usize));
      }
    }
    // In the format's order, the values whose own fields are all ones.
    const Zip64Fields& wide = zip64_central_;
    // APPNOTE order: uncompressed, compressed, then offset. Only the values whose 32-bit fields
    // are all ones are included.
    std::vector<uint64_t> central_wide;
    if (wide.uncompressed) central_wide.push_back(usize);
    if (wide.compressed) central_wide.push_back(csize);
    if (wide.offset) central_wide.push_back(offset);
    // Unlike narrow, this gives all ones only for the fields chosen in zip64_central_; the others
    // keep their real values.
    const auto central_narrow = [&](bool is_wide, uint64_t v) {
      return zip64_ && is_wide ? kAllOnes : static_cast<uint32_t>(v);
    };
    const std::string central_extra = (zip64_ ? Zip64Extra(central_wide) : "") + e.extra;
    Put32(central, 0x02014B50);
    Put16(central, e.version_made_by);
    Put16(central, zip64_ ? 45 : 20);
    Put16(central, flags);
    Put16(central, e.method);
    Put32(central, e.dos_date_time);
    Put32(central, crc);
    Put32(central, central_narrow(wide.compressed, csize));
    Put32(central, central_narrow(wide.uncompressed, usize));
    Put16(central, static_cast<uint32_t>(e.name.size()));
    Put16(central, static_cast<uint32_t>(central_extra.size()));
    Put16(central, static_cast<uint32_t>(e.comment.size()));
    // Disk number start and internal attributes are always zero.
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, e.external_attributes);
    Put32(central, central_narrow(wide.offset, offset));
    central += e.name + central_extra + e.comment;
  }
  // The central directory offset is measured from base, like the local header offsets.
  const uint64_t central_offset = out.size() - base;
  out += central;
  const uint64_t count = entries_.size();
  if (zip64_) {
    const uint64_t record_offset = out.size() - base;
    Put32(out, 0x06064B50);
    // Size of the ZIP64 end record after its first 12 bytes. It is followed by the version fields,
    // the disk numbers 0 and the 8-byte entry counts, size and offset.
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, count);
    Put64(out, count);
    Put64(out, central.size());
    Put64(out, central_offset);
    // The locator: disk 0 holds the ZIP64 end record at record_offset, and there is 1 disk in
    // total.
    Put32(out, 0x07064B50);
    Put32(out, 0);
    Put64(out, record_offset);
    Put32(out, 1);
  }
  // With ZIP64 the 16-bit count defaults to 0xFFFF, so readers go to the ZIP64 record. A claim
  // replaces both the disk and the total count.
  const uint16_t total =
      claims_.total_entries.value_or(zip64_ ? 0xFFFF : static_cast<uint16_t>(count));
  Put32(out, 0x06054B50);
  Put16(out, claims_.this_disk.value_or(0));
  Put16(out, 0);
  Put16(out, total);
  Put16(out, total);
  // All ones sends a reader to the ZIP64 end record for the real size and offset.
  Put32(out, zip64_ ? kAllOnes : static_cast<uint32_t>(central.size()));
  Put32(out, zip64_ ? kAllOnes : static_cast<uint32_t>(central_offset));
  // A comment_length claim may disagree with the comment bytes actually appended after it.
  Put16(out, claims_.comment_length.value_or(static_cast<uint16_t>(comment_.size())));
  out += comment_;
  return out;
}

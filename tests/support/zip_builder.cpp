#include "tests/support/zip_builder.h"

#include "decode/crc32.h"
#include "decode/zip_crypto.h"

namespace {

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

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

std::string ZipBuilder::Build() const {
  std::string out = prefix_;
  const uint32_t base = adjust_ ? 0 : static_cast<uint32_t>(prefix_.size());
  std::string central;
  for (const auto& e : entries_) {
    const uint32_t crc = e.crc.value_or(Crc32Of(e.data));
    const uint16_t flags =
        static_cast<uint16_t>((e.password.empty() ? 0 : 1) | (e.descriptor ? 8 : 0));
    std::string body = e.compressed.value_or(e.data);
    if (!e.password.empty()) {
      const auto check = static_cast<uint8_t>(e.descriptor ? (e.dos_date_time >> 8) : crc >> 24);
      body = Encrypt(e.password, check, body);
    }
    const auto usize =
        static_cast<uint32_t>(e.uncompressed_size.value_or(static_cast<int32_t>(e.data.size())));
    const uint32_t csize = e.compressed_size.value_or(static_cast<uint32_t>(body.size()));
    const std::string local_name = e.local_name.value_or(e.name);
    const auto offset = static_cast<uint32_t>(out.size()) - base;
    std::string local;
    Put32(local, 0x04034B50);
    Put16(local, 20);
    Put16(local, flags);
    Put16(local, e.local_method.value_or(e.method));
    Put32(local, e.dos_date_time);
    Put32(local, e.descriptor ? 0 : crc);
    Put32(local, e.descriptor ? 0 : csize);
    Put32(local, e.descriptor ? 0 : usize);
    Put16(local, static_cast<uint32_t>(local_name.size()));
    Put16(local, 0);
    out += local + local_name + body;
    if (e.descriptor) {
      Put32(out, 0x08074B50);
      Put32(out, crc);
      Put32(out, static_cast<uint32_t>(body.size()));
      Put32(out, usize);
    }
    Put32(central, 0x02014B50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, flags);
    Put16(central, e.method);
    Put32(central, e.dos_date_time);
    Put32(central, crc);
    Put32(central, csize);
    Put32(central, usize);
    Put16(central, static_cast<uint32_t>(e.name.size()));
    Put16(central, 0);
    Put16(central, static_cast<uint32_t>(e.comment.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, e.external_attributes);
    Put32(central, e.local_header_offset.value_or(offset));
    central += e.name + e.comment;
  }
  const auto central_offset = static_cast<uint32_t>(out.size()) - base;
  out += central;
  const uint16_t total = claims_.total_entries.value_or(static_cast<uint16_t>(entries_.size()));
  Put32(out, 0x06054B50);
  Put16(out, claims_.this_disk.value_or(0));
  Put16(out, 0);
  Put16(out, total);
  Put16(out, total);
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, central_offset);
  Put16(out, claims_.comment_length.value_or(static_cast<uint16_t>(comment_.size())));
  out += comment_;
  return out;
}

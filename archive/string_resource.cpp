/*
 * Loads a named string table resource once and looks messages up in it by id. StringTable keeps a
 * view of the resource's bytes and walks its records from the start on each lookup.
 * StringFromTable keeps one table per name, with names compared case-insensitively, for the rest
 * of the run.
 */
#include "archive/string_resource.h"

#include <map>
#include <memory>

#include "platform/exceptions.h"
#include "platform/resources.h"
#include "platform/text.h"

StringTable::StringTable(const std::string& name) {
  const auto found = platform::FindProgramResource("S_StringTable", name);
  if (!found) throw Exception("No such string resource: " + name);
  data_ = *found;
}

std::string StringTable::GetString(uint16_t id) const {
  // Each record: id (2 bytes, little-endian), length n (1 byte), n bytes of text.
  size_t at = 0;
  while (at + 2 <= data_.size()) {
    const auto record_id = static_cast<uint16_t>(static_cast<uint8_t>(data_[at]) |
                                                 static_cast<uint8_t>(data_[at + 1]) << 8);
    // A zero id, or a record cut short by the end of the data, ends the scan, so an id that is not
    // found gives "".
    if (record_id == 0 || at + 3 > data_.size()) break;
    const size_t length = static_cast<uint8_t>(data_[at + 2]);
    if (at + 3 + length > data_.size()) break;
    if (record_id == id) return std::string(data_.substr(at + 3, length));
    // A record with length 3 moves the scan on by 6 bytes: 2 for the id, 1 for the length and 3
    // for the text.
    at += 3 + length;
  }
  return "";
}

std::string StringFromTable(const std::string& name, uint16_t id) {
  struct CaseInsensitive {
    bool operator()(const std::string& a, const std::string& b) const {
      return platform::CompareTextAscii(a, b) < 0;
    }
  };
  // When the constructor throws, it does so before emplace, so a missing table is never cached and
  // is looked up again on the next call.
  static std::map<std::string, std::unique_ptr<StringTable>, CaseInsensitive> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    it = cache.emplace(name, std::make_unique<StringTable>(name)).first;
  }
  return it->second->GetString(id);
}

// StringTable reads a string table resource of type "S_STRINGTABLE": records of a
// 16-bit id, a length byte and the text; id 0 ends the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class StringTable {
 public:
  // Throws Exception "No such string resource: NAME" when the program has no such table.
  explicit StringTable(const std::string& name);
  // The text of message `id`, or "" when the table has none.
  std::string GetString(uint16_t id) const;

 private:
  std::string_view data_;
};

// Message `id` of the table `name`, loaded once per program run.
std::string StringFromTable(const std::string& name, uint16_t id);

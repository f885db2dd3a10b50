// A name as an archive stores it, made the program's text (UTF-8, folders joined with "\"):
// UTF-8 when the entry's general purpose flag bit 11 says so (APPNOTE 4.4.4, appendix D), or
// from an Info-ZIP Unicode Path extra field (0x7075, APPNOTE 4.6.9) whose CRC-32 matches the
// stored name; otherwise the OEM code page 866 of archives made on a Russian Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// `extra` is the header's extra field, as stored.
std::string StoredNameToText(std::string_view stored, uint16_t flags, std::string_view extra);

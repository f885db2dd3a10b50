// The names of the zip compression methods (PKWARE APPNOTE 4.4.5), for listings and messages.
#pragma once

#include <cstdint>
#include <string>

// Seven characters at most, for the listing's column: "Deflate", "BZip2", "Unk:77".
std::string ShortMethodName(uint16_t method);
// For messages: "bzip2", "Zstandard", "method 77".
std::string MethodName(uint16_t method);

#pragma once

#include <functional>
#include <string>

#include "archive/UnZipper.h"
#include "tools/unzipper/console.h"

// One line per chosen entry (length, method, compressed size, ratio, date, time, CRC-32, a
// "*" when encrypted, name) in columns as wide as their widest value, then a total line and
// the archive comment; with `bare`, the entry lines alone. Returns the entries listed.
int PrintListing(TUnZipper& zip, const std::function<bool(const std::string&)>& chosen, bool bare,
                 Console& console);

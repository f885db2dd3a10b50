#pragma once

#include <ostream>

#include "archive/UnZipper.h"

// One line per entry (length, method, compressed size, ratio, date, time, CRC-32, name), a
// total line, and the archive comment when there is one.
void PrintListing(TUnZipper& zip, std::ostream& out);

// SHA-256 (FIPS 180-4), for comparing extracted files with the fixture manifest.
#pragma once

#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view data);

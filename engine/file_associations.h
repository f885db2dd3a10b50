// File associations: an extension registered under HKEY_CLASSES_ROOT so that opening such a
// file starts the configured program.
#pragma once

#include <cstdint>
#include <string>

// Writes the six default values of one association; a refused write ends it silently.
void RegisterFileExt(const std::string& ext, const std::string& prog_dir,
                     const std::string& prog_name, const std::string& type_name,
                     int32_t icon_index);

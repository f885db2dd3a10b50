// Shell shortcuts (.lnk files) for the configured links.
#pragma once

#include <cstdint>
#include <string>

// Creates or overwrites one shortcut; true only when it was saved.
bool CreateShortcut(const std::string& target, const std::string& params,
                    const std::string& work_dir, const std::string& link_file);
// Size of an ordinary file; -1 when there is none (missing, a directory, hidden, system).
int64_t FileSizeOf(const std::string& path);

// Removing what an install leaves behind: its own directory tree, a read-only attribute.
#pragma once

#include <string>

namespace platform {

// Removes `dir` and everything below it, read-only files too: only for a directory the
// program made for itself. What cannot be removed (a locked file) stays and no failure is
// reported. A directory link (reparse point) is removed as a link: what it points to is
// never entered.
void DeleteTree(const std::string& dir);

// Clears the read-only attribute of a file that has it; the other attributes stay.
void ClearReadOnly(const std::string& file_name);

}  // namespace platform

/*
 * Deletes a directory tree depth first. Every entry goes before its parent, since a directory must
 * be empty before RemoveDir can take it, and ClearReadOnly lets read-only files be erased.
 * Failures are ignored.
 */
#include "platform/tree_removal.h"

#include "platform/file_system.h"

namespace platform {

namespace {

bool IsLink(uint32_t attributes) {
  return (attributes & kAttrReparsePoint) != 0;
}

}  // namespace

void DeleteTree(const std::string& dir) {
  FileSystem& fs = Files();
  const auto attributes = fs.Attributes(dir);
  // A missing dir, or a dir that is itself a link, is not listed; only RemoveDir is applied to it.
  if (attributes && !IsLink(*attributes)) {
    for (const DirEntry& entry : fs.List(dir)) {
      const std::string path = dir + "\\" + entry.name;
      if ((entry.attributes & kAttrDirectory) == 0) {
        ClearReadOnly(path);
        fs.Erase(path);
      } else if (IsLink(entry.attributes)) {
        fs.RemoveDir(path);
      } else {
        DeleteTree(path);
      }
    }
  }
  fs.RemoveDir(dir);
}

void ClearReadOnly(const std::string& file_name) {
  const auto attributes = Files().Attributes(file_name);
  if (attributes && (*attributes & kAttrReadOnly) != 0) {
    Files().SetAttributes(file_name, *attributes & ~kAttrReadOnly);
  }
}

}  // namespace platform

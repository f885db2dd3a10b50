#include "platform/tree_removal.h"

#include "platform/file_system.h"

namespace {

bool IsLink(uint32_t attributes) {
  return (attributes & platform::kAttrReparsePoint) != 0;
}

}  // namespace

void DeleteTree(const std::string& dir) {
  platform::FileSystem& fs = platform::Files();
  const auto attributes = fs.Attributes(dir);
  if (attributes && !IsLink(*attributes)) {
    for (const platform::DirEntry& entry : fs.List(dir)) {
      const std::string path = dir + "\\" + entry.name;
      if ((entry.attributes & platform::kAttrDirectory) == 0) {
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
  const auto attributes = platform::Files().Attributes(file_name);
  if (attributes && (*attributes & platform::kAttrReadOnly) != 0) {
    platform::Files().SetAttributes(file_name, *attributes & ~platform::kAttrReadOnly);
  }
}

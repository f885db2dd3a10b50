// The program's own resources, compiled in by windres. Windows compares resource names and
// types without regard to case.
#include <windows.h>

#include <string>

#include "platform/resources.h"

namespace platform {

std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name) {
  const std::string type_z(type);
  const std::string name_z(name);
  HRSRC info = FindResourceA(nullptr, name_z.c_str(), type_z.c_str());
  if (info == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, info);
  if (loaded == nullptr) return std::nullopt;
  const void* data = LockResource(loaded);
  if (data == nullptr) return std::nullopt;
  // Resources stay mapped for as long as the module is loaded.
  return std::string_view(static_cast<const char*>(data), SizeofResource(nullptr, info));
}

}  // namespace platform

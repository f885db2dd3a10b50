#include "platform/wow64_paths.h"

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/system_folders.h"

namespace platform {

Wow64Path LocateAcrossWow64(const std::string& path) {
  SystemFolders& folders = Folders();
  if (!folders.UnderWow64()) return {path, path};
  const auto inside = PathInside(path, folders.SystemDirectory());
  if (!inside) return {path, path};
  const std::string part(*inside);
  // SysWOW64 is looked at under its own name, which is not redirected: a folder that
  // Windows leaves shared (drivers\etc) is native even to this program.
  const std::string redirected = folders.Wow64SystemDirectory();
  if (!redirected.empty() && Files().Attributes(redirected + part)) {
    return {redirected + part, redirected + part};
  }
  const std::string native = folders.NativeSystemDirectoryAlias();
  if (!native.empty() && Files().Attributes(native + part)) return {path, native + part};
  return {path, path};
}

}  // namespace platform

#include "engine/file_associations.h"

#include <utility>

#include "platform/registry.h"
#include "platform/wow64_paths.h"

void RegisterFileExt(const std::string& ext, const std::string& prog_dir,
                     const std::string& prog_name, const std::string& type_name,
                     int32_t icon_index) {
  // The shell runs the command; under WoW64 it is a 64-bit program, so the program is named
  // where the shell finds it.
  const std::string program = platform::LocateAcrossWow64(prog_dir + "\\" + prog_name).shell_path;
  const std::pair<std::string, std::string> defaults[] = {
      {"." + ext, ext},
      {ext, type_name},
      {ext + "\\DefaultIcon", program + "," + std::to_string(icon_index)},
      {ext + "\\Shell", "Open"},
      {ext + "\\Shell\\Open", "Open"},
      {ext + "\\Shell\\Open\\command", "\"" + program + "\" \"%1\""},
  };
  // An association is a convenience: the first refused write ends this one silently.
  for (const auto& [key, data] : defaults) {
    if (!platform::Reg().WriteClassesRootString(key, "", data)) return;
  }
}

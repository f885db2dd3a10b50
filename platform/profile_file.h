// Reading of Windows profile files (sections in brackets, key=value lines).
#pragma once

#include <string>

namespace platform {

class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  // GetPrivateProfileStringA with a buffer of 2048 characters: `fallback` when the file,
  // the section or the key is missing.
  virtual std::string ReadString(const std::string& path, const std::string& section,
                                 const std::string& key, const std::string& fallback) = 0;
};

// GetPrivateProfileStringA's rules over the file system in force (Files()): section and
// key names match regardless of letter case, blanks around names and values are dropped,
// one pair of enclosing quotes is removed, a value keeps at most 2047 characters, and the
// first matching key of the first matching section wins.
class ProfileFilesOnFileSystem : public ProfileFiles {
 public:
  std::string ReadString(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
};

ProfileFiles& Profiles();
// Installs `profiles` (not owned); nullptr returns to the real reader.
void SetProfileFiles(ProfileFiles* profiles);
ProfileFiles& NativeProfileFiles();

}  // namespace platform

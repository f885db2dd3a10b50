// The installed-or-native accessors of the system services other than files.
#include "platform/locale.h"
#include "platform/profile_file.h"
#include "platform/registry.h"
#include "platform/system_folders.h"

namespace platform {

namespace {
// Each pointer stays null until its Set* call, and null means the matching Native* object answers.
// The object pointed to is not owned, so it must outlive its installation.
Registry* installed_registry = nullptr;
SystemFolders* installed_folders = nullptr;
Locale* installed_locale = nullptr;
ProfileFiles* installed_profiles = nullptr;
}  // namespace

// The pointer is looked up on every call, so a caller that holds an earlier reference keeps using
// the old object.
Registry& Reg() {
  return installed_registry ? *installed_registry : NativeRegistry();
}
void SetRegistry(Registry* registry) {
  installed_registry = registry;
}

SystemFolders& Folders() {
  return installed_folders ? *installed_folders : NativeSystemFolders();
}
void SetSystemFolders(SystemFolders* folders) {
  installed_folders = folders;
}

Locale& SystemLocale() {
  return installed_locale ? *installed_locale : NativeLocale();
}
void SetLocale(Locale* locale) {
  installed_locale = locale;
}

ProfileFiles& Profiles() {
  return installed_profiles ? *installed_profiles : NativeProfileFiles();
}
void SetProfileFiles(ProfileFiles* profiles) {
  installed_profiles = profiles;
}

}  // namespace platform

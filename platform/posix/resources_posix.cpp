/*
 * Looks up a program resource by scanning the embedded table in order, matching type and name
 * without regard to ASCII case. It returns the first entry that matches, or nullopt when none
 * does.
 */
#include "platform/resources.h"
#include "platform/text.h"

namespace platform {

std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name) {
  for (unsigned i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (CompareTextAscii(r.type, type) == 0 && CompareTextAscii(r.name, name) == 0) {
      return std::string_view(reinterpret_cast<const char*>(r.data), r.size);
    }
  }
  return std::nullopt;
}

}  // namespace platform

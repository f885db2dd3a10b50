// The program's own resources (FindResource/LoadResource on Win32; an embedded table
// elsewhere). Names and types are compared without regard to case.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name);

// The table that the build embeds into native programs (see cmake/EmbedResources.cmake).
struct EmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* data;
  unsigned size;
};
extern const EmbeddedResource kEmbeddedResources[];
extern const unsigned kEmbeddedResourceCount;

}  // namespace platform

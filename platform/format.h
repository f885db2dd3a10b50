// Message templates: %s takes the next argument, %N:s takes argument N (from 0) and makes
// the next plain %s take argument N+1, %% is a percent sign. Unused arguments are ignored;
// a placeholder without an argument gives nothing.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace platform

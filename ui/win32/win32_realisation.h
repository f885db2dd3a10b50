// The Win32 realisation of the form layer (registered on first use).
#pragma once

#include "ui/realisation.h"

namespace ui::win32 {

Realisation& Win32Forms();

}  // namespace ui::win32

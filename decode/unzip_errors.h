// Exceptions raised while an entry is decoded.
#pragma once

#include "platform/exceptions.h"

RIROVERO_EXCEPTION(EFatalUnzipError, Exception);
RIROVERO_EXCEPTION(EBiggerThanUncompressed, Exception);

/*
 * Size seeks to the end, then back to the saved position.
 */
#include "platform/stream.h"

int64_t TStream::Size() {
  const int64_t here = Seek(0, 1);
  const int64_t end = Seek(0, 2);
  Seek(here, 0);
  return end;
}

// The stored paths that extraction refuses. A name comes from whoever made the archive, so it
// must neither choose where a file goes beyond the destination nor name something that is not
// a plain file there.
#pragma once

#include <string_view>

// True when the stored path (Directory + Filename, "\" separated, ANSI) must not be extracted:
// it begins with two separators (a share, a device namespace), or what remains once a leading
// drive and separators are dropped (the destination takes their place) is not empty and not a
// safe relative path on this system (platform/path_safety.h).
bool RefusedStoredPath(std::string_view stored_path);

// The stored paths that extraction refuses. A name comes from whoever made the archive, so it
// must neither choose where a file goes beyond the destination nor name something that is not
// a plain file there. Windows rules apply on every platform: the archives are made for it.
#pragma once

#include <string_view>

// True when the stored path (Directory + Filename, "\" separated, ANSI) must not be extracted:
//  - a component that Windows reads as ".." once it drops trailing dots and spaces
//    ("..", "... ", ". ."): it climbs out of the destination;
//  - a leading "\\": a UNC share or the "\\?\" and "\\.\" device namespaces;
//  - a ":" anywhere but after a leading drive letter: a stream ("a.txt:s") or a drive in the
//    middle of the path;
//  - a device name as any component, with or without an extension (CON, NUL.txt, COM1 ...):
//    writing there talks to the device, not to a file;
//  - a NUL byte: the system would cut the path there.
bool RefusedStoredPath(std::string_view stored_path);

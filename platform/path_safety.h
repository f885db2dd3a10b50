// Whether a path that someone else wrote (a name stored in an archive, a line of an uninstall
// log) stays where it is meant to and names a plain file or folder. Windows rules apply on
// every platform: these names are made for Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Device names (CON, NUL.txt, COM1 ...) are refused where writing there talks to the device:
// on Windows. Elsewhere "aux.c" and "con.h" are ordinary files.
enum class DeviceNames : uint8_t { Refused, Ordinary };
#ifdef _WIN32
inline constexpr DeviceNames kThisSystemDevices = DeviceNames::Refused;
#else
inline constexpr DeviceNames kThisSystemDevices = DeviceNames::Ordinary;
#endif

// A relative path ("\" or "/" separated, UTF-8) about to be joined under a root: true when it
// names something below the root. Refused:
//  - a leading separator (the drive's root; with two, a share or the "\\?\" and "\\.\"
//    namespaces) and any ":" (a drive, or a stream as in "a.txt:s");
//  - a component that Windows reads as ".." once it drops trailing dots and spaces ("..",
//    "... ", ". ."): it climbs out;
//  - unless `devices` says they are ordinary, a device name as any component, with or
//    without an extension (CON, NUL.txt, COM1, CONIN$ ...);
//  - a NUL byte: the system would cut the path there;
//  - "": it names the root itself.
bool IsSafeRelativePath(std::string_view relative, DeviceNames devices = DeviceNames::Refused);

// A name that is one plain component: not empty, not "." or "..", without a character
// Windows forbids in names (control characters and <>:"/\|?*), not ending in a dot or a
// blank (Windows drops those, so "x." would name x), not a device.
bool IsPlainName(std::string_view name);

// A full path ("C:\dir\name", "\" separated) whose every component is a plain name. Such
// paths are written by this program; anything else in one is forged.
bool IsPlainFullPath(std::string_view path);

// A plain full path that is one of `roots` or lies below one. Roots compare without regard to
// letter case; a root's trailing "\" is ignored, and one that is not a full path admits
// nothing.
bool IsSafeFullPath(std::string_view path, const std::vector<std::string>& roots);

}  // namespace platform

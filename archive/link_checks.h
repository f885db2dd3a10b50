// Symbolic links and extraction: nothing is ever written through a link, and a link that an
// archive makes leads to a place inside the destination. Paths are "\" separated.
#pragma once

#include <string>

// Whether a folder between `dest_dir` and the file at `path` (a path under it) is a symbolic
// link (or another reparse point).
bool PathRunsThroughLink(const std::string& dest_dir, const std::string& path);

// Whether a link at `path` (under `dest_dir`) naming `target` leads inside `dest_dir`, judged
// from its folder by the names alone: an absolute target, or one that climbs out or goes on
// beyond another link (whose own target would decide), does not.
bool LinkStaysInside(const std::string& dest_dir, const std::string& path,
                     const std::string& target);

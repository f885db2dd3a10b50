// Where an entry of the payload goes: entries stored under "SYSTEM\" into the Windows system
// directory, every other one into the install directory.
#pragma once

#include <string>

// The entry name begins with "SYSTEM\" (letters compared without case).
bool IsSystemEntry(const std::string& entry);
// A shared core library, always replaced: the path holds "QV4.DLL" or "QV4TOOLS.DLL".
bool IsCoreDll(const std::string& path);

// Small helpers shared by the zip reader.
#pragma once

#include <cstdint>
#include <string>

// min(round(100 * part / total), 100) with halves to even; 0 when total <= 0.
int Percent(int32_t total, int32_t part);
int Percent64(int64_t total, int64_t part);

// Clamps the fields of a DOS date-time (time low word, date high word) into range; a valid
// value comes back bit for bit.
uint32_t RepairDosDateTime(uint32_t value);

// The volume label of a drive root; empty when it cannot be queried.
std::string VolumeLabel(const std::string& root);

// Placeholders until the decoders land: they produce nothing, so the CRC verdict rejects
// every entry of these methods.
#include "decode/decoders.h"

void Inflate(DecodeContext&) {}

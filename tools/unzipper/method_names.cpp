/*
 * Turns a zip method number into a name by a linear search of one fixed table, giving either its
 * short name or its longer one; a number the table lacks gets a name built from its decimal value
 * instead.
 */
#include "tools/unzipper/method_names.h"

#include <algorithm>
#include <iterator>

namespace {

struct Method {
  uint16_t number;
  const char* short_name;
  const char* name;
};

// Unsorted and searched front to back, so the first matching row wins; 20 and 93 give the same
// names.
constexpr Method kMethods[] = {
    {0, "Stored", "stored"},
    {1, "Shrunk", "shrunk"},
    {2, "Reduce1", "reduced (factor 1)"},
    {3, "Reduce2", "reduced (factor 2)"},
    {4, "Reduce3", "reduced (factor 3)"},
    {5, "Reduce4", "reduced (factor 4)"},
    {6, "Implode", "imploded"},
    {7, "Token", "tokenized"},
    {8, "Deflate", "deflated"},
    {9, "Def64", "Deflate64"},
    {10, "DCLImpl", "PKWARE DCL imploded"},
    {12, "BZip2", "bzip2"},
    {14, "LZMA", "LZMA"},
    {16, "CMPSC", "IBM z/OS CMPSC"},
    {18, "Terse", "IBM TERSE"},
    {19, "LZ77", "IBM LZ77 z"},
    {20, "Zstd", "Zstandard"},
    {93, "Zstd", "Zstandard"},
    {94, "MP3", "MP3"},
    {95, "XZ", "xz"},
    {96, "JPEG", "JPEG"},
    {97, "WavPack", "WavPack"},
    {98, "PPMd", "PPMd"},
    {99, "AES", "AES encrypted"},
};

const Method* Find(uint16_t number) {
  const auto it = std::find_if(std::begin(kMethods), std::end(kMethods),
                               [number](const Method& m) { return m.number == number; });
  return it == std::end(kMethods) ? nullptr : it;
}

}  // namespace

std::string ShortMethodName(uint16_t method) {
  const Method* m = Find(method);
  // For 77, which is absent from the table, this builds "Unk:77".
  return m != nullptr ? m->short_name : "Unk:" + std::to_string(method);
}

std::string MethodName(uint16_t method) {
  const Method* m = Find(method);
  return m != nullptr ? m->name : "method " + std::to_string(method);
}

#include "decode/huffman_tables.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr unsigned kMaxCodeLength = 16;

constexpr uint32_t Mask(unsigned n) {
  return (1u << n) - 1;
}

// The next canonical code of the same length, in the bit-reversed (arrival) order: adds 1
// at the code's first bit and carries towards its last.
uint32_t NextReversed(uint32_t rev, unsigned length) {
  uint32_t bit = 1u << (length - 1);
  while ((rev & bit) != 0) bit >>= 1;
  return bit != 0 ? (rev & (bit - 1)) + bit : 0;
}

}  // namespace

uint32_t LookupTable::AddTable(uint32_t n) {
  const uint32_t start = size_;
  if (size_ + n > capacity_) {
    const uint32_t capacity = std::max(size_ + n, 2 * capacity_);
    std::unique_ptr<LookupEntry[]> grown(new LookupEntry[capacity]);
    std::copy(entries_.get(), entries_.get() + size_, grown.get());
    entries_ = std::move(grown);
    capacity_ = capacity;
  }
  size_ += n;
  return start;
}

void FreeTables(LookupTable& table) {
  table.entries_.reset();
  table.size_ = 0;
  table.capacity_ = 0;
  table.sub_tables_ = {};
}

namespace {

// How many codes have each length (index 0: the unused symbols), and the shortest and longest
// length in use.
struct LengthCounts {
  std::array<uint32_t, kMaxCodeLength + 1> count{};
  unsigned shortest = 1;
  unsigned longest = kMaxCodeLength;
};

LengthCounts CountLengths(const uint8_t* lengths, unsigned n) {
  LengthCounts counts;
  for (unsigned i = 0; i < n; ++i) ++counts.count[lengths[i]];
  if (counts.count[0] == n) return counts;
  while (counts.count[counts.shortest] == 0) ++counts.shortest;
  while (counts.count[counts.longest] == 0) --counts.longest;
  return counts;
}

// The Kraft inequality, one length at a time: `free` counts the codes of the current length
// that the shorter codes leave unused. Lengths that need more codes than there are describe no
// prefix code. The codes nobody uses become invalid entries of the longest length, so that
// every bit pattern leads to an entry.
int CheckCodeSpace(LengthCounts& counts) {
  int32_t free = 1 << counts.shortest;
  for (unsigned length = counts.shortest; length < counts.longest; ++length) {
    free -= static_cast<int32_t>(counts.count[length]);
    if (free < 0) return kTablesOversubscribed;
    free *= 2;
  }
  free -= static_cast<int32_t>(counts.count[counts.longest]);
  if (free < 0) return kTablesOversubscribed;
  counts.count[counts.longest] += static_cast<uint32_t>(free);
  return (free != 0 && counts.longest != 1) ? kTablesIncomplete : kTablesComplete;
}

// The symbols that have a code, by length, then by value: the order in which canonical codes
// are given out (RFC 1951 section 3.2.2).
std::vector<uint16_t> SymbolsInCodeOrder(const uint8_t* lengths, unsigned n,
                                         const LengthCounts& counts) {
  std::array<uint32_t, kMaxCodeLength + 2> next{};
  for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
    next[length + 1] = next[length] + counts.count[length];
  }
  std::vector<uint16_t> symbols(n);
  for (unsigned i = 0; i < n; ++i) {
    if (lengths[i] != 0) symbols[next[lengths[i]]++] = static_cast<uint16_t>(i);
  }
  symbols.resize(n - counts.count[0]);
  return symbols;
}

}  // namespace

// Places the codes, in canonical order, into the first-level table and the sub-tables. The
// code being placed is kept bit-reversed (in arrival order); `level_` is the table it goes
// to, and `resolved_` counts the bits the levels above that table resolve (root_bits_ per
// level, -root_bits_ before the first table is opened).
class TableFiller {
 public:
  TableFiller(LookupTable& table, const LengthCounts& counts, unsigned root_bits)
      : table_(table),
        counts_(counts),
        root_bits_(root_bits),
        resolved_(-static_cast<int>(root_bits)),
        root_filled_(1u << counts.shortest) {}

  // Places the next code, of `length` bits, that decodes to `entry` (its Bits are set here);
  // `left` counts the codes of this length still to place, this one included.
  void Place(unsigned length, uint32_t left, LookupEntry entry) {
    LeaveTablesOfOtherPrefixes();
    while (static_cast<int>(length) > resolved_ + static_cast<int>(root_bits_)) {
      OpenTable(length, left);
    }
    const auto above = static_cast<unsigned>(resolved_);
    entry.Bits = static_cast<uint8_t>(length - above);
    const Level& level = levels_[static_cast<size_t>(level_)];
    LookupEntry* const out = table_.entries_.get() + level.offset;
    if (level_ == 0) {
      FillRoot(1u << length);
      out[code_] = entry;
    } else {
      // The code's bits below this level select one index; every setting of the bits beyond
      // the code's end leads to it too.
      for (uint32_t i = code_ >> above; i < (1u << level.width); i += 1u << (length - above)) {
        out[i] = entry;
      }
    }
    code_ = NextReversed(code_, length);
  }

  // After the last code: the first-level table at its full width.
  void Finish() { FillRoot(1u << root_bits_); }

 private:
  struct Level {
    uint32_t offset;  // the table's first entry
    uint32_t prefix;  // the code bits the levels above resolved
    unsigned width;   // index bits
  };

  // Back to the level whose table this code's prefix leads to.
  void LeaveTablesOfOtherPrefixes() {
    while (level_ > 0 && (code_ & Mask(static_cast<unsigned>(resolved_))) !=
                             levels_[static_cast<size_t>(level_)].prefix) {
      --level_;
      resolved_ -= static_cast<int>(root_bits_);
    }
  }

  // Opens the table one level down for the current code, linked from the level above.
  void OpenTable(unsigned length, uint32_t left) {
    ++level_;
    resolved_ += static_cast<int>(root_bits_);
    const auto above = static_cast<unsigned>(resolved_);
    const unsigned width = level_ == 0 ? root_bits_ : SubTableWidth(length, left);
    const uint32_t offset = table_.AddTable(1u << width);
    levels_[static_cast<size_t>(level_)] = {offset, code_ & Mask(above), width};
    if (level_ == 0) return;
    if (level_ == 1) FillRoot(1u << root_bits_);
    const Level& parent = levels_[static_cast<size_t>(level_ - 1)];
    LookupEntry& link =
        table_.entries_[parent.offset + ((code_ >> (above - root_bits_)) & Mask(root_bits_))];
    link = {static_cast<uint8_t>(LookupEntry::kLiteral + width), static_cast<uint8_t>(root_bits_),
            static_cast<uint16_t>(table_.sub_tables_.size())};
    table_.sub_tables_.push_back(offset);
  }

  // A sub-table holds the rest of the current code's length, no more than root_bits_ and no
  // more than the longest code needs; it is widened while the codes of the next lengths cannot
  // fill it, so that it resolves them without a further level.
  unsigned SubTableWidth(unsigned length, uint32_t left) const {
    const auto above = static_cast<unsigned>(resolved_);
    const unsigned widest = std::min(counts_.longest - above, root_bits_);
    unsigned width = std::min(length - above, widest);
    if (width < widest && (1u << width) > left) {
      uint32_t unfilled = (1u << width) - left;
      unsigned next_length = length;
      while (++width < widest) {
        unfilled *= 2;
        if (unfilled <= counts_.count[++next_length]) break;
        unfilled -= counts_.count[next_length];
      }
    }
    return width;
  }

  // The first-level table fills by doubling: with all codes shorter than k in its first
  // 2^(k-1) entries, a copy of them behind holds each at every index its bits select among
  // 2^k, and a code of length k takes one entry. Every entry the codes leave free gets a link.
  void FillRoot(uint32_t size) {
    LookupEntry* const root = table_.entries_.get() + levels_[0].offset;
    for (; root_filled_ < size; root_filled_ *= 2) {
      std::copy(root, root + root_filled_, root + root_filled_);
    }
  }

  LookupTable& table_;
  const LengthCounts& counts_;
  const unsigned root_bits_;
  std::array<Level, kMaxCodeLength + 1> levels_{};
  int level_ = -1;
  int resolved_;
  uint32_t code_ = 0;  // bit-reversed
  uint32_t root_filled_;
};

int BuildTables(const uint8_t* lengths, unsigned n, unsigned s, const uint16_t* bases,
                const uint8_t* extras, LookupTable& table, unsigned& bits) {
  table.size_ = 0;
  table.sub_tables_.clear();
  LengthCounts counts = CountLengths(lengths, n);
  if (counts.count[0] == n) {
    bits = 0;
    return kTablesComplete;
  }
  bits = std::clamp(bits, counts.shortest, counts.longest);
  const int status = CheckCodeSpace(counts);
  if (status == kTablesOversubscribed) return status;

  try {
    const std::vector<uint16_t> symbols = SymbolsInCodeOrder(lengths, n, counts);
    TableFiller filler(table, counts, bits);
    size_t next_symbol = 0;
    for (unsigned length = counts.shortest; length <= counts.longest; ++length) {
      for (uint32_t left = counts.count[length]; left > 0; --left) {
        // Beyond the symbols come the codes nobody uses.
        LookupEntry entry{LookupEntry::kInvalid, 0, 0};
        if (next_symbol < symbols.size()) {
          const uint16_t symbol = symbols[next_symbol++];
          if (symbol < s) {
            entry = {symbol < 256 ? LookupEntry::kLiteral : LookupEntry::kEndOfBlock, 0, symbol};
          } else {
            entry = {extras[symbol - s], 0, bases[symbol - s]};
          }
        }
        filler.Place(length, left, entry);
      }
    }
    filler.Finish();
  } catch (const std::bad_alloc&) {
    FreeTables(table);
    return kTablesOutOfMemory;
  }
  return status;
}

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

int BuildTables(const uint8_t* lengths, unsigned n, unsigned s, const uint16_t* bases,
                const uint8_t* extras, LookupTable& table, unsigned& bits) {
  table.size_ = 0;
  table.sub_tables_.clear();
  std::array<uint32_t, kMaxCodeLength + 1> count{};
  for (unsigned i = 0; i < n; ++i) ++count[lengths[i]];
  if (count[0] == n) {
    bits = 0;
    return kTablesComplete;
  }
  unsigned kmin = 1;
  while (count[kmin] == 0) ++kmin;
  unsigned kmax = kMaxCodeLength;
  while (count[kmax] == 0) --kmax;
  const unsigned l = std::clamp(bits, kmin, kmax);
  bits = l;

  // Kraft check, one code length at a time: y counts the free codes of the current length.
  int32_t y = 1 << kmin;
  for (unsigned k = kmin; k < kmax; ++k) {
    y -= static_cast<int32_t>(count[k]);
    if (y < 0) return kTablesOversubscribed;
    y *= 2;
  }
  y -= static_cast<int32_t>(count[kmax]);
  if (y < 0) return kTablesOversubscribed;
  // The codes nobody uses become invalid entries of the longest length.
  count[kmax] += static_cast<uint32_t>(y);
  const int status = (y != 0 && kmax != 1) ? kTablesIncomplete : kTablesComplete;

  try {
    // Symbols by length, then by value: the canonical order of code assignment.
    std::array<uint32_t, kMaxCodeLength + 2> next{};
    for (unsigned k = 1; k <= kMaxCodeLength; ++k) next[k + 1] = next[k] + count[k];
    std::vector<uint16_t> sorted(n);
    for (unsigned i = 0; i < n; ++i) {
      if (lengths[i] != 0) sorted[next[lengths[i]]++] = static_cast<uint16_t>(i);
    }
    const unsigned used = n - count[0];

    struct Level {
      uint32_t offset;  // first entry in the tree
      uint32_t prefix;  // the code bits the levels above resolved
      unsigned width;   // index bits
    };
    std::array<Level, kMaxCodeLength + 1> levels{};
    int h = -1;                    // current level
    int w = -static_cast<int>(l);  // code bits resolved above the current level
    uint32_t rev = 0;              // current code, bit-reversed
    unsigned p = 0;                // next symbol of `sorted`
    // The first-level table fills by doubling: with all codes shorter than k in its first
    // 2^(k-1) entries, a copy of them behind holds each at every index its bits select
    // among 2^k, and a code of length k takes one entry. Every entry the codes leave free
    // gets a link.
    uint32_t root_filled = 1u << kmin;
    auto grow_root = [&](uint32_t size) {
      LookupEntry* const root = table.entries_.get() + levels[0].offset;
      for (; root_filled < size; root_filled *= 2) {
        std::copy(root, root + root_filled, root + root_filled);
      }
    };
    for (unsigned k = kmin; k <= kmax; ++k) {
      for (uint32_t a = count[k]; a > 0; --a) {
        // Back to the level whose table this code's prefix leads to.
        while (h > 0 && (rev & Mask(static_cast<unsigned>(w))) != levels[h].prefix) {
          --h;
          w -= static_cast<int>(l);
        }
        // Open tables until the code fits in the current one.
        while (static_cast<int>(k) > w + static_cast<int>(l)) {
          ++h;
          w += static_cast<int>(l);
          const auto uw = static_cast<unsigned>(w);
          const unsigned z = std::min(kmax - uw, l);
          unsigned j = std::min(k - uw, z);
          if (h == 0) {
            j = l;
          } else if (j < z && (1u << j) > a) {
            // Widen the table while the codes of the next lengths cannot fill it, so that
            // it resolves them without a further level.
            uint32_t f = (1u << j) - a;
            unsigned length = k;
            while (++j < z) {
              f *= 2;
              if (f <= count[++length]) break;
              f -= count[length];
            }
          }
          const uint32_t offset = table.AddTable(1u << j);
          LookupEntry* const out = table.entries_.get();
          levels[h] = {offset, rev & Mask(uw), j};
          if (h == 1) grow_root(1u << l);
          if (h > 0) {
            LookupEntry& link = out[levels[h - 1].offset + ((rev >> (uw - l)) & Mask(l))];
            link = {static_cast<uint8_t>(LookupEntry::kLiteral + j), static_cast<uint8_t>(l),
                    static_cast<uint16_t>(table.sub_tables_.size())};
            table.sub_tables_.push_back(offset);
          }
        }
        const auto uw = static_cast<unsigned>(w);
        LookupEntry entry{LookupEntry::kInvalid, static_cast<uint8_t>(k - uw), 0};
        if (p < used) {
          const uint16_t symbol = sorted[p++];
          if (symbol < s) {
            entry.Op = symbol < 256 ? LookupEntry::kLiteral : LookupEntry::kEndOfBlock;
            entry.Value = symbol;
          } else {
            entry.Op = extras[symbol - s];
            entry.Value = bases[symbol - s];
          }
        }
        const Level& level = levels[h];
        LookupEntry* const out = table.entries_.get() + level.offset;
        if (h == 0) {
          grow_root(1u << k);
          out[rev] = entry;
        } else {
          for (uint32_t i = rev >> uw; i < (1u << level.width); i += 1u << (k - uw)) out[i] = entry;
        }
        rev = NextReversed(rev, k);
      }
    }
    grow_root(1u << l);
  } catch (const std::bad_alloc&) {
    FreeTables(table);
    return kTablesOutOfMemory;
  }
  return status;
}

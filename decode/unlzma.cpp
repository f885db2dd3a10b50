// Method 14, LZMA (APPNOTE 5.8, and the LZMA stream format as its authors publish it): a 4-byte
// header (the compressor's version, then the size of the properties, 5), the properties (lc, lp and
// pb in one byte as (pb * 5 + lp) * 9 + lc, the dictionary size in four bytes) and the range-coded
// stream. The entry ends at its uncompressed size or at an end marker, whichever comes first: flag
// bit 1 only says whether the stream has a marker after its last byte, which then needs no reading.
//
// The window is the dictionary, cut to the entry's size (no distance can reach further back
// than the start): the decoder writes into it and hands each stretch on through
// FlushWindow, at least every kFlushStep bytes so that progress moves. A distance beyond what
// was decoded, a property out of range or a window the machine cannot give ends the decode
// as damaged data; the bytes before it are written.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "decode/decoders.h"

namespace {

constexpr int kModelBits = 11;
constexpr uint32_t kModelTotal = 1u << kModelBits;
constexpr int kMoveBits = 5;
constexpr uint32_t kTopValue = 1u << 24;
constexpr int kStates = 12;
constexpr int kLiteralStates = 7;  // states below it follow a literal
constexpr int kMaxPosBits = 4;
constexpr int kPosSlotBits = 6;
constexpr int kLenToPosStates = 4;
constexpr uint32_t kEndPosModelIndex = 14;
constexpr uint32_t kFullDistances = 1u << (kEndPosModelIndex >> 1);
constexpr int kAlignBits = 4;
constexpr uint32_t kMatchMinLen = 2;
constexpr uint32_t kMinWindow = 1u << 12;
constexpr uint32_t kFlushStep = 1u << 16;
constexpr uint32_t kPropertiesSize = 5;

using Prob = uint16_t;

// The range decoder. Past the entry's bytes zeros come in; a stream that needs them is
// damaged, which Overrun() tells.
class RangeDecoder {
 public:
  explicit RangeDecoder(DecodeContext& ctx) : ctx_(ctx) {}

  // The first byte is always 0; then 4 bytes of code. False for a stream that cannot start.
  bool Start() {
    if (Byte() != 0) return false;
    for (int i = 0; i < 4; ++i) code_ = code_ << 8 | Byte();
    return code_ != range_;
  }

  uint32_t Bit(Prob& p) {
    const uint32_t bound = (range_ >> kModelBits) * p;
    uint32_t bit;
    if (code_ < bound) {
      range_ = bound;
      p = static_cast<Prob>(p + ((kModelTotal - p) >> kMoveBits));
      bit = 0;
    } else {
      range_ -= bound;
      code_ -= bound;
      p = static_cast<Prob>(p - (p >> kMoveBits));
      bit = 1;
    }
    Normalize();
    return bit;
  }

  uint32_t DirectBits(int n) {
    uint32_t result = 0;
    while (n-- > 0) {
      range_ >>= 1;
      const uint32_t bit = code_ >= range_ ? 1 : 0;
      code_ -= range_ & (0u - bit);
      result = result << 1 | bit;
      Normalize();
    }
    return result;
  }

  // A symbol of `bits` bits, most significant first, on probs[1 .. 2^bits - 1].
  uint32_t Tree(Prob* probs, int bits) {
    uint32_t m = 1;
    for (int i = 0; i < bits; ++i) m = m << 1 | Bit(probs[m]);
    return m - (1u << bits);
  }
  // The same, least significant bit first.
  uint32_t ReverseTree(Prob* probs, int bits) {
    uint32_t m = 1;
    uint32_t symbol = 0;
    for (int i = 0; i < bits; ++i) {
      const uint32_t bit = Bit(probs[m]);
      m = m << 1 | bit;
      symbol |= bit << i;
    }
    return symbol;
  }

  bool Overrun() const { return missing_ > 0; }

 private:
  void Normalize() {
    if (range_ < kTopValue) {
      range_ <<= 8;
      code_ = code_ << 8 | Byte();
    }
  }
  uint32_t Byte() {
    uint16_t c = 0;
    if (!ctx_.NextByte(c)) ++missing_;
    return c;
  }

  DecodeContext& ctx_;
  uint32_t range_ = 0xFFFFFFFF;
  uint32_t code_ = 0;
  int missing_ = 0;
};

struct LengthModel {
  Prob choice;
  Prob choice2;
  Prob low[1 << kMaxPosBits][1 << 3];
  Prob mid[1 << kMaxPosBits][1 << 3];
  Prob high[1 << 8];

  // 0 to 271: the match length less kMatchMinLen.
  uint32_t Decode(RangeDecoder& rc, uint32_t pos_state) {
    if (rc.Bit(choice) == 0) return rc.Tree(low[pos_state], 3);
    if (rc.Bit(choice2) == 0) return 8 + rc.Tree(mid[pos_state], 3);
    return 16 + rc.Tree(high, 8);
  }
};

// Every probability of the model, all starting at one half.
struct Model {
  Prob is_match[kStates][1 << kMaxPosBits];
  Prob is_rep[kStates];
  Prob is_rep_g0[kStates];
  Prob is_rep_g1[kStates];
  Prob is_rep_g2[kStates];
  Prob is_rep0_long[kStates][1 << kMaxPosBits];
  Prob pos_slot[kLenToPosStates][1 << kPosSlotBits];
  Prob pos_special[1 + kFullDistances - kEndPosModelIndex];
  Prob align[1 << kAlignBits];
  LengthModel length;
  LengthModel rep_length;
};

struct Properties {
  uint32_t lc = 0;
  uint32_t lp = 0;
  uint32_t pb = 0;
  uint32_t dictionary = 0;
};

class LzmaDecoder {
 public:
  LzmaDecoder(DecodeContext& ctx, const Properties& props, uint8_t* window, uint32_t size,
              Prob* literals)
      : ctx_(ctx),
        rc_(ctx),
        props_(props),
        window_(window),
        window_size_(size),
        literals_(literals) {
    std::fill_n(reinterpret_cast<Prob*>(&model_), sizeof(model_) / sizeof(Prob),
                static_cast<Prob>(kModelTotal / 2));
    std::fill_n(literals_, size_t{0x300} << (props.lc + props.lp),
                static_cast<Prob>(kModelTotal / 2));
  }

  void Run() {
    if (!rc_.Start()) return;
    const auto want = static_cast<uint64_t>(std::max<int64_t>(ctx_.UncompressedSize, 0));
    const uint32_t pos_mask = (1u << props_.pb) - 1;
    // A stream that ran out of bytes is damaged: zeros would go on decoding to the size.
    while (total_ < want && !rc_.Overrun()) {
      if (at_ - flushed_ >= kFlushStep) Flush();
      const uint32_t pos_state = static_cast<uint32_t>(total_) & pos_mask;
      if (rc_.Bit(model_.is_match[state_][pos_state]) == 0) {
        Literal();
        continue;
      }
      uint32_t len;
      if (rc_.Bit(model_.is_rep[state_]) == 0) {
        len = model_.length.Decode(rc_, pos_state);
        state_ = state_ < kLiteralStates ? 7 : 10;
        const uint32_t distance = Distance(len);
        if (distance == 0xFFFFFFFF) break;  // the end marker
        rep_[3] = rep_[2];
        rep_[2] = rep_[1];
        rep_[1] = rep_[0];
        rep_[0] = distance;
      } else {
        if (total_ == 0) break;
        if (rc_.Bit(model_.is_rep_g0[state_]) == 0) {
          if (rc_.Bit(model_.is_rep0_long[state_][pos_state]) == 0) {
            state_ = state_ < kLiteralStates ? 9 : 11;
            Put(Back(rep_[0]));
            continue;
          }
        } else {
          uint32_t distance;
          if (rc_.Bit(model_.is_rep_g1[state_]) == 0) {
            distance = rep_[1];
          } else {
            if (rc_.Bit(model_.is_rep_g2[state_]) == 0) {
              distance = rep_[2];
            } else {
              distance = rep_[3];
              rep_[3] = rep_[2];
            }
            rep_[2] = rep_[1];
          }
          rep_[1] = rep_[0];
          rep_[0] = distance;
        }
        len = model_.rep_length.Decode(rc_, pos_state);
        state_ = state_ < kLiteralStates ? 8 : 11;
      }
      if (rep_[0] >= total_ || rep_[0] >= window_size_) break;
      Copy(rep_[0], len + kMatchMinLen, want);
    }
    Flush();
    ctx_.FlushOutput();
  }

 private:
  void Literal() {
    const uint32_t prev = total_ == 0 ? 0 : Back(0);
    const uint32_t context =
        ((static_cast<uint32_t>(total_) & ((1u << props_.lp) - 1)) << props_.lc) +
        (prev >> (8 - props_.lc));
    Prob* probs = literals_ + size_t{0x300} * context;
    uint32_t symbol = 1;
    if (state_ >= kLiteralStates && total_ > rep_[0]) {
      // After a match the byte at the last distance guides the first bits, while they agree.
      uint32_t match_byte = Back(rep_[0]);
      while (symbol < 0x100) {
        const uint32_t match_bit = (match_byte >> 7) & 1;
        match_byte <<= 1;
        const uint32_t bit = rc_.Bit(probs[((1 + match_bit) << 8) + symbol]);
        symbol = symbol << 1 | bit;
        if (match_bit != bit) break;
      }
    }
    while (symbol < 0x100) symbol = symbol << 1 | rc_.Bit(probs[symbol]);
    state_ = state_ < 4 ? 0 : state_ < 10 ? state_ - 3 : state_ - 6;
    Put(static_cast<uint8_t>(symbol));
  }

  // The distance less one; 0xFFFFFFFF is the end marker.
  uint32_t Distance(uint32_t len) {
    const uint32_t slot =
        rc_.Tree(model_.pos_slot[std::min<uint32_t>(len, kLenToPosStates - 1)], kPosSlotBits);
    if (slot < 4) return slot;
    const int direct = static_cast<int>(slot >> 1) - 1;
    uint32_t distance = (2 | (slot & 1)) << direct;
    if (slot < kEndPosModelIndex) {
      return distance + rc_.ReverseTree(model_.pos_special + distance - slot, direct);
    }
    distance += rc_.DirectBits(direct - kAlignBits) << kAlignBits;
    return distance + rc_.ReverseTree(model_.align, kAlignBits);
  }

  // The byte `distance` + 1 back.
  uint8_t Back(uint32_t distance) const {
    const uint32_t at = at_ > distance ? at_ - distance - 1 : at_ + window_size_ - distance - 1;
    return window_[at];
  }

  void Put(uint8_t byte) {
    window_[at_++] = byte;
    ++total_;
    if (at_ == window_size_) Wrap();
  }

  void Copy(uint32_t distance, uint32_t len, uint64_t want) {
    len = static_cast<uint32_t>(std::min<uint64_t>(len, want - total_));
    uint32_t from = at_ > distance ? at_ - distance - 1 : at_ + window_size_ - distance - 1;
    if (from + len <= window_size_ && at_ + len <= window_size_) {
      // Byte by byte: the source may overlap what is being written.
      uint8_t* dst = window_ + at_;
      const uint8_t* src = window_ + from;
      for (uint32_t i = 0; i < len; ++i) dst[i] = src[i];
      at_ += len;
      total_ += len;
      if (at_ == window_size_) Wrap();
      return;
    }
    for (uint32_t i = 0; i < len; ++i) {
      Put(window_[from]);
      if (++from == window_size_) from = 0;
    }
  }

  void Wrap() {
    Flush();
    at_ = 0;
    flushed_ = 0;
  }

  void Flush() {
    ctx_.FlushWindow(window_ + flushed_, at_ - flushed_);
    flushed_ = at_;
  }

  DecodeContext& ctx_;
  RangeDecoder rc_;
  Properties props_;
  uint8_t* window_;
  uint32_t window_size_;
  Prob* literals_;
  Model model_{};
  uint32_t state_ = 0;
  uint32_t rep_[4] = {};
  uint32_t at_ = 0;
  uint32_t flushed_ = 0;
  uint64_t total_ = 0;
};

// The zip header and the properties; false when they are not those of an LZMA stream.
bool ReadProperties(DecodeContext& ctx, Properties& props) {
  uint8_t header[4 + kPropertiesSize];
  for (uint8_t& b : header) {
    uint16_t c = 0;
    if (!ctx.NextByte(c)) return false;
    b = static_cast<uint8_t>(c);
  }
  if ((header[2] | header[3] << 8) != kPropertiesSize) return false;
  uint32_t d = header[4];
  if (d >= 9 * 5 * 5) return false;
  props.lc = d % 9;
  d /= 9;
  props.lp = d % 5;
  props.pb = d / 5;
  props.dictionary = static_cast<uint32_t>(header[5] | header[6] << 8 | header[7] << 16) |
                     static_cast<uint32_t>(header[8]) << 24;
  return true;
}

}  // namespace

void Unlzma(DecodeContext& ctx) {
  Properties props;
  if (!ReadProperties(ctx, props)) return;
  const auto size = static_cast<uint32_t>(std::max<uint64_t>(
      std::min<uint64_t>(props.dictionary,
                         static_cast<uint64_t>(std::max<int64_t>(ctx.UncompressedSize, 0))),
      kMinWindow));
  std::unique_ptr<uint8_t[]> window;
  std::unique_ptr<Prob[]> literals;
  try {
    window.reset(new uint8_t[size]);
    literals.reset(new Prob[size_t{0x300} << (props.lc + props.lp)]);
  } catch (const std::bad_alloc&) {
    return;
  }
  auto decoder = std::make_unique<LzmaDecoder>(ctx, props, window.get(), size, literals.get());
  decoder->Run();
}

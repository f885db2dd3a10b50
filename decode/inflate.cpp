// Inflate: the block structure of a deflate stream (RFC 1951 section 3.2.3). The codes of
// compressed blocks are decoded in inflate_codes.cpp.
#include "decode/inflate.h"

#include <algorithm>
#include <cstring>

#include "decode/decoders.h"
#include "decode/inflate_tables.h"

using namespace inflate_tables;

namespace {

// The buffer is allocated once per DecodeContext, at the Deflate64 size whatever the format, and
// later Inflaters on the same context reuse it, so its history region may still hold bytes of
// earlier entries.
uint8_t* WindowBuffer(DecodeContext& ctx) {
  if (!ctx.InflateBuffer) ctx.InflateBuffer.reset(new uint8_t[Inflater::kBufferSize]);
  return ctx.InflateBuffer.get();
}

}  // namespace

// first_pass equals the window, leaving one window of history in front; for deflate, first_pass is
// 32768 and passes_end is 32768 + 3 * 32768 = 131072.
Inflater::Inflater(DecodeContext& context, DeflateFormat deflate_format, InflateLoop loop)
    : ctx(context),
      buffer(WindowBuffer(context)),
      format(deflate_format),
      fast(loop == InflateLoop::Fast),
      window(format == DeflateFormat::Deflate64 ? kDeflate64Window : kDeflateWindow),
      first_pass(window),
      passes_end(first_pass + kPasses * window) {}

void Inflater::HandOn() {
  constexpr uint32_t kBlock = DecodeContext::kBlockSize;
  // This counts from sent up to the window's end, not to pos, rounded down to whole blocks. With
  // 2.5 blocks unsent, two go out and the half block waits in place for the next pass.
  const uint32_t whole = (pass + window - sent) / kBlock * kBlock;
  ctx.FlushWindow(buffer + sent, whole);  // OutputBuffer is empty: nothing is copied
  sent += whole;
  // From now on Reaches accepts any distance up to the window size.
  wrapped = true;
  pass += window;
  // The bytes from the last pass's start up to pos, including any the fast loop wrote past the
  // end, move to the front. For deflate, last is 98304, so pos = 131072 + k becomes 32768 + k.
  if (pass == passes_end) {
    const uint32_t last = pass - window;
    std::memmove(buffer, buffer + last, pos - last);
    pos -= last;
    sent -= last;
    pass = first_pass;
  }
}

void Inflate(DecodeContext& ctx, DeflateFormat format) {
  Inflate(ctx, format, InflateLoop::Fast);
}

void Inflate(DecodeContext& ctx, DeflateFormat format, InflateLoop loop) {
  Inflater z(ctx, format, loop);
  bool last = false;
  while (!last) {
    // Any status but kInflateOk returns here, so the unsent tail is never flushed.
    if (InflateBlock(z, last) != kInflateOk) return;
  }
  // This sends what is left after the last hand-on, which is less than one pass.
  ctx.FlushWindow(z.buffer + z.sent, z.pos - z.sent);
  ctx.FlushOutput();
}

int InflateBlock(Inflater& z, bool& last) {
  // Filler bytes from a previous block already decoded mean the stream is damaged, so no further
  // header is read.
  if (z.Overrun()) return kInflateDataError;
  z.Need(1);
  last = z.Peek(1) != 0;
  z.Drop(1);
  z.Need(2);
  const uint32_t type = z.Peek(2);
  z.Drop(2);
  switch (type) {
    case 0:
      return InflateStored(z);
    case 1:
      return InflateFixed(z);
    case 2:
      return InflateDynamic(z);
    default:
      return kInflateBadBlock;
  }
}

// RFC 1951 section 3.2.4.
int InflateStored(Inflater& z) {
  // Need only adds whole bytes, so count & 7 is the number of unread bits of the byte already
  // begun.
  z.Drop(z.count & 7);
  z.Need(16);
  uint32_t len = z.Peek(16);
  z.Drop(16);
  z.Need(16);
  // NLEN must be the ones' complement of LEN: LEN 0x0005 needs 0xFFFA.
  if (len != (~z.Peek(16) & 0xFFFF)) return kInflateDataError;
  z.Drop(16);
  DecodeContext& ctx = z.ctx;
  while (len > 0) {
    // Whole bytes already in the accumulator come first; then straight from InputBuffer.
    const uint32_t n =
        z.count >= 8 ? 0 : std::min({len, ctx.InputAvailable(), z.WindowEnd() - z.pos});
    // Bytes still in the accumulator, or an empty InputBuffer, are taken one at a time through
    // Need, which may refill.
    if (n == 0) {
      z.Need(8);
      z.Put(static_cast<uint8_t>(z.bits));
      z.Drop(8);
      --len;
      continue;
    }
    std::memcpy(z.buffer + z.pos, ctx.InputNext(), n);
    ctx.TakeInput(n);
    len -= n;
    z.pos += n;
    if (z.pos == z.WindowEnd()) z.HandOn();
  }
  return kInflateOk;
}

namespace {

// RFC 1951 section 3.2.6. The codes are the same in every fixed block: built once.
struct FixedCodes {
  explicit FixedCodes(const Inflater& z) {
    uint8_t lengths[kFixedLiteralLengthCodes];
    // The fixed literal/length lengths are: 0..143 take 8 bits, 144..255 take 9, 256..279 take 7
    // and 280..287 take 8.
    std::fill(lengths, lengths + 144, uint8_t{8});
    std::fill(lengths + 144, lengths + 256, uint8_t{9});
    std::fill(lengths + 256, lengths + 280, uint8_t{7});
    std::fill(lengths + 280, lengths + 288, uint8_t{8});
    BuildCodeTable(lengths, kFixedLiteralLengthCodes, z.LiteralLengthAlphabet(), lit);
    // Deflate's 30 codes of 5 bits leave two codes unused: incomplete, and accepted.
    std::fill(lengths, lengths + z.DistanceCodes(), uint8_t{5});
    BuildCodeTable(lengths, z.DistanceCodes(), z.DistanceAlphabet(), dist);
  }
  CodeTable lit;
  CodeTable dist;
};

const FixedCodes& FixedCodesOf(const Inflater& z) {
  if (z.format == DeflateFormat::Deflate64) {
    // There is one function-local static per format, built on first use. Only z's format affects
    // the tables.
    static const FixedCodes deflate64(z);
    return deflate64;
  }
  static const FixedCodes deflate(z);
  return deflate;
}

}  // namespace

int InflateFixed(Inflater& z) {
  const FixedCodes& codes = FixedCodesOf(z);
  return InflateCodes(z, codes.lit, codes.dist) == kInflateOk ? kInflateOk : kInflateDataError;
}

// RFC 1951 section 3.2.7.
int InflateDynamic(Inflater& z) {
  z.Need(5);
  // The counts are HLIT, HDIST + 1 and HCLEN + 4, read in that order.
  const unsigned nl = kFirstLengthSymbol + z.Peek(5);
  z.Drop(5);
  z.Need(5);
  const unsigned nd = 1 + z.Peek(5);
  z.Drop(5);
  z.Need(4);
  const unsigned nb = 4 + z.Peek(4);
  z.Drop(4);
  if (nl > kMaxLiteralLengthCodes || nd > z.DistanceCodes()) return kInflateDataError;

  // Zero-filled, so code-length symbols past the first nb in kCodeLengthOrder stay unused.
  uint8_t lengths[kMaxLiteralLengthCodes + kDeflate64DistanceCodes] = {};
  for (unsigned i = 0; i < nb; ++i) {
    z.Need(3);
    lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(z.Peek(3));
    z.Drop(3);
  }
  // lit_table is borrowed for the code-length code; it is overwritten at the literal/length build
  // below.
  CodeTable& cl = z.lit_table;  // first the code-length code's
  int status = BuildCodeTable(lengths, kCodeLengthCodes, CodeAlphabet::kCodeLength, cl);
  if (status != kTablesComplete) return status;

  // The code lengths of both trees, in one run: a repeat may cross from one to the other.
  const unsigned total = nl + nd;
  unsigned i = 0;
  uint8_t previous = 0;
  while (i < total) {
    z.Need(cl.bits);
    const uint32_t e = cl.entries[z.Peek(cl.bits)];
    if ((e & kCodeInvalid) != 0) return kInflateDataError;
    z.Drop(CodeConsumed(e));
    const unsigned j = CodeValue(e);
    if (j < 16) {
      previous = static_cast<uint8_t>(j);
      lengths[i++] = previous;
      continue;
    }
    uint8_t repeated = 0;
    unsigned r;
    // Symbol 16 repeats previous 3..6 times, 17 gives 3..10 zeros and 18 gives 11..138 zeros.
    // After 17 or 18, previous is 0, so a following 16 repeats zeros.
    if (j == 16) {
      z.Need(2);
      r = 3 + z.Peek(2);
      z.Drop(2);
      repeated = previous;
    } else if (j == 17) {
      z.Need(3);
      r = 3 + z.Peek(3);
      z.Drop(3);
    } else {
      z.Need(7);
      r = 11 + z.Peek(7);
      z.Drop(7);
    }
    // With total 290, i = 288 and r = 3, the repeat would overrun and is rejected.
    if (i + r > total) return kInflateDataError;
    std::fill(lengths + i, lengths + i + r, repeated);
    i += r;
    previous = repeated;
  }

  status = BuildCodeTable(lengths, nl, z.LiteralLengthAlphabet(), z.lit_table);
  if (status != kTablesComplete) return status;
  // The distance lengths start right after the nl literal/length lengths of the same run.
  status = BuildCodeTable(lengths + nl, nd, z.DistanceAlphabet(), z.dist_table);
  if (status != kTablesComplete) return status;

  return InflateCodes(z, z.lit_table, z.dist_table) == kInflateOk ? kInflateOk : kInflateDataError;
}

// The archive's own DEFLATE decoder against zlib's: any bytes as a raw stream
// and an expected size. Both must take or refuse the same streams, and what
// they take must be the same bytes; the decoder never writes past its buffer.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "platform/Archive.h"

namespace {

// zlib's verdict, as the archive needs it: the stream ends, and gives exactly size bytes.
bool ZlibInflate(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) orvfuzz::Fail("inflateInit2");
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = uInt(inSize);
  z.next_out = out.data();
  const size_t size = out.size() - 1;
  z.avail_out = uInt(size);
  int r = inflate(&z, Z_FINISH);
  // A stream that fills the buffer exactly may need one more call to see its end.
  if (r == Z_BUF_ERROR && z.avail_out == 0) {
    z.avail_out = 1;  // the spare byte
    r = inflate(&z, Z_FINISH);
    if (z.avail_out == 0) r = Z_DATA_ERROR;  // more bytes than expected
  }
  const bool ok = r == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first three bytes are the size the entry declares (at most 1 MB).
  const size_t expected = (size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16) & 0xFFFFF;
  const uint8_t* in = data + 3;
  const size_t inSize = size - 3;
  // A copy of exactly the stream's bytes, so reading past it is caught.
  std::vector<uint8_t> stream(in, in + inSize);
  // zlib refuses a missing output buffer even for no bytes: one spare byte.
  std::vector<uint8_t> ours(expected), theirs(expected + 1);
  size_t lastTold = 0;
  const bool a = orv::InflateRaw(stream.data(), stream.size(), ours.data(), ours.size(), [&](size_t n) {
    if (n < lastTold || n > expected) orvfuzz::Fail("progress went back or past the end");
    lastTold = n;
  });
  const bool b = ZlibInflate(stream.data(), stream.size(), theirs);
  if (a != b)
    orvfuzz::Fail(std::string("verdicts differ: ours ") + (a ? "took" : "refused") + ", zlib " +
                  (b ? "took" : "refused") + " (" + std::to_string(expected) + " bytes)");
  if (a && expected != 0 && std::memcmp(ours.data(), theirs.data(), expected) != 0)
    orvfuzz::Fail("taken streams give other bytes");
  if (a && lastTold != expected) orvfuzz::Fail("a taken stream was not told whole");
  orvfuzz::MarkOutcome(a ? "taken" : "refused");
  return 0;
}

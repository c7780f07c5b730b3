/*
 * Walks the chunks of a wave file held in memory and returns the reason for the first rule it
 * breaks, or an empty string. ReadWaveFile fills the buffer and passes it to the same check, so a
 * failed read and a malformed file reach the caller alike. Sample values are not examined.
 */
#include "platform/WaveCheck.h"

#include <cstring>

#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::string CheckWaveFile(const uint8_t* data, size_t size) {
  if (size > kMaxWaveBytes) return ReasonTooLarge(kMaxWaveBytes);
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Tr("RIFF/WAVE 形式ではありません");
  bool haveFormat = false, haveData = false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t* chunk = data + at;
    // Held in 64 bits so that a declared length of 0xFFFFFFFF cannot wrap the sum below and pass
    // the bounds test.
    const uint64_t length = U32(chunk + 4);
    if (at + 8 + length > size) return TrF("チャンクがファイルの外まで続いています (位置 %s)", at);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields below reach up to chunk + 23, which is the 8-byte header plus these 16 bytes.
      if (length < 16) return Tr("形式チャンクが短すぎます");
      const uint16_t tag = U16(chunk + 8), channels = U16(chunk + 10), bits = U16(chunk + 22);
      const uint32_t rate = U32(chunk + 12);
      if (tag != 1 && tag != 3 && tag != 0xFFFE) return TrF("対応していない符号化方式です (%s)", tag);
      if (channels < 1 || channels > 8) return TrF("チャンネル数が不正です (%s)", channels);
      if (rate < 1000 || rate > 384000) return TrF("サンプリング周波数が不正です (%s)", rate);
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return TrF("量子化ビット数が不正です (%s)", bits);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Tr("形式チャンクより前にデータがあります");
      haveData = true;
    }
    // A length of 5 advances 14 bytes; if the last pad byte is absent, the loop simply ends.
    at += 8 + length + (length & 1);  // chunks are padded to an even length
  }
  if (!haveFormat) return Tr("形式チャンクがありません");
  if (!haveData) return Tr("データチャンクがありません");
  return "";
}

std::string ReadWaveFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  if (std::string why = ReadWholeFile(path, out, kMaxWaveBytes); !why.empty()) return why;
  return CheckWaveFile(out.data(), out.size());
}

}  // namespace orv

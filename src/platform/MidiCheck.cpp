#include "platform/MidiCheck.h"

#include "platform/Language.h"

namespace orv {

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

std::string Hex2(int v) {
  const char* d = "0123456789ABCDEF";
  return std::string("0x") + d[(v >> 4) & 15] + d[v & 15];
}

enum class TVlq { Ok, PastEnd, TooLong };

// Reads a variable-length quantity of at most four bytes at pos.
TVlq ReadVlq(const uint8_t* data, size_t end, size_t& pos, uint32_t& value) {
  value = 0;
  for (int n = 0; n < 4; ++n) {
    if (pos >= end) return TVlq::PastEnd;
    uint8_t b = data[pos++];
    value = value << 7 | (b & 0x7F);
    if ((b & 0x80) == 0) return TVlq::Ok;
  }
  return TVlq::TooLong;
}

// The reason for a quantity that failed to read; past the end, the event it belongs to is cut off.
std::string VlqFault(TVlq r, const char* cutOff) {
  return r == TVlq::TooLong ? Tr("可変長の数が 4 バイトを超えています") : Tr(cutOff);
}

// The length a meta event of this type must have, or -1 for any. The
// synthesiser refuses these events with another length, and a piece it
// refuses hangs the mixer as surely as a broken one.
int MetaLength(int type) {
  switch (type) {
    case 0x2F: return 0;  // End of Track
    case 0x51: return 3;  // Set Tempo
    case 0x54: return 5;  // SMPTE Offset
    case 0x58: return 4;  // Time Signature
    case 0x59: return 2;  // Key Signature
    default: return -1;
  }
}

// The events of one track chunk, data[begin, end): "" when they run to End of Track.
std::string CheckTrack(const uint8_t* data, size_t begin, size_t end) {
  size_t pos = begin;
  // Running status: set by a channel message, cancelled by sysex and meta
  // events as the format says (the synthesiser would read a data byte after a
  // meta event as another meta event).
  int status = 0;
  while (pos < end) {
    const size_t at = pos;
    auto fail = [&](const std::string& what) { return TrF("%s (位置 %s)", what, at); };
    uint32_t delta = 0;
    if (TVlq r = ReadVlq(data, end, pos, delta); r != TVlq::Ok)
      return fail(VlqFault(r, TrMark("可変長の数がトラックの外にはみ出しています")));
    if (pos >= end) return fail(Tr("イベントがトラックの外にはみ出しています"));
    int b = data[pos];
    if (b >= 0x80) {
      ++pos;
    } else if (status == 0) {
      return fail(Tr("ランニングステータスの前にステータスがありません"));
    } else {
      b = status;
    }
    if (b < 0xF0) {
      status = b;
      const int bytes = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
      if (end - pos < size_t(bytes)) return fail(Tr("イベントがトラックの外にはみ出しています"));
      for (int i = 0; i < bytes; ++i)
        if (data[pos + size_t(i)] >= 0x80) return fail(TrF("データバイト %s が不正です", Hex2(data[pos + size_t(i)])));
      pos += size_t(bytes);
    } else if (b == 0xF0) {
      status = 0;
      const char* cutOff = TrMark("システムエクスクルーシブがトラックの外にはみ出しています");
      uint32_t len = 0;
      if (TVlq r = ReadVlq(data, end, pos, len); r != TVlq::Ok) return fail(VlqFault(r, cutOff));
      if (len > end - pos) return fail(Tr(cutOff));
      pos += len;
    } else if (b == 0xFF) {
      status = 0;
      const char* cutOff = TrMark("メタイベントがトラックの外にはみ出しています");
      if (pos >= end) return fail(Tr(cutOff));
      const int type = data[pos++];
      uint32_t len = 0;
      if (TVlq r = ReadVlq(data, end, pos, len); r != TVlq::Ok) return fail(VlqFault(r, cutOff));
      if (len > end - pos) return fail(Tr(cutOff));
      const int want = MetaLength(type);
      if (want >= 0 && len != uint32_t(want))
        return fail(TrF("メタイベント %s の長さ %s は %s のはずです", Hex2(type), len, want));
      pos += len;
      if (type == 0x2F) return "";
    } else {
      // 0xF7 (an escape) is legal in a file, but the synthesiser refuses it.
      return fail(b == 0xF7 ? Tr("エスケープ (0xF7) は再生できません")
                            : TrF("ステータス %s はファイルに書けません", Hex2(b)));
    }
  }
  return Tr("終わり (End of Track) がありません");
}

}  // namespace

std::string CheckMidiFile(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 14) return Tr("ファイルが短すぎます");
  if (Be32(data) != 0x4D546864) return Tr("MThd ヘッダがありません");  // "MThd"
  // The synthesiser takes a header of exactly six bytes and ticks per quarter
  // note, not the longer headers and frame timing the format also allows.
  const uint32_t headerLen = Be32(data + 4);
  if (headerLen != 6) return TrF("ヘッダの長さ %s は 6 のはずです", headerLen);
  const int format = Be16(data + 8), tracks = Be16(data + 10), division = Be16(data + 12);
  if (format > 2) return TrF("形式 %s は扱えません", format);
  if (tracks < 1) return Tr("トラックがありません");
  if (division & 0x8000) return Tr("SMPTE の時間単位は扱えません");
  if (division == 0) return Tr("時間の単位が 0 です");

  int found = 0, chunk = 0;
  size_t pos = 8 + size_t(headerLen);
  while (pos < size) {
    ++chunk;
    const std::string which = TrF("チャンク %s (位置 %s) ", chunk, pos);
    if (size - pos < 8) return which + Tr("の見出しが途中で切れています");
    for (int i = 0; i < 4; ++i)
      if (data[pos + size_t(i)] < 0x20 || data[pos + size_t(i)] > 0x7E) return which + Tr("の名前が文字ではありません");
    const uint32_t len = Be32(data + pos + 4);
    if (len > size - pos - 8) return which + TrF("の長さ %s がファイルを越えています", len);
    if (Be32(data + pos) == 0x4D54726B) {  // "MTrk"
      ++found;
      std::string why = CheckTrack(data, pos + 8, pos + 8 + len);
      if (!why.empty()) return TrF("トラック %s: %s", found, why);
    }
    pos += 8 + size_t(len);
  }
  if (found < tracks) return TrF("トラックが %s 個しかありません (%s 個のはず)", found, tracks);
  return "";
}

}  // namespace orv

// The music component's check of a MIDI file before the synthesiser sees it.
#include "platform/MidiCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in the order given. An empty part adds nothing, so Track({}) below still yields
// a valid track holding kEnd alone.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Highest byte first, the order in which MIDI files store chunk lengths: 4000 (0x0FA0) becomes 00
// 00 0F A0.
Bytes Be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// Takes exactly four characters of id, without the terminating zero, and declares the body's real
// size, so a chunk built here always has a true length.
Bytes Chunk(const char* id, const Bytes& body) { return Cat({Bytes(id, id + 4), Be32(uint32_t(body.size())), body}); }
// Writes the length it is told, whatever the body holds, for chunks that lie about their size.
// With 7 declared over kNote and kEnd (7 + 4 bytes) the chunk ends right after the note, and the
// End of Track falls outside it.
Bytes Chunk(const char* id, uint32_t declaredLength, const Bytes& body) {
  return Cat({Bytes(id, id + 4), Be32(declaredLength), body});
}

// Three 16-bit fields, high byte first, 14 bytes with the chunk head. The format's high byte is
// fixed at zero, so format must stay within 0 to 255. A division whose top bit is set, such as
// 0xE728, means SMPTE time instead of ticks per quarter note.
Bytes Header(int format, int tracks, int division = 96) {
  return Chunk("MThd",
               {0, uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)});
}

// Delta time 0, then the meta event 0x2F (End of Track) with length 0.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
// A note on and off, the off by running status.
const Bytes kNote = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00};
// Adds the End of Track itself, so callers pass only the events before it. Cases that need a track
// without one, or with a broken one, build it with Chunk("MTrk", ...) instead.
Bytes Track(const Bytes& events) { return Chunk("MTrk", Cat({events, kEnd})); }

// Repeatable noise: the same n and seed give the same bytes on every run, so a failing seed can be
// tried again.
Bytes Junk(size_t n, uint32_t seed) {
  Bytes b(n);
  for (uint8_t& v : b) {
    // Unsigned arithmetic wraps at 32 bits by definition. The byte is taken from bits 16 to 23
    // because the low bits of such a generator repeat after a short period.
    seed = seed * 1103515245u + 12345u;
    v = uint8_t(seed >> 16);
  }
  return b;
}

// An empty string means the file is accepted, anything else is the reason for refusing it. For an
// empty vector data() may be null, so the check has to cope with that at size 0.
std::string Check(const Bytes& b) { return CheckMidiFile(b.data(), b.size()); }

// Legal but unusual input that a strict check could wrongly refuse. The delta 8F FF FF 7F has the
// four bytes a delta may have at most and stands for 0x1FFFFFF ticks. Surplus tracks are accepted,
// while the next test expects missing ones to be refused.
TEST(MidiCheck, WellFormedFilesPass) {
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"one track, format 0", Cat({Header(0, 1), Track(kNote)})},
      {"two tracks, format 1", Cat({Header(1, 2), Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}), Track(kNote)})},
      {"format 2", Cat({Header(2, 1), Track({})})},
      {"an unknown chunk between the tracks", Cat({Header(1, 2), Track({}), Chunk("XFIH", {1, 2, 3}), Track(kNote)})},
      {"a sysex", Cat({Header(0, 1), Track({0x00, 0xF0, 0x03, 0x43, 0x12, 0xF7})})},
      {"timing meta events of their lengths",
       Cat({Header(0, 1), Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x54, 0x05, 0,    0, 0, 0, 0,
                                 0x00, 0xFF, 0x58, 0x04, 4,    2,    24,   8,    0x00, 0xFF, 0x59, 0x02, 0, 0})})},
      {"text meta events of any length",
       Cat({Header(0, 1), Track({0x00, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0x03, 0x02, 'a', 'b', 0x00, 0xFF, 0x7F, 0x00})})},
      {"program change and channel pressure take one data byte",
       Cat({Header(0, 1), Track({0x00, 0xC5, 0x38, 0x00, 0xD5, 0x10, 0x00, 0xE5, 0x00, 0x40})})},
      {"a delta of four bytes", Cat({Header(0, 1), Track({0x8F, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40})})},
      {"bytes after End of Track inside the chunk", Cat({Header(0, 1), Chunk("MTrk", Cat({kEnd, {0x00, 0x90}}))})},
      {"more tracks than declared", Cat({Header(1, 1), Track(kNote), Track({})})},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.file), "") << c.what;
}

// Each case breaks one rule and must be refused for that rule, not merely refused. Tracks are
// numbered from 1 in the reasons, and チャンク 2 is the junk behind a header and one track, so the
// header is not counted.
TEST(MidiCheck, DamagedFilesAreRefusedWithTheirFault) {
  const Bytes good = Cat({Header(0, 1), Track(kNote)});
  Bytes nonAscii = Cat({Header(1, 2), Track({}), Chunk("MTrk", {})});
  // The header chunk takes 14 bytes (8 of head, 6 of body) and the empty track 12 (8 of head, 4 of
  // kEnd), so index 26 is the M of the second MTrk.
  nonAscii[14 + 12] = 0x00;  // the second track's id
  const struct {
    const char* what;
    Bytes file;
    const char* reason;  // a word the reason must contain
  } cases[] = {
      {"nothing", {}, "短すぎ"},
      {"the bare header id", {'M', 'T', 'h', 'd'}, "短すぎ"},
      {"random bytes", Junk(4096, 1), "MThd"},
      {"a wave file", Cat({Bytes{'R', 'I', 'F', 'F'}, Junk(60, 2)}), "MThd"},
      {"header length 5", Cat({Chunk("MThd", {0, 0, 0, 1, 0}), Bytes{96}, Track(kNote)}), "ヘッダの長さ 5"},
      {"header length 8", Cat({Chunk("MThd", {0, 0, 0, 1, 0, 96, 7, 7}), Track(kNote)}), "ヘッダの長さ 8"},
      {"header longer than the file", Cat({Chunk("MThd", 4000, {0, 0, 0, 1, 0, 96})}), "ヘッダの長さ"},
      {"SMPTE time division", Cat({Header(0, 1, 0xE728), Track(kNote)}), "SMPTE"},
      {"format 3", Cat({Header(3, 1), Track(kNote)}), "形式 3"},
      {"no tracks declared", Cat({Header(1, 0), Track(kNote)}), "トラックがありません"},
      {"time division 0", Cat({Header(0, 1, 0), Track(kNote)}), "時間の単位"},
      {"a declared track missing", Cat({Header(1, 2), Track(kNote)}), "1 個しか"},
      {"no track at all", Header(0, 1), "0 個しか"},
      {"a chunk longer than the file", Cat({Header(0, 1), Chunk("MTrk", 100, Cat({kNote, kEnd}))}), "ファイルを越え"},
      {"a chunk id that is no text", nonAscii, "名前"},
      {"a chunk head cut short", Cat({good, Bytes{'M', 'T', 'r'}}), "途中で切れ"},
      {"valid header over junk tracks", Cat({Header(1, 1), Chunk("MTrk", Junk(300, 3))}), "トラック 1"},
      {"valid header over junk after the track", Cat({good, Junk(300, 4)}), "チャンク 2"},
      {"no End of Track", Cat({Header(0, 1), Chunk("MTrk", kNote)}), "End of Track"},
      {"End of Track beyond the chunk", Cat({Header(0, 1), Chunk("MTrk", 7, Cat({kNote, kEnd}))}), "End of Track"},
      {"End of Track cut in half", Cat({Header(0, 1), Chunk("MTrk", {0x00, 0xFF, 0x2F})}), "メタイベント"},
      {"running status with no status", Cat({Header(0, 1), Track({0x00, 0x3C, 0x40})}), "ランニングステータス"},
      {"running status after a meta event",
       Cat({Header(0, 1), Track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x01, 'a', 0x10, 0x3C, 0x00})}),
       "ランニングステータス"},
      {"running status after a sysex",
       Cat({Header(0, 1), Track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x10, 0x3C, 0x00})}),
       "ランニングステータス"},
      {"a data byte with the top bit", Cat({Header(0, 1), Track({0x00, 0x90, 0x3C, 0xC0})}), "データバイト 0xC0"},
      {"a note cut by the chunk end", Cat({Header(0, 1), Chunk("MTrk", {0x00, 0x90, 0x3C})}), "はみ出し"},
      {"a delta of five bytes", Cat({Header(0, 1), Track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40})}),
       "4 バイト"},
      {"a delta cut by the chunk end", Cat({Header(0, 1), Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x81})}), "可変長"},
      {"a sysex longer than its track", Cat({Header(0, 1), Track({0x00, 0xF0, 0x7F, 0x01})}),
       "システムエクスクルーシブ"},
      {"a meta event longer than its track", Cat({Header(0, 1), Track({0x00, 0xFF, 0x01, 0x40, 'a'})}), "メタイベント"},
      {"a real-time status in a file", Cat({Header(0, 1), Track({0x00, 0xF8})}), "0xF8"},
      {"an escape event", Cat({Header(0, 1), Track({0x00, 0xF7, 0x01, 0xF7})}), "0xF7"},
      {"End of Track with a length", Cat({Header(0, 1), Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x01, 0x00})}),
       "0x2F の長さ 1"},
      {"Set Tempo of two bytes", Cat({Header(0, 1), Track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})}), "0x51 の長さ 2"},
      {"SMPTE Offset of four bytes", Cat({Header(0, 1), Track({0x00, 0xFF, 0x54, 0x04, 0, 0, 0, 0})}), "0x54 の長さ 4"},
      {"Time Signature of three bytes", Cat({Header(0, 1), Track({0x00, 0xFF, 0x58, 0x03, 4, 2, 24})}),
       "0x58 の長さ 3"},
      {"Key Signature of three bytes", Cat({Header(0, 1), Track({0x00, 0xFF, 0x59, 0x03, 0, 0, 0})}), "0x59 の長さ 3"},
      {"the damage in the second track", Cat({Header(1, 2), Track(kNote), Chunk("MTrk", kNote)}), "トラック 2"},
  };
  for (const auto& c : cases) {
    std::string why = Check(c.file);
    // An accepted file gives an empty reason, in which no expected word is found, so this also
    // fails when damage goes unnoticed.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": \"" << why << "\"";
  }
  // Lengths run from 371 bytes (seed 10) to 2184 (seed 59). Which fault is met first depends on
  // the noise, so any reason will do.
  for (uint32_t seed = 10; seed < 60; ++seed) EXPECT_NE(Check(Junk(1 + seed * 37, seed)), "") << "seed " << seed;
}

// The game's own pieces pass, and every shortened copy of one is refused.
TEST(MidiCheck, GeneratedPiecesPassAndTheirTruncationsDoNot) {
  for (const char* name : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) {
    Bytes b;
    // An unreadable piece ends the test here; with no bytes the truncation loop below would run
    // zero times and prove nothing.
    ASSERT_TRUE(ReadFileBytes(std::string(ORV_GAME_DIR) + "/wav/" + name + ".mid", b)) << name;
    EXPECT_EQ(Check(b), "") << name;
    // The step grows with n: every length from 0 to 64 is tried, then 66, 68 and so on, by about
    // 1/64 of the length each time. This is dense around the header and keeps the number of checks
    // small for a long piece. The full size is never reached, as that one must pass.
    for (size_t n = 0; n < b.size(); n += 1 + n / 64)
      ASSERT_NE(CheckMidiFile(b.data(), n), "") << name << " cut to " << n << " bytes";
  }
}

TEST(MidiCheck, ReportNamesThePieceAndTheFault) {
  EXPECT_EQ(DamagedPieceReport("Bgm1", "MThd ヘッダがありません"),
            "Bgm1.mid は壊れているため再生しません（MThd ヘッダがありません）");
}

}  // namespace
}  // namespace orv

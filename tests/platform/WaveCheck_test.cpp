/*
 * Checks that CheckWaveFile returns an empty string for a good wave and a reason for a damaged
 * one, and that the sound component passes such a reason on. Wave builds a small valid file in
 * memory, and the damaged cases are mostly copies of it with one header field changed through
 * Put32, so a refusal comes from that change. The fuzz findings and the game's own waves are read
 * from disk with ReadAll and go to the same check. The last test writes a bad wave to a temporary
 * folder and loads it through THeadless.
 */
#include "platform/WaveCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/Headless.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Stores v low byte first, as RIFF headers need: 0xFFFFFFF0 becomes F0 FF FF FF. The four bytes
// from at on must already exist, since nothing grows b.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A 16-bit mono PCM wave of n samples.
Bytes Wave(uint32_t samples) {
  Bytes b = {'R', 'I', 'F',  'F',  0, 0, 0,    0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
             1,   0,   0x44, 0xAC, 0, 0, 0x88, 0x58, 1,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
  // Offset 40 holds the data length. For 100 samples it is 200, the whole file is 244 bytes, and
  // the RIFF length at offset 4 is 236. That length is set last because it depends on the final
  // size.
  Put32(b, 40, samples * 2);
  b.resize(b.size() + samples * 2, 0);
  Put32(b, 4, uint32_t(b.size() - 8));
  return b;
}

TEST(WaveCheck, OurWavesPassAndDamagedOnesAreRefused) {
  for (const auto& e : std::filesystem::directory_iterator(std::string(ORV_GAME_DIR) + "/wav")) {
    if (e.path().extension() != ".wav") continue;
    const Bytes b = ReadAll(e.path());
    EXPECT_EQ(CheckWaveFile(b.data(), b.size()), "") << e.path();
  }
  const Bytes good = Wave(100);
  // An ASSERT, since the refusals below prove nothing unless the unchanged wave passes.
  ASSERT_EQ(CheckWaveFile(good.data(), good.size()), "");
  auto changed = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Put32(b, at, v);
    return b;
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"truncated sample data", Bytes(good.begin(), good.end() - 10)},
      {"data length of 4 GiB", changed(40, 0xFFFFFFF0u)},
      {"a VOC file",
       [] {
         Bytes b(69, 0);
         const char head[] = "Creative Voice File\x1a";
         // Copies 20 bytes, the text and its 0x1A, without the literal's closing zero.
         std::copy(head, head + 20, b.begin());
         return b;
       }()},
      {"no format chunk",
       [&] {
         Bytes b = good;
         b[12] = 'x';
         return b;
       }()},
      {"compressed samples",
       [&] {
         Bytes b = good;
         // Byte 20 is the low byte of the format tag, where 1 means plain PCM.
         b[20] = 2;
         return b;
       }()},
      {"no channels",
       [&] {
         Bytes b = good;
         b[22] = 0;
         return b;
       }()},
      {"too large to be a wave of ours", Wave(uint32_t(kMaxWaveBytes / 2))},
  };
  for (const auto& [name, b] : cases) EXPECT_NE(CheckWaveFile(b.data(), b.size()), "") << name;
}

TEST(WaveCheck, TheFuzzFindingsAreRefusedWithTheirReason) {
  const std::string dir = std::string(ORV_SOURCE_DIR) + "/fuzz/findings/Wave_fuzz/";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no findings folder";
  int seen = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const Bytes b = ReadAll(e.path());
    EXPECT_NE(CheckWaveFile(b.data(), b.size()), "") << e.path();
    ++seen;
  }
  // A missing folder skips the test, but an empty one fails here.
  EXPECT_GT(seen, 0);
}

TEST(WaveCheck, TheSoundComponentReportsTheFault) {
  const std::string dir = (std::filesystem::temp_directory_path() / "orv-wavecheck/").string();
  std::filesystem::create_directories(dir + "wav");
  Bytes bad = Wave(10);
  Put32(bad, 40, 0xFFFFFFF0u);
  std::ofstream(dir + "wav/bad.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
  THeadless h(dir);
  // The name uses a backslash although the file was written with a slash, so the load also depends
  // on the separator being translated.
  const std::string report = h.LoadWave(3, "wav\\bad.wav");
  EXPECT_NE(report.find("bad.wav"), std::string::npos) << report;
  EXPECT_NE(report.find("("), std::string::npos) << "the report says what is wrong: " << report;
  EXPECT_FALSE(h.HasWave(3));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv

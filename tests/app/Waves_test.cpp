// The generated sound effects as a player hears them: each starts from
// silence and fades out to nothing, carries no offset, never reaches full
// scale (the guns leave room for two shots at once), and the loudness of each
// follows its role, measured here with a K-weighted meter of our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/ORVmain.h"
#include "platform/Files.h"

namespace orv {
namespace {

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

struct TWave {
  int Rate = 0;
  std::vector<double> S;  // the first channel, full scale 1
};

// The first channel of a 16-bit PCM wave file.
bool LoadWave(const std::string& path, TWave& w) {
  std::vector<uint8_t> b;
  if (!ReadFileBytes(path, b) || b.size() < 44) return false;
  auto u16 = [&](size_t i) { return uint16_t(b[i] | b[i + 1] << 8); };
  auto u32 = [&](size_t i) { return uint32_t(u16(i)) | uint32_t(u16(i + 2)) << 16; };
  int channels = 0, bits = 0;
  for (size_t i = 12; i + 8 <= b.size();) {
    const std::string id(b.begin() + long(i), b.begin() + long(i) + 4);
    const size_t len = u32(i + 4);
    if (id == "fmt " && i + 24 <= b.size()) {
      channels = u16(i + 10);
      w.Rate = int(u32(i + 12));
      bits = u16(i + 22);
    } else if (id == "data" && bits == 16 && channels > 0) {
      const size_t frame = 2 * size_t(channels);
      for (size_t k = i + 8; k + frame <= std::min(b.size(), i + 8 + len); k += frame)
        w.S.push_back(int16_t(u16(k)) / 32768.0);
    }
    i += 8 + len + (len & 1);
  }
  return w.Rate > 0 && !w.S.empty();
}

// The two stages of the K-weighting (a +4 dB shelf above about 1.7 kHz and a
// high-pass at 38 Hz), derived for the wave's rate by the bilinear transform.
struct TSection {
  double B0, B1, B2, A1, A2, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double Run(double x) {
    const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
    return y;
  }
};

// Loudness of the loudest 100 ms (LUFS, momentary).
double Loudness(const TWave& w) {
  const double pi = 3.14159265358979323846;
  double k = std::tan(pi * 1681.97 / w.Rate), q = 0.70718;
  const double vh = std::pow(10.0, 4.0 / 20), vb = std::pow(vh, 0.49967);
  double a0 = 1 + k / q + k * k;
  TSection shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(pi * 38.135 / w.Rate), q = 0.50033;
  a0 = 1 + k / q + k * k;
  TSection high{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  std::vector<double> sum{0};
  for (double x : w.S) {
    const double y = high.Run(shelf.Run(x));
    sum.push_back(sum.back() + y * y);
  }
  const size_t win = size_t(w.Rate / 10);
  double best = 0;
  for (size_t i = 0; i < w.S.size(); ++i) best = std::max(best, sum[std::min(w.S.size(), i + win)] - sum[i]);
  return -0.691 + 10 * std::log10(best / double(win));
}

double Peak(const TWave& w) {
  double p = 0;
  for (double x : w.S) p = std::max(p, std::fabs(x));
  return p;
}

// Every wave the game loads, by file name without folder and extension.
std::map<std::string, TWave> GameWaves() {
  std::map<std::string, TWave> waves;
  for (int slot = 0; slot < 40; ++slot) {
    const char* file = TForm1::WaveFile(slot);
    if (!file) continue;
    std::string name = file;
    name = name.substr(name.find_last_of('\\') + 1);
    name = name.substr(0, name.size() - 4);
    EXPECT_TRUE(LoadWave(ResolvePath(kGame, file), waves[name])) << file;
  }
  return waves;
}

TEST(GeneratedWaves, StartFromSilenceAndFadeOut) {
  for (const auto& [name, w] : GameWaves()) {
    ASSERT_FALSE(w.S.empty()) << name;
    EXPECT_EQ(w.S.front(), 0.0) << name << " starts with a step";
    // The last 10 ms lie 60 dB under the peak: the sound has died away.
    const size_t n = std::min(w.S.size(), size_t(w.Rate / 100));
    double tail = 0;
    for (size_t i = w.S.size() - n; i < w.S.size(); ++i) tail += w.S[i] * w.S[i];
    tail = std::sqrt(tail / double(n));
    EXPECT_LT(tail, Peak(w) * 1e-3) << name << " is cut off " << 20 * std::log10(tail / Peak(w)) << " dB down";
  }
}

TEST(GeneratedWaves, NoOffsetAndNoClipping) {
  for (const auto& [name, w] : GameWaves()) {
    double mean = 0;
    for (double x : w.S) mean += x;
    mean /= double(w.S.size());
    EXPECT_LT(std::fabs(mean), 0.001) << name << " has an offset";
    EXPECT_LT(Peak(w), 32767 / 32768.0) << name << " clips";
    // Two gun slots can start the same shot in one frame: their sum must fit.
    if (name.rfind("wav_gun", 0) == 0) {
      EXPECT_LT(2 * Peak(w), 1.0) << name << " clips when two guns fire together";
    }
  }
}

TEST(GeneratedWaves, LoudnessFollowsTheRoleOfEachSound) {
  std::map<std::string, double> lufs;
  for (const auto& [name, w] : GameWaves()) lufs[name] = Loudness(w);
  ASSERT_TRUE(lufs.count("wav_bomb") && lufs.count("wav_crush"));
  const double bomb = lufs["wav_bomb"], crash = lufs["wav_crush"];
  // The bomb and the crash are the loudest sounds of all, level with each other.
  EXPECT_NEAR(bomb, crash, 1.5);
  for (const auto& [name, l] : lufs) {
    if (name == "wav_bomb" || name == "wav_crush") continue;
    EXPECT_LT(l, std::min(bomb, crash)) << name << " is louder than an explosion";
  }
  // How far under the louder explosion each role sits, in dB.
  struct TRole {
    std::vector<const char*> Names;
    double Least, Most;
  };
  const double top = std::max(bomb, crash);
  const TRole roles[] = {
      {{"wav_cannon75", "wav_cannon200"}, 1, 3.5},
      {{"wav_gun77", "wav_gun127", "wav_gun200", "wav_gun300", "wav_gun400"}, 3.5, 6.5},
      {{"wav_roll", "wav_rocket", "wav_nodamage"}, 5.5, 8.5},
      {{"wav_cursor", "wav_select", "wav_cancel"}, 4, 12},
  };
  for (const TRole& r : roles)
    for (const char* name : r.Names) {
      ASSERT_TRUE(lufs.count(name)) << name;
      EXPECT_GE(top - lufs[name], r.Least) << name << " at " << lufs[name] << " LUFS, explosions at " << top;
      EXPECT_LE(top - lufs[name], r.Most) << name << " at " << lufs[name] << " LUFS, explosions at " << top;
    }
  // The whistle of a falling bomb stays under the bomb it announces.
  EXPECT_LT(lufs["wav_bombfall"], bomb - 1);
}

}  // namespace
}  // namespace orv

// The generated sound effects as a player hears them: each starts from
// silence and fades out to nothing, carries no offset, keeps 1 dB under full
// scale, and the loudness of each follows its role, measured here with a
// K-weighted meter of our own; the guns crack, and the two hit sounds fit the
// hits that play them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Loudness.h"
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

// Loudness of the loudest 400 ms (LUFS, momentary).
double Loudness(const TWave& w) {
  const std::vector<float> s(w.S.begin(), w.S.end());
  return meter::Largest(meter::WeightedPower({&s}, w.Rate), w.Rate, 0.4);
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
    // The mixer has room for several sounds at once; each wave itself stays
    // 1 dB under full scale.
    EXPECT_LE(Peak(w), 0.891) << name << " is too close to full scale";
  }
}

// Each wave as the game plays it at the default volume (SeVol 2: -2 dB) for
// the player's own sound (the same on both sides: 3 dB over one channel),
// loudest 400 ms: explosions and crashes loudest, then the cannons, then the
// single gun shots, the whistle, rocket, roll, hits, landing and engine, and
// the menu softest.
TEST(GeneratedWaves, LoudnessFollowsTheRoleOfEachSound) {
  std::map<std::string, double> heard;
  for (const auto& [name, w] : GameWaves()) heard[name] = Loudness(w) - 2 + 10 * std::log10(2.0);
  struct TRole {
    int Tier;  // loudest first; every sound of a tier is under every one of the tiers before
    std::vector<const char*> Names;
    double Least, Most;  // LUFS in the game
  };
  const TRole roles[] = {
      {0, {"wav_bomb", "wav_crush"}, -17, -15},
      {1, {"wav_cannon75", "wav_cannon200"}, -19, -17},
      {2, {"wav_gun77", "wav_gun127", "wav_gun200", "wav_gun300", "wav_gun400"}, -23.5, -20.5},
      {2, {"wav_bombfall", "wav_rocket", "wav_roll", "wav_nodamage", "wav_gshot", "wav_landing"}, -23, -20.5},
      {2, {"wav_engine"}, -23, -21},
      {3, {"wav_cursor", "wav_select", "wav_cancel"}, -27, -25},
  };
  std::map<int, std::pair<double, double>> tiers;  // softest, loudest
  for (const TRole& r : roles)
    for (const char* name : r.Names) {
      ASSERT_TRUE(heard.count(name)) << name;
      EXPECT_GE(heard[name], r.Least) << name;
      EXPECT_LE(heard[name], r.Most) << name;
      auto [it, fresh] = tiers.try_emplace(r.Tier, heard[name], heard[name]);
      it->second = {std::min(it->second.first, heard[name]), std::max(it->second.second, heard[name])};
    }
  for (auto it = std::next(tiers.begin()); it != tiers.end(); ++it)
    EXPECT_LT(it->second.second, std::prev(it)->second.first) << "tier " << it->first << " reaches the tier above";
  // The heavier gun is the louder.
  EXPECT_LT(heard["wav_gun77"], heard["wav_gun127"]);
  EXPECT_LT(heard["wav_gun300"], heard["wav_gun400"]);
}

// Energy of the wave in a band of frequencies, by a plain DFT over bins.
struct TSpectrum {
  std::vector<double> Power;  // per bin
  double BinHz = 0;
  explicit TSpectrum(const TWave& w) {
    const size_t n = w.S.size();
    BinHz = double(w.Rate) / double(n);
    Power.resize(n / 2);
    const double pi = 3.14159265358979323846;
    for (size_t k = 0; k < Power.size(); ++k) {
      double re = 0, im = 0;
      const double step = 2 * pi * double(k) / double(n);
      double c = 1, sn = 0;
      const double cs = std::cos(step), ss = std::sin(step);
      for (double x : w.S) {
        re += x * c, im -= x * sn;
        const double c2 = c * cs - sn * ss;
        sn = sn * cs + c * ss, c = c2;
      }
      Power[k] = re * re + im * im;
    }
  }
  double Share(double fromHz, double toHz) const {
    double in = 0, all = 0;
    for (size_t k = 1; k < Power.size(); ++k) {
      all += Power[k];
      if (k * BinHz >= fromHz && k * BinHz < toHz) in += Power[k];
    }
    return in / all;
  }
  // The largest share held within any band `hz` wide: a pitched line.
  double Line(double hz) const {
    const size_t w = std::max<size_t>(1, size_t(hz / BinHz));
    double all = 0, run = 0, best = 0;
    for (size_t k = 1; k < Power.size(); ++k) all += Power[k];
    for (size_t k = 1; k < Power.size(); ++k) {
      run += Power[k] - (k > w ? Power[k - w] : 0);
      best = std::max(best, run);
    }
    return best / all;
  }
};

// Energy of 5 ms windows: the loudest one against the one 20 ms later.
double DropAfter20Ms(const TWave& w) {
  const size_t win = size_t(w.Rate / 200), later = size_t(w.Rate / 50);
  std::vector<double> e;
  double run = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    run += w.S[i] * w.S[i] - (i >= win ? w.S[i - win] * w.S[i - win] : 0);
    e.push_back(run);
  }
  const size_t peak = size_t(std::max_element(e.begin(), e.end()) - e.begin());
  if (peak + later >= e.size()) return -100;
  return 10 * std::log10(std::max(e[peak + later], 1e-15) / e[peak]);
}

// A gun shot cracks: bright, no ringing tone, and over within 20 ms.
TEST(GeneratedWaves, GunsCrack) {
  auto waves = GameWaves();
  for (const char* name : {"wav_gun77", "wav_gun127", "wav_gun200", "wav_gun300", "wav_gun400"}) {
    const TWave& w = waves[name];
    ASSERT_FALSE(w.S.empty()) << name;
    const TSpectrum sp(w);
    EXPECT_GT(sp.Share(1000, 1e9), 0.25) << name << ": too little above 1 kHz";
    EXPECT_LT(sp.Line(20), 0.10) << name << ": a pitched line";
    EXPECT_LT(DropAfter20Ms(w), -12) << name << ": still loud 20 ms after its peak";
  }
}

// Slot 16 sounds when a hit does damage, 18 when it glances off: a short
// hard impact, and a ricochet's long bright whine.
TEST(GeneratedWaves, HitSoundsFitTheirHits) {
  auto waves = GameWaves();
  auto shareAfter = [](const TWave& w, double seconds) {
    double all = 0, late = 0;
    for (size_t i = 0; i < w.S.size(); ++i) {
      all += w.S[i] * w.S[i];
      if (double(i) / w.Rate >= seconds) late += w.S[i] * w.S[i];
    }
    return late / all;
  };
  const TWave& impact = waves["wav_nodamage"];
  const TWave& ricochet = waves["wav_gshot"];
  ASSERT_FALSE(impact.S.empty());
  ASSERT_FALSE(ricochet.S.empty());
  EXPECT_LT(shareAfter(impact, 0.1), 0.1) << "the damaging hit rings on";
  EXPECT_GT(shareAfter(ricochet, 0.1), 0.2) << "the ricochet has no whine";
  EXPECT_GT(TSpectrum(ricochet).Share(2000, 1e9), 0.6) << "the ricochet is not bright";
}

// The sounds that hold a channel longest are short enough to leave room:
// explosions and crashes about 1.2 s, the falling bomb's whistle 1 s.
TEST(GeneratedWaves, LongSoundsLeaveTheChannelsSoon) {
  auto waves = GameWaves();
  const std::pair<const char*, double> longest[] = {{"wav_bomb", 1.25}, {"wav_crush", 1.25}, {"wav_bombfall", 1.05}};
  for (auto [name, seconds] : longest) {
    ASSERT_FALSE(waves[name].S.empty()) << name;
    EXPECT_LE(double(waves[name].S.size()) / waves[name].Rate, seconds) << name;
  }
}

}  // namespace
}  // namespace orv

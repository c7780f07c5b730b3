// The music as the game mixes it: each generated piece rendered for one pass
// by the game's synthesiser at the game's level, measured with a BS.1770
// meter. The music sits under the effects (about -24 LUFS), never near full
// scale, and its sections differ audibly between quiet and loud.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Loudness.h"
#include "platform/Files.h"
#include "platform/synth/MusicSynth.h"

namespace orv {
namespace {

constexpr int kRate = 44100;
const std::string kGame = std::string(ORV_GAME_DIR) + "/";

struct TPiece {
  std::vector<uint8_t> Bytes;
  int Ppq = 480;
  double Tempo = 120;  // beats a minute
  int Bars = 0;        // of 4/4, from the end of the longest track
};

uint32_t Be(const std::vector<uint8_t>& b, size_t i, int n) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k) v = v << 8 | b[i + size_t(k)];
  return v;
}

uint32_t Var(const std::vector<uint8_t>& b, size_t& i) {
  uint32_t v = 0;
  while (i < b.size()) {
    const uint8_t c = b[i++];
    v = v << 7 | (c & 0x7F);
    if (!(c & 0x80)) break;
  }
  return v;
}

// Walks the note-ons of a type-1 file (the generator writes no running
// status); calls visit(tick, channel, index of the velocity byte).
template <class F>
void Walk(TPiece& p, F visit) {
  std::vector<uint8_t>& b = p.Bytes;
  p.Ppq = int(Be(b, 12, 2));
  size_t i = 14;
  int longest = 0;
  while (i + 8 <= b.size()) {
    const size_t len = Be(b, i + 4, 4), end = i + 8 + len;
    size_t k = i + 8;
    int tick = 0;
    while (k < end) {
      tick += int(Var(b, k));
      const uint8_t st = b[k++];
      if (st == 0xFF) {
        const uint8_t type = b[k++];
        const uint32_t n = Var(b, k);
        if (type == 0x51) p.Tempo = 60e6 / Be(b, k, 3);
        k += n;
      } else if ((st & 0xF0) == 0xC0 || (st & 0xF0) == 0xD0) {
        k += 1;
      } else {
        if ((st & 0xF0) == 0x90) visit(tick, st & 0x0F, k + 1);
        k += 2;
      }
    }
    longest = std::max(longest, tick);
    i = end;
  }
  p.Bars = longest / (4 * p.Ppq);
}

TPiece Load(const std::string& name) {
  TPiece p;
  EXPECT_TRUE(ReadFileBytes(kGame + "wav/" + name + ".mid", p.Bytes)) << name;
  Walk(p, [](int, int, size_t) {});
  return p;
}

// Silences the notes of the channels for which keep() is false.
TPiece Only(TPiece p, bool (*keep)(int channel)) {
  Walk(p, [&](int, int ch, size_t vel) {
    if (!keep(ch)) p.Bytes[vel] = 0;
  });
  return p;
}

double BarSeconds(const TPiece& p) { return 4 * 60.0 / p.Tempo; }

struct TRender {
  std::vector<float> L, R;
  std::vector<double> Power;
  size_t At(double seconds) const { return std::min(Power.size(), size_t(seconds * kRate)); }
};

// One pass of the piece, as the game's mixer receives it.
TRender Render(const TPiece& p) {
  TRender r;
  TMusicSynth synth(kRate);
  if (!synth.WaitReady()) return r;
  synth.Play(p.Bytes);
  const size_t frames = size_t(p.Bars * BarSeconds(p) * kRate);
  r.L.resize(frames);
  r.R.resize(frames);
  for (size_t at = 0; at < frames; at += 1024) {
    const int n = int(std::min<size_t>(1024, frames - at));
    synth.Render(r.L.data() + at, r.R.data() + at, n);
  }
  r.Power = meter::WeightedPower({&r.L, &r.R}, kRate);
  return r;
}

class MusicLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The player's own soundfonts are not the ones the music is balanced for.
    unsetenv("SDL_SOUNDFONTS");
    if (!FileExists(TMusicSynth::DefaultSoundFont())) GTEST_SKIP() << "no " << TMusicSynth::DefaultSoundFont();
  }
};

TEST_F(MusicLevels, EachPieceSitsUnderTheEffectsAndShortOfFullScale) {
  for (const char* name : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) {
    const TPiece p = Load(name);
    ASSERT_GT(p.Bars, 8) << name;
    const TRender r = Render(p);
    ASSERT_FALSE(r.Power.empty()) << name;
    float peak = 0;
    for (size_t i = 0; i < r.L.size(); ++i) peak = std::max({peak, std::fabs(r.L[i]), std::fabs(r.R[i])});
    const double integrated = meter::Integrated(r.Power, kRate);
    EXPECT_LE(20 * std::log10(peak), -3.0) << name << " peaks too high";
    EXPECT_NEAR(integrated, -24.0, 2.0) << name;
    // Quiet and loud sections (8 bars each) differ by 4 to 6 LU.
    double quiet = 0, loud = -100;
    std::string sections;
    for (int bar = 0; bar + 8 <= p.Bars; bar += 8) {
      const double l = meter::Integrated(r.Power, kRate, r.At(bar * BarSeconds(p)), r.At((bar + 8) * BarSeconds(p)));
      quiet = std::min(quiet, l);
      loud = std::max(loud, l);
      sections += " " + std::to_string(std::lround(l * 10) / 10.0).substr(0, 5);
    }
    EXPECT_GE(loud - quiet, 4.0) << name << ": sections" << sections;
    EXPECT_LE(loud - quiet, 6.0) << name << ": sections" << sections;
    std::printf("%s: integrated %.1f LUFS, peak %.1f dBFS, sections%s LUFS\n", name, integrated,
                20 * std::log10(peak), sections.c_str());
  }
}

// In the battle piece's fifth section the horns carry the tune alone; they
// stand out over the ostinato, the brass and the drums under them.
TEST_F(MusicLevels, TheBattleDrivesFifthSectionTuneStandsOut) {
  const TPiece p = Load("Bgm1");
  const TRender tune = Render(Only(p, [](int ch) { return ch == 0 || ch == 5; }));
  const TRender rest = Render(Only(p, [](int ch) { return ch != 5 && ch != 0; }));
  ASSERT_FALSE(tune.Power.empty());
  const size_t from = tune.At(32 * BarSeconds(p)), to = tune.At(40 * BarSeconds(p));
  const double lift = meter::Integrated(tune.Power, kRate, from, to) - meter::Integrated(rest.Power, kRate, from, to);
  EXPECT_GE(lift, 3.0) << "the tune is only " << lift << " LU over the accompaniment";
  std::printf("Bgm1 fifth section: tune %+.1f LU over the accompaniment\n", lift);
}

}  // namespace
}  // namespace orv

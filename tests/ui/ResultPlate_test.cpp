// The result screen over a bright sky: every line reads against what is
// behind it, and the battle's message lines keep clear of the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

// Runs the result screen on a real back buffer while the form logs its texts into Drawn, then
// judges that log against the pixels. The fixture sets up a finished battle in which both sides
// have surface losses, so the longest layout appears. Box measures a logged text again and Behind
// reads the colour around its letters, so both need the log and the buffer of the same draw. The
// tests therefore refill the buffer and empty the log before each pass.
constexpr int kMission = 904;

double Channel(uint32_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Relative luminance of a pixel (0x00RRGGBB), as the contrast ratio defines it.
double Luminance(uint32_t p) {
  return 0.2126 * Channel((p >> 16) & 0xFF) + 0.7152 * Channel((p >> 8) & 0xFF) + 0.0722 * Channel(p & 0xFF);
}
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The order of the arguments does not matter. The 0.05 keeps black from dividing by zero: white
  // on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct ResultPlateTest : ::testing::Test {
  TTestGame g;
  TForm1& F = g.F;
  std::vector<TForm1::TDrawnText> Drawn;
  void SetUp() override {
    F.MissionNo = kMission;
    F.MissionData[kMission] = TMissionData{};
    F.MissionData[kMission].Reward = 1200;
    F.Act[0].Camp = 1;
    F.Act[0].MaxHP = 200;
    F.Act[0].HP = 150;
    F.BattleOver = 1;
    F.GameState = gsBattle;
    F.FrameCount = 0;  // the prompt shows
    F.Outcome = 1;
    F.Camp[1].FightersCommitted = 4;
    F.Camp[1].FightersPresent = 3;
    F.Camp[1].SurfaceCommitted = 3;  // both breakdown lines show
    F.Camp[2].SurfaceCommitted = 12;
    F.Camp[2].BombersCommitted = 9;
    F.DrawnTexts = &Drawn;
  }
  // Drawn is declared after g and so destroyed before it; clearing the pointer keeps the form from
  // holding a dead vector.
  void TearDown() override { F.DrawnTexts = nullptr; }

  // The cell a drawn text covers, as the canvas measures it.
  TRect Box(const TForm1::TDrawnText& t) {
    TCanvas c(F.BackBuffer);
    c.Font = LanguageFont(t.Font);
    return {t.X, t.Y, t.X + c.TextWidth(t.Text), t.Y + c.TextHeight(t.Text)};
  }
  // The colour most of a text's cell shows besides its own letters and their black effect.
  uint32_t Behind(const TForm1::TDrawnText& t) {
    const TRect b = Box(t);
    const uint32_t ink = ColorToPixel(t.Font.Color);
    std::map<uint32_t, int> seen;
    for (int y = std::max(b.Top, 0); y < std::min(b.Bottom, 480); ++y)
      for (int x = std::max(b.Left, 0); x < std::min(b.Right, 640); ++x) {
        const uint32_t p = F.BackBuffer.Pixel(x, y) & 0xFFFFFF;
        // Black is skipped as the letters' effect, so a cell with nothing but ink and black yields
        // 0, which is black as well.
        if (p != ink && p != 0) ++seen[p];
      }
    uint32_t most = 0;
    int count = -1;
    for (const auto& [p, n] : seen)
      if (n > count) {
        most = p;
        count = n;
      }
    return most;
  }
};

bool Overlap(const TRect& a, const TRect& b) {
  // Edges are half-open: a box ending at y 100 and one starting at y 100 do not overlap.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST_F(ResultPlateTest, EveryLineReadsAtFourAndAHalfToOneOverBrightSkies) {
  struct Sky {
    const char* Name;
    uint32_t Pixel;
  };
  const Sky skies[] = {
      {"white cloud", 0xFFFFFF}, {"pale sky", 0xC8E1FF}, {"hazy yellow", 0xFFFAD2},
      {"noon blue", 0x78B4FA},   {"pale green", 0xD0F0C0},
  };
  for (int16_t flags : {int16_t(0), int16_t(ExerciseCamps)}) {
    F.MissionData[kMission].MissionFlags = flags;
    for (const Sky& s : skies) {
      F.BackBuffer.Fill(s.Pixel);
      Drawn.clear();
      F.DrawResultScreen();
      // Without a minimum count, a screen that drew nothing would pass the loop below. A mission
      // has 19 lines with both breakdowns, an exercise 7.
      ASSERT_GE(Drawn.size(), flags ? 7u : 19u) << s.Name;
      for (const auto& t : Drawn) {
        const double ratio = Contrast(ColorToPixel(t.Font.Color), Behind(t));
        EXPECT_GE(ratio, 4.5) << s.Name << ": " << t.Text << " at (" << t.X << ", " << t.Y << ")";
      }
    }
  }
}

TEST_F(ResultPlateTest, MessageLinesKeepClearOfTheTables) {
  for (int16_t flags : {int16_t(0), int16_t(ExerciseCamps)}) {
    F.MissionData[kMission].MissionFlags = flags;
    for (TMessage& m : F.Combat.Messages) {
      m.Text = "敵戦闘機が離脱しました。味方の爆撃隊は目標上空に到達しつつあります";
      m.Color = 0xFFFFFF;
      m.PostedAt = 0;
      m.Blink = false;
    }
    F.BackBuffer.Fill(0xFFFFFF);
    Drawn.clear();
    F.DrawResultScreen();
    // A copy, because DrawMessages logs into the same vector.
    const std::vector<TForm1::TDrawnText> table = Drawn;
    Drawn.clear();
    F.DrawMessages();
    ASSERT_FALSE(Drawn.empty()) << flags << ": the message lines still show where there is room";
    for (const auto& m : Drawn) {
      EXPECT_TRUE(m.Y + Box(m).Height() <= 480) << m.Y;
      for (const auto& t : table)
        EXPECT_FALSE(Overlap(Box(m), Box(t))) << flags << ": a message at y " << m.Y << " over " << t.Text;
    }
  }
}

TEST_F(ResultPlateTest, MessageLinesKeepTheirPlacesOnceTheScreenHasGone) {
  F.Combat.Messages[1].Text = "敵機撃墜";
  F.Combat.Messages[1].Color = 0xFFFFFF;
  F.DrawResultScreen();
  F.BattleOver = 0;
  F.DrawMessages();
  ASSERT_EQ(Drawn.size() > 0, true);
  // The result screen's own lines are still in the log, so the message is looked for at its end.
  EXPECT_EQ(Drawn.back().Text, "敵機撃墜");
  EXPECT_EQ(Drawn.back().Y, 395);
}

}  // namespace
}  // namespace orv

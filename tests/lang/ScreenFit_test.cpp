// Every English text drawn in its font stays inside the screen and its box
// and clear of the texts beside it: the menu pages with each row's help
// lines, every pack, briefing header and aircraft's data, the result screens,
// and every message a battle can post.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Replay.h"
#include "platform/Language.h"
#include "ui/KeysPage.h"
#include "ui/MenuFixture.h"

namespace orv {
namespace {

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

struct TBox {
  int X0, Y0, X1, Y1;
  std::string Text;
};

// The drawn texts of one frame's overlays, as boxes of their drawn size.
std::vector<TBox> Boxes(TForm1& f, const std::vector<TForm1::TDrawnText>& texts) {
  std::vector<TBox> out;
  TCanvas c(f.BackBuffer);
  for (const auto& t : texts) {
    c.Font = LanguageFont(t.Font);
    const int w = c.TextWidth(t.Text), h = c.TextHeight(t.Text);
    if (t.Text.find_first_not_of(" 　") == std::string::npos) continue;  // blank lines
    out.push_back({t.X, t.Y, t.X + w, t.Y + h, t.Text});
  }
  return out;
}

// Inside the screen, and no two texts of a frame on top of each other.
std::string Faults(const std::vector<TBox>& boxes, const std::string& where) {
  std::string faults;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TBox& a = boxes[i];
    if (a.X0 < 0 || a.Y0 < 0 || a.X1 > 640 || a.Y1 > 480)
      faults += "\n  " + where + ": \"" + a.Text + "\" leaves the screen (to x " + std::to_string(a.X1) + ")";
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TBox& b = boxes[j];
      // Cells of stacked lines touch by a pixel or two; the words must not.
      const int dx = std::min(a.X1, b.X1) - std::max(a.X0, b.X0), dy = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
      if (dx > 2 && dy > 4)
        faults += "\n  " + where + ": \"" + a.Text + "\" runs into \"" + b.Text + "\"";
    }
  }
  return faults;
}

struct TEnglishMenu : ::testing::Test {
  TLanguageScope English{"en", kGame + "locale/"};
  test::TMenuGame m{kGame};
  TForm1& F = m.F;
  std::vector<TForm1::TDrawnText> Drawn;

  void SetUp() override {
    ASSERT_EQ(English.Error, "");
    F.Language = "en";
  }
  std::vector<TBox> Overlay() {
    Drawn.clear();
    F.DrawnTexts = &Drawn;
    F.DrawMenuState();
    F.DrawMenuOverlays();
    F.DrawnTexts = nullptr;
    return Boxes(F, Drawn);
  }
};

TEST_F(TEnglishMenu, PagesAndTheHelpLinesOfEveryRowFit) {
  struct TPage {
    int32_t Page, ListPage;
    const char* Name;
  } pages[] = {{mpMain, 0, "main menu"},    {mpGameMode, 0, "game mode"}, {mpOptions, 0, "options"},
               {mpTutorials, 0, "tutorials"}, {mpPacks, 0, "pack 1"},     {mpPacks, 1, "pack 2"},
               {mpPacks, 2, "pack 3"},      {mpUserMissions, 0, "user missions"}, {mpExit, 0, "exit"},
               {mpReplays, 0, "replays"}, {mpKeys, 0, "controls"},         {mpDemo, 0, "demonstration"}};
  std::string faults;
  for (const TPage& p : pages) {
    F.ListPage = p.ListPage;
    m.Open(p.Page);
    const int rows = std::max(1, F.Menu.Count);
    for (int r = 0; r < rows; ++r) {
      m.Row(r);
      m.Frame();
      const std::vector<TBox> boxes = Overlay();
      EXPECT_FALSE(boxes.empty()) << p.Name;
      faults += Faults(boxes, std::string(p.Name) + " row " + std::to_string(r));
    }
  }
  EXPECT_EQ(faults, "");
}

// The campaign's pages, with a pilot whose numbers are long, a campaign
// still locked and every mission flown.
TEST_F(TEnglishMenu, CampaignPagesFit) {
  F.PilotsLoaded = true;
  TPilot& p = F.Pilots.Pilots[0];
  p.Used = true;
  p.Name = "Hayabusa";
  p.Credits = 1234567;
  p.Flown = 999;
  for (int32_t k = 900; k <= 914; ++k) p.Missions[k] = TPilotMission{3, 0, -12345};
  F.PilotSlot = 0;
  std::string faults;
  for (int32_t page : {mpPilots, mpCampaigns, mpCampaignMissions, mpSingleMissions}) {
    for (int32_t campaign = 0; campaign < 3; ++campaign) {
      F.CampaignNo = campaign;
      F.ListPage = campaign;
      m.Open(page);
      for (int r = 0; r < std::max(1, F.Menu.Count); ++r) {
        m.Row(r);
        m.Frame();
        const std::vector<TBox> boxes = Overlay();
        EXPECT_FALSE(boxes.empty()) << page;
        faults += Faults(boxes, "page " + std::to_string(page) + " row " + std::to_string(r));
      }
    }
  }
  EXPECT_EQ(faults, "");
}

TEST_F(TEnglishMenu, EveryBriefingHeaderFitsTheScreen) {
  std::string faults;
  std::vector<int32_t> missions = {0, 1, 2, 3, 4, 5, 6};
  for (int32_t k = 900; k <= 914; ++k)
    if (!F.MissionData[size_t(k)].Title.empty()) missions.push_back(k);
  for (int32_t k : missions) {
    F.ChosenMission = k;
    m.Open(mpBriefing);
    const std::vector<TBox> boxes = Overlay();
    EXPECT_GE(boxes.size(), 3u) << k;  // title, conditions, text
    for (const TBox& b : boxes)
      if (b.X1 > 640 - 8)
        faults += "\n  mission " + std::to_string(k) + ": \"" + b.Text + "\" ends at x " + std::to_string(b.X1);
  }
  EXPECT_EQ(faults, "");
}

TEST_F(TEnglishMenu, EveryAircraftsDataStaysInItsFrame) {
  // The frame behind the data lines: 165 x 70 at (220, 185).
  std::string faults;
  for (int32_t cat = 0; cat < 14; ++cat) {
    for (int32_t idx = 0; idx < F.CatalogueCount(cat); ++idx) {
      F.PickCat = cat;
      F.PickIdx = idx;
      F.SavedPickCat = cat;
      F.SavedPickIdx = idx;
      m.Open(mpPlaneData);
      F.PickCat = cat;
      F.PickIdx = idx;
      m.Frame();
      const std::vector<TBox> boxes = Overlay();
      EXPECT_FALSE(boxes.empty());
      for (const TBox& b : boxes)
        if (b.Y0 >= 185 && b.Y0 < 255 && b.X1 > 220 + 165)
          faults += "\n  \"" + b.Text + "\" ends at x " + std::to_string(b.X1);
    }
  }
  EXPECT_EQ(faults, "");
}

// The result screen with every line drawn, numbers as long as a battle makes them.
TEST_F(TEnglishMenu, ResultScreensFitWithLongNumbers) {
  std::string faults;
  for (int32_t mission : {999, 900}) {
    for (int32_t outcome : {1, -1}) {
      F.MissionNo = mission;
      F.Outcome = outcome;
      F.SoloKills = 120;
      F.SharedKills = 120;
      F.Combat.SurfaceDamage = 99999;
      F.Combat.FriendlyDamage = 99999;
      for (int c = 1; c <= 2; ++c) {
        F.Camp[size_t(c)].FightersCommitted = 120;
        F.Camp[size_t(c)].SurfaceCommitted = 255;
        F.Camp[size_t(c)].VehiclesCommitted = 120;
        F.Camp[size_t(c)].ShipsCommitted = 120;
      }
      F.Act[0].MaxHP = 100;
      F.Act[0].HP = -150;
      F.FrameCount = 0;  // the prompt shown
      Drawn.clear();
      F.DrawnTexts = &Drawn;
      F.DrawResultScreen();
      F.DrawnTexts = nullptr;
      EXPECT_GE(Drawn.size(), 6u);
      std::vector<TBox> boxes = Boxes(F, Drawn);
      // The battle's status box stays in the top right corner beside the title.
      boxes.push_back({527, 56, 635, 116, "(the status box)"});
      faults += Faults(boxes, "result of mission " + std::to_string(mission));
    }
  }
  EXPECT_EQ(faults, "");
}

// Every message of the battle in the message line's font, from its x 15, with
// the longer of the built-in camp names.
TEST(EnglishMessages, EveryMessageOfTheBattleFitsTheScreen) {
  TLanguageScope english("en", kGame + "locale/");
  ASSERT_EQ(english.Error, "");
  TDDDDSurface s(640, 480);
  TCanvas c(s);
  TFont f;
  f.Size = 11;
  f.Bold = true;
  c.Font = LanguageFont(f);
  // The sentences the battle makes, taken from the catalogue's template.
  std::ifstream pot(std::string(ORV_SOURCE_DIR) + "/po/orvanta.pot");
  std::string line, where, faults;
  int checked = 0;
  while (std::getline(pot, line)) {
    if (line.rfind("#:", 0) == 0) where = line;
    if (line.rfind("msgid \"", 0) != 0 || line == "msgid \"\"") continue;
    const std::string id = line.substr(7, line.size() - 8);
    if (where.find("src/battle/") == std::string::npos && where.find("UniqueEvent") == std::string::npos) continue;
    std::string text = TrF(id, Tr("敵軍"), 100, 100);
    ++checked;
    if (15 + c.TextWidth(text) > 640 - 15) faults += "\n  \"" + text + "\": " + std::to_string(c.TextWidth(text));
  }
  EXPECT_GT(checked, 20);
  EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace orv

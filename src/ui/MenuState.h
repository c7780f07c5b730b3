// Records of the menu page machine, the briefing page and the result screen.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// Page numbers of the menu.
enum TMenuPage : int32_t {
  mpMain = 0,
  mpGameMode = 1,
  mpOptions = 2,
  mpExit = 4,
  mpUserMissions = 7,
  mpTutorials = 8,
  mpDemo = 9,
  mpPacks = 10,
  mpGuide = 11,
  mpPlaneData = 12,
  mpPlaneChoice = 20,
  mpBriefing = 50,
  // The pilot's record and the campaign.
  mpPilots = 30,
  mpCampaigns = 31,
  mpCampaignMissions = 32,
  mpSingleMissions = 33,
};

// How a page is drawn.
enum TMenuLayout : uint8_t {
  mlList = 0,
  mlExit = 1,
  mlPlane = 2,
  mlGuide = 3,
  mlText = 4,
  mlUserList = 5,
  mlPilotList = 8,  // the pilot choice: a text list with longer rows (6 and 7 are the replay list's and the controls page's)
};

struct TMenuI {
  int32_t Page = 0;
  int32_t TitleId = 0;
  int32_t Cursor = 0;
  int32_t Count = 0;
  uint8_t Layout = 0;
  // Item id of each row (0..9); entries 10..15 hold the x of the value strip of rows 0..5.
  std::array<int32_t, 20> Items{};
  uint8_t Drawn = 0;  // 0: the page is redrawn after its handler has run
  std::array<std::string, 17> Lines;
  std::array<std::string, 7> Footer;  // 0..3 help lines, 4..6 hints
  int32_t TextX = 220, TextY = 120, TextStep = 30;
  // Where the fields of a list line separated by tabs start, from TextX (the replay list's columns).
  std::array<int32_t, 4> TabX{};
  uint8_t TextPage = 0;
};

// Edges of one menu frame: directions -1/0/+1 once per change, buttons 1 once per press.
struct TMenuInput {
  int32_t X = 0, Y = 0;
  std::array<int32_t, 5> B{};  // confirm, cancel, category, placement, skill
};

constexpr int kBriefLines = 100;

struct TBrief {
  int32_t LineCount = 0;
  int32_t Scroll = 0;                               // first shown line minus 1
  std::array<std::string, kBriefLines> BriefLines;  // UTF-8; line 0 is the section header
  std::string Section;                              // CP932 bytes being split
};

// Splits a CP932 section into briefing lines ("#" starts a line, at most 61
// bytes a line, never splitting a double-byte character). Lines beyond the
// record's 100 are dropped. Returns the number of lines produced.
int32_t SplitBriefSection(const std::string& section, std::array<std::string, kBriefLines>& lines);
// The same for a language written with spaces: a UTF-8 section, whose text
// before the first "#" is line 0, each "#" starting a paragraph, wrapped at
// spaces so that no line is wider than width as measured (a word wider than
// a line is cut between characters). Returns the number of lines produced.
int32_t WrapBriefSection(const std::string& section, int32_t width,
                         const std::function<int32_t(const std::string&)>& measure,
                         std::array<std::string, kBriefLines>& lines);

// What the result screen shows, recomputed every frame from the battle's counters.
struct TResultCamp {
  int32_t AircraftCommitted = 0, AircraftBack = 0;
  int32_t SurfaceCommitted = 0, SurfaceLeft = 0;
  int32_t VehiclesDestroyed = 0, ShipsSunk = 0;
};

struct TResultValues {
  bool Exercise = false;
  std::string Title;  // UTF-8
  int32_t DamageRate = 0;
  int32_t BaseReward = 0, KillBonus = 0, GroundBonus = 0, LossPenalty = 0, FriendlyFirePenalty = 0, Total = 0;
  std::array<TResultCamp, 2> Camps;  // camp 1 (own side), camp 2 (enemy side)
};

}  // namespace orv

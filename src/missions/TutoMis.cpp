// The seven training missions (numbers 0..6).
#include "app/ORVmain.h"
#include "missions/MissionPlan.h"
#include "platform/Language.h"

namespace orv {

namespace {

using namespace plan;
using A = TActFactorM;
using C = TcampFactorM;
using E = TCampEscFactorM;
using K = TPlaceKind;

// Used by the lessons whose rows name every aircraft type themselves, such as the three P51D of
// TUTO2. None of those plans has a Chosen row.
constexpr int16_t kTraining = Training;
// Goes with the plans that open with a Chosen row, here kTuto1 and kTuto7, so the flag and the row
// change together. The or is stored in sixteen bits; a flag above them would be lost here.
constexpr int16_t kTrainingPick = Training | PlaneSelectable;

// ---- TUTO1 (0): basic flying and landing ----
constexpr TPlacement kTuto1Rows[] = {
    Chosen(1, 1, 3, 1, 6, {A::Nobomb, A::InitOnBase, A::GoDestined}),
    Unit(1, 1, 3, "WatchTower", 1, 3, 11, {A::Destination}),
    SetAt(1, 1, 3, K::minibase, 1, 6),
    Town(1, 1, 3, K::jhouse, 10, 2, 5),
    Trees(0),
};
// Three pieces make the goal: Destination on the tower, GoDestined on the Chosen row and
// PassDestined in the win set. The caption then asks for a landing, and the minibase stands at
// block 1, sector 6, where the aircraft also starts.
constexpr TMissionPlan kTuto1 =
    Plan({.CodeName = "TUTO1",
          .Title = TrMark("基本操縦･着陸訓練"),
          .Map = "陸市陸",
          .Flags = kTrainingPick,
          .Reward = 100,
          .SkyIndex = 0,
          .CaptWin = TrMark("レーダー右端の監視塔上空を通過したのち、帰還して飛行場に着陸する")},
         CampPlan({C::PassDestined}, {E::NoL}), CampFactorsOnly({C::SplashOne}), kTuto1Rows);

// ---- TUTO2 (1): mock dogfight ----
constexpr TPlacement kTuto2Rows[] = {
    Unit(1, 1, 3, "P51D", 3, 1, 8, {A::Nobomb, A::InitOnBase}),
    SetAt(1, 1, 3, K::minibase, 1, 8),
    Unit(2, 1, 1, "Raiden", 3, 5, 0, {A::Nobomb, A::Noshot}),
    Trees(0),
};
// The three Raiden are the targets: Noshot and Nobomb leave them unarmed, and the caption wants
// all of them shot down before the landing.
constexpr TMissionPlan kTuto2 =
    Plan({.CodeName = "TUTO2",
          .Title = TrMark("模擬空戦"),
          .Map = "陸陸陸陸陸陸",
          .Flags = kTraining,
          .Reward = 150,
          .SkyIndex = 0,
          .CaptWin = TrMark("味方機と協力して、赤いマークで示された標的機を全て撃墜し、飛行場に着陸する")},
         CampPlan({C::NoEnemyFighter}, {E::NoL, E::NoR}), CampPlan({C::SplashOne}, {E::NoL, E::NoR}), kTuto2Rows);

// ---- TUTO3 (2): bombing practice ----
constexpr TPlacement kTuto3Rows[] = {
    Unit(1, 1, 3, "Suisei", 1, 1, 7, {A::InitOnBase}),
    Unit(1, 1, 3, "LCarrier", 1, 1, 7, {A::freeze}),
    Unit(1, 1, 3, "Buoy", 1, 2, 7, {A::Destination}),
    Unit(2, 1, 3, "TBoat", 2, 4, 1, {A::GoDestined}),
};
// The caption speaks of two target ships, so it has to follow the count in the TBoat row. The Buoy
// belongs to camp 1 but is the Destination for camp 2's boats, whose own set holds PassDestined.
// The Suisei has no Nobomb, as this lesson is won with bombs, and it starts where the carrier
// lies.
constexpr TMissionPlan kTuto3 = Plan({.CodeName = "TUTO3",
                                      .Title = TrMark("爆撃訓練"),
                                      .Map = "海海海海",
                                      .Flags = kTraining,
                                      .Reward = 150,
                                      .SkyIndex = 0,
                                      .CaptWin = TrMark("標的艦二隻を爆撃によって撃沈したのち、空母に着艦する")},
                                     CampPlan({C::NoEnemyFleet}, {E::NoL, E::NoR}),
                                     CampFactorsOnly({C::OrCheck, C::SplashOne, C::PassDestined}), kTuto3Rows);

// ---- TUTO4 (3): breaking away ----
constexpr TPlacement kTuto4Rows[] = {
    Unit(1, 1, 3, "Zero21", 1, 1, 8, {A::Nobomb, A::GoDestined}),
    Unit(2, 1, 4, "P47D", 2, 1, 1, {A::Nobomb}),
    Unit(2, 1, 4, "P47D", 2, 1, 4, {A::Nobomb}),
    Unit(0, 1, 4, "tree1", 2, 8, 8, {A::Destination}),
    Trees(0),
};
// A tree of camp 0 in block 8, the last of the eight map letters, marks the Destination at the
// right edge. The four P47D start at sectors 1 and 4 of block 1, behind the Zero21 at sector 8, so
// the flight to the right begins with them in pursuit.
constexpr TMissionPlan kTuto4 = Plan({.CodeName = "TUTO4",
                                      .Title = TrMark("離脱実戦"),
                                      .Map = "陸陸陸陸陸陸陸陸",
                                      .Flags = kTraining,
                                      .Reward = 300,
                                      .SkyIndex = 1,
                                      .CaptWin = TrMark("P-47の追撃をかわして、レーダー画面右端から離脱する")},
                                     CampPlan({C::PassDestined}, {E::NoL, E::Succeed}),
                                     CampPlan({C::SplashOne}, {E::NoR, E::fail, E::HTF}), kTuto4Rows);

// ---- TUTO5 (4): against fighters I ----
constexpr TPlacement kTuto5Rows[] = {
    Unit(1, 1, 3, "hayate", 1, 5, 0, {A::Nobomb}),
    Unit(2, 1, 3, "F6F3", 1, 1, 0, {A::Nobomb}),
    Trees(0),
};
// One aircraft a side matches SplashOne in both sets and the single F6F3 in the caption; a larger
// count would need all three looked at again.
constexpr TMissionPlan kTuto5 =
    Plan({.CodeName = "TUTO5",
          .Title = TrMark("対戦闘機空戦I"),
          .Map = "海陸海陸海",
          .Flags = kTraining,
          .Reward = 400,
          .SkyIndex = 0,
          .CaptWin = TrMark("F6F3一機を撃墜し、離脱する")},
         CampPlan({C::SplashOne}, {E::Succeed, E::HTF}), CampFactorsOnly({C::SplashOne}), kTuto5Rows);

// ---- TUTO6 (5): against bombers ----
constexpr TPlacement kTuto6Rows[] = {
    Unit(1, 1, 3, "F4F3", 1, 3, 7, {A::Nobomb, A::InitOnBase}),
    SetAt(1, 1, 3, K::modbase, 3, 7),
    Unit(2, 1, 3, "Betty", 3, 1, 7, {}),
    Trees(4),
};
// The base stands in block 3, the only land letter of the map, and camp 2's NoEnemyHead is aimed
// at it. The Betty row passes an empty factor set, so without Nobomb the three bombers are a real
// threat to it.
constexpr TMissionPlan kTuto6 =
    Plan({.CodeName = "TUTO6",
          .Title = TrMark("対爆撃機空戦"),
          .Map = "海海陸海海",
          .Flags = kTraining,
          .Reward = 300,
          .SkyIndex = 0,
          .CaptWin = TrMark("敵爆撃機３機を全て撃墜または撃退し、敵機がレーダーから消えた後着陸する")},
         CampPlan({C::NoEnemyBomber}, {E::NoL, E::NoR}), CampPlan({C::NoEnemyHead}, {E::Succeed, E::fail, E::HTF}),
         kTuto6Rows);

// ---- TUTO7 (6): against fighters II ----
constexpr TPlacement kTuto7Rows[] = {
    Chosen(1, 1, 3, 1, 6, {A::Nobomb}),
    Unit(1, 1, 4, "Zero21", 4, 1, 5, {A::Nobomb, A::Target}),
    Unit(2, 1, 3, "F4F3", 4, 4, 1, {A::Nobomb, A::Target}),
    Unit(2, 1, 4, "F4F4", 3, 5, 1, {A::Nobomb, A::Target}),
};
// Target picks out who counts for SplashAllTarget: seven enemies (4 F4F3 and 3 F4F4) and the four
// allied Zero21. The Chosen row goes without it. An enemy row added without Target would not be
// part of the goal.
constexpr TMissionPlan kTuto7 = Plan({.CodeName = "TUTO7",
                                      .Title = TrMark("対戦闘機空戦II"),
                                      .Map = "海海海海海",
                                      .Flags = kTrainingPick,
                                      .Reward = 500,
                                      .SkyIndex = 0,
                                      .DfPlane = "zero21",
                                      .CaptWin = TrMark("味方機と協力して敵機をすべて撃墜し、離脱する")},
                                     CampPlan({C::SplashAllTarget}, {E::Succeed, E::fail}),
                                     CampPlan({C::SplashAllTarget}, {E::Succeed, E::fail}), kTuto7Rows);

}  // namespace

// These methods only hand a constant plan to the builder together with the form, so a lesson is
// changed in its rows and plan, not here.
void TForm1::TUTO1() { plan::BuildFromPlan(*this, kTuto1); }
void TForm1::TUTO2() { plan::BuildFromPlan(*this, kTuto2); }
void TForm1::TUTO3() { plan::BuildFromPlan(*this, kTuto3); }
void TForm1::TUTO4() { plan::BuildFromPlan(*this, kTuto4); }
void TForm1::TUTO5() { plan::BuildFromPlan(*this, kTuto5); }
void TForm1::TUTO6() { plan::BuildFromPlan(*this, kTuto6); }
void TForm1::TUTO7() { plan::BuildFromPlan(*this, kTuto7); }

}  // namespace orv

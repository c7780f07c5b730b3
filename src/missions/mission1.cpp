// The campaign, first half: Pearl Harbor to Dunkirk (missions 900..906).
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

// Shared by sides in TEST0, TEST1, TEST3, TEST4 and TEST5, so a change here reaches all of them.
// Sides that differ spell out their own set: both sides of TEST2 leave out Succeed, camp 2 of
// TEST5 and camp 1 of TEST6 add NoL, and camp 2 of TEST6 adds NoR.
constexpr TCampEscFactor kStay{E::Succeed, E::fail, E::HTF};

// ---- TEST0 (900): Pearl Harbor ----
constexpr TPlacement kTest0Rows[] = {
    Chosen(1, 1, 3, 1, 11, {}),
    Unit(1, 1, 4, "Zero21", 3, 1, 11, {}),
    Unit(1, 1, 4, "T99SB", 5, 1, 12, {A::PinPointBomb}),
    Unit(1, 1, 4, "T99SB", 5, 1, 8, {A::PinPointBomb}),
    Unit(1, 1, 5, "Zero21", 3, 1, 9, {A::Nobomb}),
    Unit(2, 1, 2, "P40", 2, 4, 8, {}),
    Unit(2, 1, 3, "P40", 3, 5, 5, {}),
    Unit(2, 1, 3, "P40", 3, 4, 9, {A::StandInLine, A::freeze, A::HalfHP}),
    Unit(2, 1, 3, "B17E", 4, 5, 4, {A::StandInLine, A::freeze, A::HalfHP}),
    SetAt(2, 1, 3, K::modbase, 4, 9),
    SetAt(2, 1, 3, K::minibase, 5, 1),
    Unit(2, 1, 3, "P40", 3, 5, 1, {A::StandInLine, A::freeze, A::HalfHP}),
    Unit(2, 1, 3, "Barrack2", 4, 4, 5, {A::StandInLine}),
    Unit(2, 1, 3, "BattleShip", 2, 3, 5, {A::Nogun, A::StandInLine, A::freeze, A::HalfHP}),
    Unit(2, 1, 3, "BattleShip", 1, 3, 8, {A::freeze, A::HalfHP}),
    SetAt(2, 1, 3, K::supplybase, 4, 3),
    Unit(2, 1, 3, "AAC", 1, 4, 1, {}),
    Trees(10),
};
// Splash80Per is the caption's eight tenths of the enemy's ships, ground installations and
// aircraft, so adding or removing camp 2 rows moves the goal. The Unit rows alone name 23 units
// (11 P40, 4 B17E, 4 Barrack2, 3 BattleShip, 1 AAC), before anything the three bases bring. The
// parked aircraft and moored ships are held by freeze and weakened by HalfHP. Camp 2 gets no set
// of its own, which agrees with the empty CaptLose.
constexpr TMissionPlan kTest0 = Plan({.CodeName = "TEST0",
                                      .Title = TrMark("真珠湾奇襲作戦"),
                                      .Map = "海海港陸陸海",
                                      .Flags = PlaneSelectable,
                                      .Rank = 2,
                                      .Reward = 1000,
                                      .MissionType = 1,
                                      .SkyIndex = 0,
                                      .DfPlane = "Zero21",
                                      .CaptWin = TrMark("敵停泊艦船･地上施設･航空機の8割以上を壊滅させること"),
                                      .CaptLose = ""},
                                     CampPlan({C::Splash80Per}, kStay), CampUntouched(), kTest0Rows);

// ---- TEST1 (901): Guadalcanal landing ----
constexpr TPlacement kTest1Rows[] = {
    Chosen(1, 1, 3, 2, 4, {}),
    Unit(1, 1, 4, "zero21", 3, 2, 4, {}),
    Unit(1, 1, 4, "zero21", 3, 2, 3, {A::Nobomb, A::PreferDF}),
    Unit(1, 1, 4, "TroopShip", 4, 1, 4, {}),
    Aboard(1, 1, 4, "CHIHA", 2, {}),
    Aboard(1, 1, 4, "LRC", 1, {}),
    Unit(2, 1, 3, "SBD", 3, 3, 10, {A::EID}),
    Unit(2, 1, 3, "SBD", 3, 4, 8, {A::EID}),
    SetAt(2, 1, 3, K::modbase, 4, 3),
    Unit(2, 1, 3, "M4", 5, 3, 10, {A::NoTargNoMove}),
    Unit(2, 1, 3, "LRC", 3, 3, 12, {A::NoTargNoMove}),
    Unit(2, 2, 3, "F4F3", 3, 4, 3, {A::Nobomb, A::EID, A::InitOnBase}),
    Unit(2, 2, 3, "SBD", 4, 4, 3, {A::EID, A::InitOnBase}),
    Trees(15),
};
// Camp 2 needs NoEnemyEmbark beside NoEnemyTank: while the CHIHA and LRC are still aboard, no tank
// of camp 1 is ashore, and NoEnemyTank alone could hold before the landing. The Aboard rows have
// no block or sector and follow the row of the four TroopShip that carry them; keep that order.
// The second number of a row is its group: the entry {2, 20, ...} belongs to camp 2's group 2, the
// 3 F4F3 and 4 SBD that start on the base at block 4, sector 3.
constexpr TMissionPlan kTest1 =
    Plan({.CodeName = "TEST1",
          .Title = TrMark("ガダルカナル上陸作戦"),
          .Map = "海海陸陸海",
          .Flags = PlaneSelectable,
          .Rank = 3,
          .Reward = 1200,
          .MissionType = 0,
          .SkyIndex = 2,
          .DfPlane = "Zero21",
          .CaptWin = TrMark("敵陸上部隊及び司令部が全滅し、友軍陸上部隊が一両でも生存していること"),
          .CaptLose = TrMark("友軍輸送船団の全滅。部隊上陸後は友軍陸上部隊の全滅")},
         CampPlan({C::NoEnemyTank, C::NoEnemyHead}, kStay),
         CampPlan({C::NoEnemyTank, C::NoEnemyEmbark}, kStay, 2, {{2, 20, TrMark("敵戦闘機隊発進！")}}), kTest1Rows);

// ---- TEST2 (902): Santa Cruz Islands ----
constexpr TPlacement kTest2Rows[] = {
    Chosen(1, 1, 4, 2, 4, {A::Nobomb}),
    Unit(1, 1, 4, "Zero21", 2, 2, 3, {A::Nobomb, A::EID}),
    Unit(1, 1, 4, "T99SB", 3, 2, 2, {A::EID, A::PinPointBomb}),
    Unit(1, 1, 4, "T99SB", 3, 2, 4, {A::EID, A::PinPointBomb}),
    Unit(1, 1, 4, "Zero21", 2, 2, 3, {A::Nobomb, A::EID, A::PreferDF}),
    SetAt(1, 1, 4, K::taskforce2, 2, 2, {A::freeze}),
    Unit(2, 1, 4, "F4F3", 2, 4, 7, {A::Nobomb, A::EID}),
    Unit(2, 1, 4, "SBD", 3, 4, 5, {A::EID, A::PinPointBomb}),
    Unit(2, 1, 4, "SBD", 3, 4, 10, {A::EID, A::PinPointBomb}),
    Unit(2, 1, 4, "F4F3", 3, 4, 8, {A::Nobomb, A::EID, A::PreferDF}),
    Unit(1, 2, 4, "Zero21", 4, 2, 2, {A::Nobomb, A::EID, A::InitOnBase}),
    Unit(1, 2, 4, "T99SB", 5, 2, 2, {A::EID, A::InitOnBase, A::PinPointBomb}),
    Unit(1, 2, 4, "SUISEI", 3, 2, 2, {A::EID, A::InitOnBase, A::PinPointBomb}),
    Unit(2, 2, 4, "F4F4", 4, 5, 9, {A::Nobomb, A::EID, A::InitOnBase}),
    Unit(2, 2, 4, "SBD", 9, 5, 9, {A::EID, A::InitOnBase, A::PinPointBomb}),
    SetAt(2, 3, 4, K::taskforce2, 5, 9, {A::Escaper}),
};
// The number before the event list is the camp's highest group: 2 for camp 1, 3 for camp 2. Camp
// 1's second strike has 12 aircraft (4 Zero21, 5 T99SB, 3 SUISEI), camp 2's has 13 (4 F4F4, 9
// SBD). Camp 2's task force is itself group 3 and carries Escaper, which goes with the message at
// 90 that it begins to withdraw and with TargetEscape in camp 2's set. Its group 2 aircraft start
// at the same block 5, sector 9, so move those rows together.
constexpr TMissionPlan kTest2 = Plan(
    {.CodeName = "TEST2",
     .Title = TrMark("南太平洋海戦"),
     .Map = "海海海海海海",
     .Flags = PlaneSelectable,
     .Rank = 3,
     .Reward = 1500,
     .MissionType = 0,
     .SkyIndex = 0,
     .DfPlane = "Zero21",
     .CaptWin = TrMark("敵軍空母の全滅"),
     .CaptLose = TrMark("自軍空母の全滅")},
    CampPlan({C::NoEnemyBomber, C::NoEnemyHead}, {E::fail, E::HTF}, 2, {{2, 40, TrMark("友軍第二次攻撃隊発進！")}}),
    CampPlan({C::NoEnemyHead, C::OrCheck, C::TargetEscape}, {E::fail, E::HTF}, 3,
             {{2, 25, TrMark("敵軍第二次攻撃隊発進！")}, {3, 90, TrMark("敵機動部隊、離脱を開始！")}}),
    kTest2Rows);

// ---- TEST3 (903): Truk air defence ----
constexpr TPlacement kTest3Rows[] = {
    Chosen(1, 1, 3, 3, 9, {A::InitOnBase}),
    Unit(1, 1, 3, "Zero52", 3, 3, 9, {A::InitOnBase}),
    Unit(1, 1, 3, "Raiden", 3, 3, 9, {A::InitOnBase}),
    SetAt(1, 1, 3, K::modbase, 4, 3),
    SetAt(1, 1, 3, K::minibase, 3, 9),
    SetAt(1, 1, 3, K::supplybase, 3, 12),
    Unit(1, 1, 3, "AAC", 1, 4, 7, {}),
    Unit(1, 1, 3, "AAC", 1, 3, 7, {}),
    Unit(1, 1, 3, "OilTanker", 4, 3, 2, {A::Target, A::StandInLine, A::freeze}),
    Unit(1, 1, 3, "Destroyer", 2, 2, 12, {A::Target, A::StandInLine, A::freeze}),
    Unit(1, 1, 3, "OilTanker", 2, 4, 10, {A::Target, A::StandInLine, A::freeze}),
    Unit(1, 1, 3, "Destroyer", 2, 4, 11, {A::Target, A::StandInLine, A::freeze}),
    Unit(1, 2, 3, "SuiSei", 3, 4, 3, {A::InitOnBase}),
    Unit(1, 3, 4, "HIEN", 3, 7, 2, {}),
    Unit(1, 3, 4, "SIDEN", 3, 7, 3, {}),
    Unit(2, 1, 4, "B17E", 3, 6, 10, {A::EID}),
    Unit(2, 1, 4, "B17E", 3, 6, 12, {A::EID}),
    Unit(2, 1, 4, "P38", 3, 6, 12, {A::BombAbout, A::EID}),
    Unit(2, 1, 4, "P51D", 4, 6, 11, {A::Nobomb, A::EID, A::PreferDF}),
    SetAt(2, 1, 4, K::taskforce1, 1, 10, {A::freeze}),
    Unit(2, 2, 5, "F6F3", 2, 1, 6, {A::Nobomb, A::EID, A::InitOnBase}),
    Unit(2, 2, 4, "SB2C", 5, 1, 6, {A::EID, A::InitOnBase}),
    Unit(2, 3, 4, "B17E", 2, 0, 9, {A::EID}),
    Unit(2, 3, 4, "B17E", 3, 0, 10, {A::EID}),
    Unit(2, 3, 4, "P51D", 3, 0, 10, {A::Nobomb, A::EID, A::PreferDF}),
    Trees(10),
};
// NoEnemyUnrelease stands beside the fighter and bomber conditions because camp 2 arrives in three
// groups: without it, a sky emptied between two groups could pass for the end of the raid. Camp 2
// must destroy both the fleet and the head, the reverse of the caption, where one surviving ship
// or the headquarters is enough. Ten moored ships carry Target (6 OilTanker, 4 Destroyer). The
// third groups start at blocks 7 and 0, outside the six map letters, so they come in from beyond
// the edges.
constexpr TMissionPlan kTest3 =
    Plan({.CodeName = "TEST3",
          .Title = TrMark("トラック島防空戦"),
          .Map = "海海陸陸海海",
          .Flags = PlaneSelectable,
          .Rank = 5,
          .Reward = 2000,
          .MissionType = 2,
          .SkyIndex = 0,
          .DfPlane = "Raiden",
          .CaptWin = TrMark("空襲終了時点で自軍停泊艦船または司令部が一つでも残存していること"),
          .CaptLose = ""},
         CampPlan({C::NoEnemyFighter, C::NoEnemyBomber, C::NoEnemyUnrelease}, kStay, 3,
                  {{2, 20, TrMark("友軍爆撃機隊発進！")}, {3, 50, TrMark("友軍戦闘機隊の援軍、到着！")}}),
         CampPlan({C::NoEnemyFleet, C::NoEnemyHead}, kStay, 3,
                  {{1, 0, TrMark("敵戦闘機、爆撃機、多数接近!")},
                   {2, 30, TrMark("敵艦載機発進！")},
                   {3, 75, TrMark("敵編隊、第二派確認！")}}),
         kTest3Rows);

// ---- TEST4 (904): the carrier Zuikaku fights on ----
constexpr TPlacement kTest4Rows[] = {
    Chosen(1, 1, 3, 4, 11, {A::Nobomb, A::InitOnBase}),
    Unit(1, 1, 3, "Zero52", 6, 4, 11, {A::Nobomb, A::InitOnBase}),
    SetAt(1, 1, 3, K::taskforce3, 4, 11, {A::freeze}),
    Unit(1, 2, 3, "Zero52", 5, 4, 11, {A::Nobomb, A::InitOnBase}),
    Unit(1, 2, 5, "Zero21", 2, 4, 11, {A::Nobomb, A::InitOnBase}),
    Unit(1, 2, 3, "suisei", 4, 4, 8, {A::InitOnBase}),
    Unit(1, 3, 3, "Zero52", 5, 4, 11, {A::Nobomb, A::InitOnBase}),
    Unit(2, 1, 3, "F6F3", 3, 1, 1, {A::Nobomb, A::EID}),
    Unit(2, 1, 3, "SB2C", 4, 1, 1, {A::EID}),
    Unit(2, 1, 3, "F6F3", 3, 8, 11, {A::Nobomb, A::EID}),
    Unit(2, 1, 3, "SB2C", 4, 8, 11, {A::EID}),
    Unit(2, 2, 4, "SB2C", 5, 0, 7, {A::EID, A::PinPointBomb}),
    Unit(2, 2, 4, "SB2C", 5, 9, 2, {A::EID, A::PinPointBomb}),
    Unit(2, 3, 4, "F6F5", 3, 0, 7, {A::Nobomb, A::EID}),
    Unit(2, 3, 4, "SB2C", 4, 0, 7, {A::EID}),
    Unit(2, 3, 4, "F6F5", 3, 9, 2, {A::Nobomb, A::EID}),
    Unit(2, 3, 4, "SB2C", 4, 9, 2, {A::EID}),
};
// The attack comes from both sides each time: group 1 at blocks 1 and 8, groups 2 and 3 at blocks
// 0 and 9, just outside the eight map letters. That makes 14, 10 and 14 aircraft. The caption asks
// for one carrier to outlast the third attack, hence NoEnemyUnrelease for camp 1 and NoEnemyHead
// for camp 2. The allied second group is set at 40, ahead of the enemy's at 50, but the third at
// 90 follows the enemy's at 80.
constexpr TMissionPlan kTest4 =
    Plan({.CodeName = "TEST4",
          .Title = TrMark("空母「瑞鶴」なおも交戦中"),
          .Map = "海海海海海海海海",
          .Flags = PlaneSelectable,
          .Rank = 3,
          .Reward = 2500,
          .MissionType = 2,
          .SkyIndex = 0,
          .DfPlane = "zero52",
          .CaptWin = TrMark("一隻以上の空母を、敵の第三次攻撃終了まで生存させること"),
          .CaptLose = ""},
         CampPlan({C::NoEnemyFighter, C::NoEnemyBomber, C::NoEnemyUnrelease}, kStay, 3,
                  {{2, 40, TrMark("友軍第二次迎撃隊、発進!")}, {3, 90, TrMark("友軍第三次迎撃隊、発進!")}}),
         CampPlan({C::NoEnemyHead}, kStay, 3,
                  {{1, 0, TrMark("敵艦爆隊接近！直ちに迎撃せよ!")},
                   {2, 50, TrMark("敵編隊、第二派確認！")},
                   {3, 80, TrMark("敵編隊、第三派確認！")}}),
         kTest4Rows);

// ---- TEST5 (905): home-island air defence ----
constexpr TPlacement kTest5Rows[] = {
    Chosen(1, 1, 3, 3, 4, {A::Nobomb}),
    Unit(1, 1, 3, "HIEN", 1, 3, 3, {A::Nobomb}),
    Unit(1, 1, 3, "shoki", 2, 3, 3, {A::Nobomb}),
    Unit(1, 1, 3, "type1", 3, 3, 4, {A::Nobomb, A::PreferDF}),
    SetAt(1, 1, 3, K::modbase, 2, 2),
    SetAt(1, 1, 3, K::minibase, 3, 10),
    SetAt(1, 1, 3, K::supplybase, 4, 1),
    Town(1, 1, 3, K::jhouse, 16, 4, 4),
    Town(1, 1, 3, K::city, 25, 2, 8),
    Unit(1, 1, 3, "AAC", 1, 2, 6, {}),
    Unit(1, 1, 3, "AAC", 2, 3, 7, {}),
    Unit(1, 2, 3, "Gekko", 4, 3, 10, {A::Nobomb, A::InitOnBase}),
    Unit(1, 2, 3, "zero52", 4, 3, 10, {A::Nobomb, A::PreferDF, A::InitOnBase}),
    Unit(1, 3, 4, "hayate", 4, 2, 3, {A::Nobomb, A::InitOnBase}),
    Unit(2, 1, 4, "B29", 3, 7, 6, {A::EID}),
    Unit(2, 1, 4, "P51D", 4, 7, 6, {A::Nobomb, A::EID, A::NoStrafe}),
    Unit(2, 1, 4, "B29", 2, 7, 8, {A::EID}),
    Unit(2, 1, 4, "B29", 3, 7, 10, {A::EID}),
    Unit(2, 2, 4, "B29", 3, 8, 2, {A::EID}),
    Unit(2, 2, 4, "P51D", 3, 8, 2, {A::Nobomb, A::EID, A::NoStrafe}),
    Unit(2, 2, 4, "B29", 3, 8, 4, {A::EID}),
    Unit(2, 3, 4, "B29", 3, 8, 2, {A::EID}),
    Unit(2, 3, 4, "B29", 2, 8, 4, {A::EID}),
    Unit(2, 3, 4, "B29", 3, 8, 4, {A::EID}),
    Trees(30),
};
// Camp 2's Splash80Per is the caption's loss of eight tenths of the player's units, the town
// included. The two Town rows bring 41 buildings (16 jhouse, 25 city) against 21 aircraft and guns
// in the Unit rows, so their counts weigh most in how much damage the side can take; change them
// with that in mind. The B29 groups start at block 7, the last map letter, or at block 8 beyond
// it.
constexpr TMissionPlan kTest5 =
    Plan({.CodeName = "TEST5",
          .Title = TrMark("本土防空作戦"),
          .Map = "陸市市陸港海海",
          .Flags = PlaneSelectable,
          .Rank = 4,
          .Reward = 2000,
          .MissionType = 2,
          .SkyIndex = 3,
          .DfPlane = "HIEN",
          .CaptWin = "",
          .CaptLose = TrMark("市街地を含む自軍ユニットの8割壊滅")},
         CampPlan({C::NoEnemyFighter, C::NoEnemyBomber, C::NoEnemyUnrelease}, kStay, 3,
                  {{2, 30, TrMark("海軍迎撃戦闘機隊、発進！")}, {3, 60, TrMark("陸軍戦闘機隊、第二派発進！")}}),
         CampPlan({C::Splash80Per}, {E::NoL, E::Succeed, E::fail, E::HTF}, 3,
                  {{1, 0, TrMark("B-29梯団、本土上空へ侵入!直ちに迎撃せよ!")},
                   {2, 40, TrMark("敵編隊、第二派確認！")},
                   {3, 65, TrMark("敵編隊、第三派確認！")}}),
         kTest5Rows);

// ---- TEST6 (906): Dunkirk evacuation ----
constexpr TPlacement kTest6Rows[] = {
    Chosen(1, 1, 3, 3, 12, {A::Nobomb, A::InitOnBase}),
    Unit(1, 1, 3, "Spit1", 4, 3, 12, {A::Nobomb, A::InitOnBase}),
    SetAt(1, 1, 3, K::minibase, 3, 12),
    Unit(1, 1, 3, "TBoat", 4, 4, 7, {A::Escaper, A::StandInLine}),
    Unit(1, 1, 3, "TroopShip", 3, 4, 8, {A::Escaper, A::StandInLine}),
    Unit(1, 1, 3, "Track", 8, 2, 11, {A::UnDoneUE, A::Escaper}),
    Unit(1, 2, 3, "Hurric2", 4, 3, 12, {A::Nobomb, A::InitOnBase}),
    Unit(1, 3, 3, "TBoat", 3, 4, 5, {A::Escaper, A::StandInLine}),
    Unit(1, 3, 3, "TroopShip", 3, 4, 6, {A::Escaper, A::StandInLine}),
    Unit(1, 3, 3, "Destroyer", 1, 4, 5, {A::Escaper, A::StandInLine}),
    Unit(1, 4, 4, "Spit1", 3, 6, 2, {A::Nobomb, A::LessFuel}),
    Unit(1, 5, 4, "TroopShip", 4, 4, 4, {A::Escaper, A::Target, A::StandInLine}),
    Town(0, 5, 4, K::city, 15, 2, 5),
    Unit(2, 1, 3, "Bf110E", 4, 1, 3, {A::BombAbout, A::EID, A::LessFuel}),
    Unit(2, 1, 3, "Ju87D", 4, 1, 1, {A::EID, A::LessFuel}),
    Unit(2, 1, 3, "Ju87D", 4, 1, 5, {A::EID, A::LessFuel}),
    Unit(2, 2, 3, "Bf109E", 4, 0, 5, {A::Nobomb, A::LessFuel}),
    Unit(2, 2, 3, "He111H", 4, 0, 7, {A::EID, A::LessFuel}),
    Unit(2, 2, 3, "He111H", 4, 0, 5, {A::EID, A::LessFuel}),
    Trees(30),
};
// ScriptedEvents is what brings DunkirkEvent into this battle. It looks for UnDoneUE, carried by
// the eight Track, and declares the third convoy lost when Camp[2].EnemyTargets is empty and no
// target has escaped. Target therefore belongs on the group 5 TroopShip row alone. OrCheck matches
// the "or" of the loss caption: the trucks, the third convoy or half of the units. The Town row is
// given to camp 0, so its 15 buildings are not camp 1 units in that half, unlike the towns of
// TEST5.
constexpr TMissionPlan kTest6 = Plan(
    {.CodeName = "TEST6",
     .Title = TrMark("ダンケルク撤退作戦"),
     .Map = "陸市陸港海",
     .Flags = PlaneSelectable | ScriptedEvents,
     .Rank = 2,
     .Reward = 1000,
     .MissionType = 0,
     .SkyIndex = 0,
     .DfPlane = "Spit1",
     .CaptWin = "",
     .CaptLose = TrMark("撤退中の仏軍部隊又は輸送船団第三陣の全滅、又は半数以上の自軍ユニット損失")},
    CampPlan({C::NoEnemyFighter, C::NoEnemyBomber, C::NoEnemyUnrelease}, {E::NoL, E::Succeed, E::fail, E::HTF}, 5,
             {{1, 0, TrMark("輸送船団第一陣、撤退開始！")},
              {2, 30, TrMark("第二次迎撃隊、発進！")},
              {3, 50, TrMark("輸送船団第二陣、撤退開始！")},
              {4, 60, TrMark("英本土より、援軍到着！")},
              {5, 80, TrMark("輸送船団第三陣、撤退開始！")}}),
    CampPlan({C::NoEnemyTank, C::SplashAllTarget, C::OrCheck, C::Splash50Per}, {E::NoR, E::Succeed, E::fail, E::HTF}, 3,
             {{2, 45, TrMark("敵編隊、第二派確認！")}, {3, 70, TrMark("敵編隊、第三派確認！")}}),
    kTest6Rows);

}  // namespace

// The plans are constants and what a battle changes lives in the form, such as the factors
// DunkirkEvent takes off an Act slot, so playing a mission again starts from the full rows.
void TForm1::TEST0() { plan::BuildFromPlan(*this, kTest0); }
void TForm1::TEST1() { plan::BuildFromPlan(*this, kTest1); }
void TForm1::TEST2() { plan::BuildFromPlan(*this, kTest2); }
void TForm1::TEST3() { plan::BuildFromPlan(*this, kTest3); }
void TForm1::TEST4() { plan::BuildFromPlan(*this, kTest4); }
void TForm1::TEST5() { plan::BuildFromPlan(*this, kTest5); }
// The plan alone does not run the evacuation: RunScriptedEvent picks DunkirkEvent by MissionNo
// 906, so renumbering this mission means changing that case as well.
void TForm1::TEST6() { plan::BuildFromPlan(*this, kTest6); }

}  // namespace orv

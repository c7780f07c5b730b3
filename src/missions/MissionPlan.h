// Built-in missions are written as plans: the mission record, what each camp
// needs to win and leave, its waves, and the placements in the order they are
// made (the order fixes the actor slots). BuildFromPlan carries a plan out
// through the placement toolkit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "data/Defs.h"

namespace orv {
class TForm1;
}

namespace orv::plan {

enum class TPlaceKind : uint8_t {
  Unit,         // PlaceUnits(Name, Count, x, Factors)
  ChosenPlane,  // PlaceUnits(the picked type, 1, x, Factors)
  Embark,       // EmbarkUnits(Name, Count, Factors)
  RandomTrees,  // PlaceRandomTrees(Count)
  minibase,
  minibase2,
  modbase,
  modbase2,
  largebase,
  supplybase,
  armybase,
  armybase2,
  jhouse,  // town rows: Count buildings
  ehouse,
  city,
  taskforce1,  // task forces pass Factors to all their ships
  taskforce2,
  taskforce3,
};

struct TPlacement {
  int8_t Camp = -1;  // builder context for the row; -1 keeps the context as it is
  int8_t Wave = 1;
  int8_t Skill = 3;
  TPlaceKind Kind = TPlaceKind::Unit;
  const char* Name = "";
  int16_t Count = 0;
  int8_t Block = 0;
  int8_t Sector = 0;
  int16_t Offset = 0;  // pixels added to BlockSectorToX(Block, Sector)
  TActFactor Factors;
};

constexpr TPlacement Unit(int camp, int wave, int skill, const char* name, int count, int block, int sector,
                          TActFactor factors, int offset = 0) {
  return {int8_t(camp),   int8_t(wave),  int8_t(skill),  TPlaceKind::Unit, name,
          int16_t(count), int8_t(block), int8_t(sector), int16_t(offset),  factors};
}
constexpr TPlacement Chosen(int camp, int wave, int skill, int block, int sector, TActFactor factors) {
  return {int8_t(camp), int8_t(wave), int8_t(skill), TPlaceKind::ChosenPlane, "", 1, int8_t(block), int8_t(sector), 0,
          factors};
}
// A base, supply or task-force set at (block, sector).
constexpr TPlacement SetAt(int camp, int wave, int skill, TPlaceKind set, int block, int sector,
                           TActFactor factors = {}) {
  return {int8_t(camp), int8_t(wave), int8_t(skill), set, "", 0, int8_t(block), int8_t(sector), 0, factors};
}
// A town row of count buildings.
constexpr TPlacement Town(int camp, int wave, int skill, TPlaceKind set, int count, int block, int sector) {
  return {int8_t(camp), int8_t(wave), int8_t(skill), set, "", int16_t(count), int8_t(block), int8_t(sector), 0, {}};
}
constexpr TPlacement Aboard(int camp, int wave, int skill, const char* name, int countPerTransport,
                            TActFactor factors) {
  return {int8_t(camp), int8_t(wave), int8_t(skill), TPlaceKind::Embark, name, int16_t(countPerTransport), 0, 0, 0,
          factors};
}
// count 0: one tree per solid-ground sector.
constexpr TPlacement Trees(int count) { return {-1, 1, 3, TPlaceKind::RandomTrees, "", int16_t(count), 0, 0, 0, {}}; }

struct TWaveLine {
  int8_t Wave = 0;  // 1..9; 0 ends the list
  int32_t Time = 0;
  const char* Comment = "";
};

struct TCampPlan {
  bool WritesFactors = false;
  TcampFactor Factors;
  bool WritesEsc = false;
  TCampEscFactor Esc;
  int8_t WaveCount = 0;  // 0: left as the dispatcher set it
  std::array<TWaveLine, 9> Waves{};
};

constexpr TCampPlan CampPlan(TcampFactor factors, TCampEscFactor esc, int waveCount = 0,
                             std::initializer_list<TWaveLine> waves = {}) {
  TCampPlan p;
  p.WritesFactors = true;
  p.Factors = factors;
  p.WritesEsc = true;
  p.Esc = esc;
  p.WaveCount = int8_t(waveCount);
  size_t i = 0;
  for (const TWaveLine& w : waves)
    if (i < p.Waves.size()) p.Waves[i++] = w;
  return p;
}
constexpr TCampPlan CampFactorsOnly(TcampFactor factors) {
  TCampPlan p;
  p.WritesFactors = true;
  p.Factors = factors;
  return p;
}
constexpr TCampPlan CampEscOnly(TCampEscFactor esc) {
  TCampPlan p;
  p.WritesEsc = true;
  p.Esc = esc;
  return p;
}
constexpr TCampPlan CampUntouched() { return {}; }

// Record fields; nullptr strings and negative numbers are not written.
struct TMissionHeader {
  const char* CodeName = "";
  const char* Title = nullptr;
  const char* Map = "";
  int16_t Flags = 0;
  int32_t Rank = 0;
  int32_t Reward = 0;
  int32_t MissionType = -1;
  int32_t SkyIndex = -1;
  const char* DfPlane = nullptr;
  const char* CaptWin = nullptr;  // an empty caption is not written either
  const char* CaptLose = nullptr;
};

struct TMissionPlan {
  TMissionHeader Header;
  TCampPlan Camp1, Camp2;
  const TPlacement* Rows = nullptr;
  size_t RowCount = 0;
};

template <size_t N>
constexpr TMissionPlan Plan(const TMissionHeader& header, const TCampPlan& camp1, const TCampPlan& camp2,
                            const TPlacement (&rows)[N]) {
  return {header, camp1, camp2, rows, N};
}

// Writes the record of MissionNo and the two camps, then makes the placements in order.
void BuildFromPlan(TForm1& game, const TMissionPlan& plan);

}  // namespace orv::plan

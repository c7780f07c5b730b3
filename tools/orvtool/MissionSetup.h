// What dump mission, check and sim share: the menu's choices before a battle
// (mission file, player's aircraft, the free battle's line-up) and the JSON
// forms of the records a battle set-up leaves behind.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "orvtool/Tool.h"

namespace orv::tool {

// The names of the members of a set of S::Count members, in member order.
template <typename S>
nlohmann::json MemberNames(S s, const char* const* names) {
  nlohmann::json j = nlohmann::json::array();
  for (int m = 0; m < S::Count; ++m)
    if ((s.Bits() >> m) & 1u) j.push_back(names[m]);
  return j;
}

// The names of the bits set in bits, in table order.
template <size_t N>
nlohmann::json NamesOfBits(uint32_t bits, const std::pair<uint32_t, const char*> (&names)[N]) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& [bit, name] : names)
    if (bits & bit) j.push_back(name);
  return j;
}

// The indices of the actors in a set, ascending.
nlohmann::json ActorIndices(const TActorSet& s);

// The type name of a type row, "" outside the table.
std::string FigName(const TForm1& f, int32_t row);

// A camp's name, its unit tallies, quotas and next wave.
nlohmann::json CampTallies(const TCamp& c);
// The whole camp record: the tallies with colour, win and leave rules, waves
// and the enemy sets.
nlohmann::json CampJson(const TCamp& c);

// A copy of the game folder (the built one when dir is "") as the work
// folder, with a game on it, seeded with seed and its tables set up.
// Returns "" or a message.
std::string OpenWorkGame(TWorkDir& work, const std::string& dir, uint32_t seed, std::unique_ptr<TToolGame>& game);

// Puts the mission file alone into the Append folder of f's program folder
// and selects it as mission 899. Returns "" or a message.
std::string SelectMissionFile(TForm1& f, const std::string& apm);

// The player's aircraft for the mission: plane where the mission lets the
// player choose (and plane is given), otherwise the mission's own.
// Returns "" or a message.
std::string ChoosePlayerFig(TForm1& f, int mission, const std::string& plane);

// The free battle as the plane picker starts it: eight against eight in
// formation at the middle skill, the other side's type opposite the player's.
void SetFreeBattleLineUp(TForm1& f);

}  // namespace orv::tool

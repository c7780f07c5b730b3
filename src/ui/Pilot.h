// The pilot's record: up to three pilots flying the historical battles in
// order, with their credits, tallies and per-mission bests. Kept in
// "Pilot.orv" beside the options file, in the same INI form and encoding.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"  // WriteFileWhole, the writer of the record

namespace orv {

constexpr int kPilotSlots = 3;
constexpr int kCampaigns = 3;  // the Japanese side, the Allied side, the hypothetical pack
// Far more than three pilots of every mission ever need.
constexpr uint64_t kPilotMaxBytes = 1u << 20;

struct TPilotMission {
  int32_t Attempts = 0;
  int32_t Wins = 0;
  int32_t Best = 0;  // best total reward; meaningful once Attempts > 0
  bool operator==(const TPilotMission&) const = default;
};

struct TPilot {
  bool Used = false;
  std::string Name;  // UTF-8
  int32_t Credits = 0;
  int32_t Flown = 0, Won = 0;
  int32_t SoloKills = 0, SharedKills = 0;
  int32_t Lost = 0;                           // aircraft lost
  std::map<int32_t, TPilotMission> Missions;  // by mission number
  bool operator==(const TPilot&) const = default;
};

struct TPilotRecord {
  std::array<TPilot, kPilotSlots> Pilots;
  bool operator==(const TPilotRecord&) const = default;
};

// The missions of each campaign, in the order they are flown.
const std::vector<int32_t>& CampaignMissions(int32_t campaign);
const char* CampaignName(int32_t campaign);
// The campaign a mission belongs to, or -1.
int32_t CampaignOf(int32_t mission);

// The call signs offered to a new pilot.
const std::vector<std::string>& PilotCallSigns();

// A name the player types: at most kPilotNameColumns columns, a full-width
// letter taking two and a half-width one one (as the record's Shift-JIS
// file stores them, two bytes and one), of letters that file can hold.
constexpr int kPilotNameColumns = 16;
// Columns of a name; -1 when it holds a letter that cannot be a pilot's
// (a control code, or none of the record's code page).
int PilotNameColumns(const std::string& utf8);
// The name after typed text (IInput::TakeText): each letter added while it
// fits and may be a name's, kTextErase taking off the last one; other
// control codes are left out.
std::string TypeIntoPilotName(std::string name, const std::string& typed);
// The name as a pilot takes it: without spaces before and after.
std::string TrimPilotName(const std::string& name);

// Rank 0..8 ("E".."S") earned with the credits, and the credits each rank needs.
int32_t PilotRank(int32_t credits);
int32_t RankCredits(int32_t rank);
// The highest aircraft grade a pilot of these credits may fly: a new pilot
// (rank E) flies the grade-2 types the first missions are flown in, and each
// rank opens one grade more.
int32_t PilotGradeLimit(int32_t credits);

enum class TMissionState { Locked, Open, Won };
// Won when the pilot has won it; the first mission not yet won is open; the rest are locked.
// A campaign whose way is barred (the hypothetical pack before both sides are won) has no open mission.
TMissionState MissionStateFor(const TPilot& p, int32_t campaign, int32_t index);
bool CampaignUnlocked(const TPilot& p, int32_t campaign);
int32_t CampaignWins(const TPilot& p, int32_t campaign);  // missions of the campaign won

// The file's text (CP932), ending in a check line over everything before it.
std::string PilotRecordText(const TPilotRecord& r);
// Reads path into r. A missing file gives an empty record and "". A file that
// is truncated, garbled or fails its check, or cannot be read at all (a
// folder, a FIFO, larger than any record), gives an empty record and a
// message; the caller sets the file aside.
std::string ReadPilotRecord(const std::string& path, TPilotRecord& r);
// Writes the whole record to a temporary file beside path and renames it over
// path, so the old file stays whole until the new one is. "" or a message.
std::string WritePilotRecord(const std::string& path, const TPilotRecord& r);
// A change of the record made under the lock of its folder, so that two
// games in one folder both keep what they did: the file is read anew, change
// is made to what it holds, and the result is written back (and left in
// written). A record that has become damaged meanwhile is set aside and
// reported in damaged, and mine, the game's own copy, is changed instead. "" or the
// reason the write failed.
std::string UpdatePilotRecord(const std::string& path, const TPilotRecord& mine,
                              const std::function<void(TPilotRecord&)>& change, TPilotRecord& written,
                              std::string& damaged);
// Moves a damaged record out of the way ("Pilot.orv" -> "Pilot.orv.bad", or
// ".bad2", ... when taken). Returns the new name, "" when the move failed.
std::string SetAsideDamagedFile(const std::string& path);

}  // namespace orv

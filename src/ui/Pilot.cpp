#include "ui/Pilot.h"

#include <array>
#include <cstdio>
#include <utility>

#include "platform/Devices.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Credits each rank needs, "E" to "S".
constexpr int32_t kRankCredits[9] = {0, 1000, 3000, 6000, 10000, 15000, 22000, 30000, 40000};

// Separates the checked text from its sum. The reader compares it byte for byte, line ends
// included.
constexpr const char* kCheckHead = "[Check]\r\nSum=";

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a short literal
// plus a temporary string.
std::string SlotSection(int slot) { return std::string("Pilot").append(std::to_string(slot + 1)); }
// Mission 900 gives "M900_", to which the field name is added, as in "M900_Wins".
std::string MissionKey(int32_t mission) { return std::string("M").append(std::to_string(mission)).append("_"); }

}  // namespace

// The lists are built once and live until the program ends, so the returned reference stays valid.
// An unknown campaign gets an empty list, and loops over it simply do nothing.
const std::vector<int32_t>& CampaignMissions(int32_t campaign) {
  static const std::array<std::vector<int32_t>, kCampaigns> lists = {std::vector<int32_t>{900, 901, 902, 903, 904, 905},
                                                                     std::vector<int32_t>{906, 907, 908, 909, 910},
                                                                     std::vector<int32_t>{912, 913, 914}};
  static const std::vector<int32_t> none;
  return campaign >= 0 && campaign < kCampaigns ? lists[size_t(campaign)] : none;
}

const char* CampaignName(int32_t campaign) {
  switch (campaign) {
    case 0: return TrMark("日本サイド");
    case 1: return TrMark("米・英・独サイド");
    case 2: return TrMark("仮想ミッション");
    default: return "";
  }
}

int32_t CampaignOf(int32_t mission) {
  for (int32_t c = 0; c < kCampaigns; ++c)
    for (int32_t m : CampaignMissions(c))
      if (m == mission) return c;
  return -1;
}

const std::vector<std::string>& PilotCallSigns() {
  static const std::vector<std::string> names = {TrMark("隼"),   TrMark("紫電"), TrMark("疾風"), TrMark("飛燕"),
                                                 TrMark("雷電"), TrMark("鍾馗"), TrMark("烈風"), TrMark("月光")};
  return names;
}

namespace {

// The length of the UTF-8 letter starting with byte b (1 for a stray byte).
size_t LetterLength(uint8_t b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

// Columns of one letter: its bytes in the record's code page; -1 when it has none.
int LetterColumns(std::string_view letter) {
  const uint8_t b = uint8_t(letter[0]);
  if (b < 0x20 || b == 0x7F) return -1;
  const std::string cp = Utf8ToCp932(letter);
  if (cp.empty() || cp.size() > 2 || Cp932ToUtf8(cp) != letter) return -1;
  return int(cp.size());
}

}  // namespace

int PilotNameColumns(const std::string& utf8) {
  if (!IsValidUtf8(utf8)) return -1;
  int cols = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = LetterLength(uint8_t(utf8[i]));
    const int c = LetterColumns(std::string_view(utf8).substr(i, n));
    if (c < 0) return -1;
    cols += c;
    i += n;
  }
  return cols;
}

std::string TypeIntoPilotName(std::string name, const std::string& typed) {
  for (size_t i = 0; i < typed.size();) {
    const size_t n = LetterLength(uint8_t(typed[i]));
    const std::string letter = typed.substr(i, n);
    i += n;
    if (letter.size() == 1 && letter[0] == kTextErase) {
      size_t at = name.size();
      while (at > 0 && (uint8_t(name[at - 1]) & 0xC0) == 0x80) --at;  // back over continuation bytes
      name.erase(at > 0 ? at - 1 : 0);
      continue;
    }
    if (!IsValidUtf8(letter)) continue;
    const int c = LetterColumns(letter), have = PilotNameColumns(name);
    if (c > 0 && have >= 0 && have + c <= kPilotNameColumns) name += letter;
  }
  return name;
}

std::string TrimPilotName(const std::string& name) {
  static const std::string kWideSpace = "\u3000";
  size_t from = 0, to = name.size();
  for (;;) {
    if (from < to && name[from] == ' ')
      ++from;
    else if (to - from >= 3 && name.compare(from, 3, kWideSpace) == 0)
      from += 3;
    else
      break;
  }
  for (;;) {
    if (to > from && name[to - 1] == ' ')
      --to;
    else if (to - from >= 3 && name.compare(to - 3, 3, kWideSpace) == 0)
      to -= 3;
    else
      break;
  }
  return name.substr(from, to - from);
}

// Keeps the last threshold reached, so the table must stay in rising order: 7000 credits pass 6000
// but not 10000 and give rank 3. Negative credits stay at rank 0.
int32_t PilotRank(int32_t credits) {
  int32_t r = 0;
  for (int32_t i = 0; i < 9; ++i)
    if (credits >= kRankCredits[i]) r = i;
  return r;
}

int32_t PilotGradeLimit(int32_t credits) { return PilotRank(credits) + 2; }

// Ranks outside 0..8 are clamped, so asking for the rank after the highest gives 40000 again.
int32_t RankCredits(int32_t rank) { return kRankCredits[rank < 0 ? 0 : rank > 8 ? 8 : rank]; }

// Counts missions, not victories: one won three times adds 1.
int32_t CampaignWins(const TPilot& p, int32_t campaign) {
  int32_t n = 0;
  for (int32_t m : CampaignMissions(campaign)) {
    auto it = p.Missions.find(m);
    if (it != p.Missions.end() && it->second.Wins > 0) ++n;
  }
  return n;
}

bool CampaignUnlocked(const TPilot& p, int32_t campaign) {
  if (campaign < 0 || campaign >= kCampaigns) return false;
  if (campaign < 2) return true;
  // The hypothetical pack opens once both sides are won through.
  return CampaignWins(p, 0) == int32_t(CampaignMissions(0).size()) &&
         CampaignWins(p, 1) == int32_t(CampaignMissions(1).size());
}

TMissionState MissionStateFor(const TPilot& p, int32_t campaign, int32_t index) {
  const std::vector<int32_t>& list = CampaignMissions(campaign);
  if (index < 0 || index >= int32_t(list.size())) return TMissionState::Locked;
  auto won = [&](int32_t m) {
    auto it = p.Missions.find(m);
    return it != p.Missions.end() && it->second.Wins > 0;
  };
  // Tested before the campaign lock, so a mission already won reports Won even where the campaign
  // is barred.
  if (won(list[size_t(index)])) return TMissionState::Won;
  if (!CampaignUnlocked(p, campaign)) return TMissionState::Locked;
  // With 900 and 901 won, index 2 is Open, while index 3 is Locked because 902 is still to be won.
  for (int32_t i = 0; i < index; ++i)
    if (!won(list[size_t(i)])) return TMissionState::Locked;
  return TMissionState::Open;
}

std::string PilotRecordText(const TPilotRecord& r) {
  std::string t = "[Record]\r\nVersion=1\r\n";
  for (int s = 0; s < kPilotSlots; ++s) {
    const TPilot& p = r.Pilots[size_t(s)];
    if (!p.Used) continue;
    t.append("[").append(SlotSection(s)).append("]\r\n");
    // Quoted, so that the reader, which drops one pair of enclosing quotes,
    // gives back a name that starts or ends with a space or a quote as it is.
    t += "Name=\"" + Utf8ToCp932(p.Name) + "\"\r\n";
    for (auto [key, v] : {std::pair{"Credits", p.Credits},
                          {"Flown", p.Flown},
                          {"Won", p.Won},
                          {"SoloKills", p.SoloKills},
                          {"SharedKills", p.SharedKills},
                          {"Lost", p.Lost}})
      t += std::string(key) + "=" + std::to_string(v) + "\r\n";
    for (const auto& [mission, m] : p.Missions) {
      const std::string k = MissionKey(mission);
      t += k + "Attempts=" + std::to_string(m.Attempts) + "\r\n";
      t += k + "Wins=" + std::to_string(m.Wins) + "\r\n";
      t += k + "Best=" + std::to_string(m.Best) + "\r\n";
    }
  }
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08X", unsigned(Crc32(t)));
  return t + kCheckHead + sum + "\r\n";
}

std::string ReadPilotRecord(const std::string& path, TPilotRecord& r) {
  r = TPilotRecord{};
  std::vector<uint8_t> read;
  TReadInfo info;
  const std::string what = TrF("パイロット記録 %s", path);
  if (const std::string why = ReadWholeFile(path, read, kPilotMaxBytes, &info); !why.empty())
    return info.Missing ? std::string() : ReadFailure(what, why);
  std::string bytes(read.begin(), read.end());
  if (bytes.empty()) return DamagedFile(what, ReasonEmpty());
  const size_t at = bytes.rfind(kCheckHead);
  if (at == std::string::npos) return DamagedFile(what, ReasonCutShort());
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08X", unsigned(Crc32(bytes.substr(0, at))));
  if (bytes.substr(at) != std::string(kCheckHead) + sum + "\r\n") return DamagedFile(what, ReasonMismatch());

  // The text checked is the text read: the file is not read a second time.
  const TIniFile ini(path, std::move(bytes));
  if (ini.ReadInteger("Record", "Version", 0) != 1) return DamagedFile(what, Tr("この版では読めない形式です"));
  for (int s = 0; s < kPilotSlots; ++s) {
    const std::string sec = SlotSection(s);
    if (ini.ReadSection(sec).empty()) continue;
    TPilot& p = r.Pilots[size_t(s)];
    p.Used = true;
    p.Name = Cp932ToUtf8(ini.ReadString(sec, "Name", ""));
    p.Credits = ini.ReadInteger(sec, "Credits", 0);
    p.Flown = ini.ReadInteger(sec, "Flown", 0);
    p.Won = ini.ReadInteger(sec, "Won", 0);
    p.SoloKills = ini.ReadInteger(sec, "SoloKills", 0);
    p.SharedKills = ini.ReadInteger(sec, "SharedKills", 0);
    p.Lost = ini.ReadInteger(sec, "Lost", 0);
    for (int32_t c = 0; c < kCampaigns; ++c)
      for (int32_t m : CampaignMissions(c)) {
        const std::string k = MissionKey(m);
        if (!ini.ValueExists(sec, k + "Attempts")) continue;
        TPilotMission& pm = p.Missions[m];
        pm.Attempts = ini.ReadInteger(sec, k + "Attempts", 0);
        pm.Wins = ini.ReadInteger(sec, k + "Wins", 0);
        pm.Best = ini.ReadInteger(sec, k + "Best", 0);
      }
  }
  return {};
}

std::string WritePilotRecord(const std::string& path, const TPilotRecord& r) {
  return WriteFileWhole(path, PilotRecordText(r));
}

std::string UpdatePilotRecord(const std::string& path, const TPilotRecord& mine,
                              const std::function<void(TPilotRecord&)>& change, TPilotRecord& written,
                              std::string& damaged) {
  const size_t slash = path.rfind('/');
  TRecordLock lock(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
  damaged = ReadPilotRecord(path, written);
  if (!damaged.empty()) {
    // Kept aside for the player to look at; this game's own copy goes on.
    const std::string aside = SetAsideDamagedFile(path);
    damaged = aside.empty() ? TrF("%s。このゲームの記録で書き直します（元のファイルは移せませんでした）", damaged)
                            : TrF("%s。%s として残し、このゲームの記録で書き直します", damaged, aside);
    written = mine;
  }
  change(written);
  return WritePilotRecord(path, written);
}

std::string SetAsideDamagedFile(const std::string& path) {
  // Tries ".bad", then ".bad2" up to ".bad99", and takes the first free name so that earlier
  // damaged files are kept. With all of them taken the result is empty, as for a failed rename.
  for (int n = 1; n < 100; ++n) {
    const std::string to = path + (n == 1 ? ".bad" : ".bad" + std::to_string(n));
    if (FileExists(to)) continue;
    return std::rename(path.c_str(), to.c_str()) == 0 ? to : std::string();
  }
  return {};
}

}  // namespace orv

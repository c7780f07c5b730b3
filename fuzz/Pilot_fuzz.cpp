// Any bytes as the pilot's record (Pilot.orv). The first byte picks the form:
// odd, the bytes are the file as they are (its check line mostly fails);
// even, the rest gets a correct check line, so the reader goes on to the
// record itself. A record read is used as the campaign pages use it, and
// saving it and reading it again keeps it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCommon.h"
#include "ui/Pilot.h"

namespace {

using orvfuzz::Fail;

uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// What the menu asks of a pilot.
void Use(const orv::TPilot& p) {
  volatile int32_t sink = orv::PilotRank(p.Credits) + orv::PilotGradeLimit(p.Credits);
  for (int32_t c = -1; c <= orv::kCampaigns; ++c) {
    sink = sink + orv::CampaignUnlocked(p, c) + orv::CampaignWins(p, c);
    for (int32_t i = -1; i <= int32_t(orv::CampaignMissions(c).size()); ++i)
      sink = sink + int32_t(orv::MissionStateFor(p, c, i));
  }
}

// A name the reader unquotes is not one the writer can keep; such a name
// cannot be chosen in the game.
bool Quoted(const std::string& s) { return s.size() >= 2 && (s[0] == '"' || s[0] == '\'') && s.back() == s[0]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08X", unsigned(Crc32(bytes)));
    bytes += std::string("[Check]\r\nSum=") + sum + "\r\n";
  }
  const std::string path = orvfuzz::PutFile("Pilot.orv", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

  orv::TPilotRecord r;
  const std::string err = orv::ReadPilotRecord(path, r);
  if (!err.empty()) {
    if (!(r == orv::TPilotRecord{})) Fail("a damaged record was not emptied");
    if (err.find(path) == std::string::npos) Fail("report does not name the file: " + err);
    return 0;
  }
  for (const orv::TPilot& p : r.Pilots) Use(p);

  // Saved and read twice: the second reading is the first one again.
  const std::string again = orvfuzz::ScratchDir() + "Again.orv";
  orv::TPilotRecord r2, r3;
  if (std::string e = orv::WritePilotRecord(again, r); !e.empty()) Fail(e);
  if (std::string e = orv::ReadPilotRecord(again, r2); !e.empty()) Fail("a saved record does not read: " + e);
  if (std::string e = orv::WritePilotRecord(again, r2); !e.empty()) Fail(e);
  if (std::string e = orv::ReadPilotRecord(again, r3); !e.empty()) Fail("a saved record does not read: " + e);
  for (int s = 0; s < orv::kPilotSlots; ++s) {
    orv::TPilot a = r2.Pilots[size_t(s)], b = r3.Pilots[size_t(s)];
    if (Quoted(a.Name)) a.Name = b.Name;
    if (!(a == b)) Fail("pilot " + std::to_string(s + 1) + " changes when saved again");
  }
  return 0;
}

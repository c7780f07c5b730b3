// Any bytes as the data archive (orv.qda): opened, listed, every entry read
// (by its own name and by the name in other letter case) and loaded as a
// picture, as the game loads its sheets. Damage is reported, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "platform/Archive.h"
#include "platform/Surface.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = orvfuzz::PutFile("orv.qda", data, size);
  orv::TArchive a;
  const std::string err = a.Open(path);
  if (!err.empty()) {
    if (a.IsOpen()) orvfuzz::Fail("a refused archive is open");
    if (err.rfind(path, 0) != 0) orvfuzz::Fail("report does not name the archive: " + err);
    orvfuzz::MarkOutcome(err);
    return 0;
  }
  const std::vector<std::string> names = a.Names();
  std::vector<uint8_t> bytes, again;
  size_t tried = 0;
  for (const std::string& name : names) {
    if (++tried > 16) break;
    bytes.clear();
    if (std::string e = a.Read(name, bytes); !e.empty()) {
      std::string why = e.substr(path.size());
      if (size_t at = why.find(name); at != std::string::npos) why.erase(at, name.size());
      orvfuzz::MarkOutcome(why);
      continue;
    }
    orv::TDDDDSurface s;
    (void)s.LoadBMPFromMemory(bytes.data(), bytes.size(), name);
    // Another spelling finds the same entry when no other name matches it.
    size_t alike = 0;
    for (const std::string& n : names) alike += Upper(n) == Upper(name);
    if (alike == 1) {
      again.clear();
      if (std::string e = a.Read(Upper(name), again); !e.empty() || again != bytes)
        orvfuzz::Fail("entry " + name + " not found the same in capitals: " + e);
    }
  }
  // A name no entry has is not found.
  const std::string missing = "no such entry.bmp";
  bytes.clear();
  if (a.Read(missing, bytes).empty()) {
    bool listed = false;
    for (const std::string& n : names) listed = listed || Upper(n) == Upper(missing);
    if (!listed) orvfuzz::Fail("a missing entry was read");
  }
  return 0;
}

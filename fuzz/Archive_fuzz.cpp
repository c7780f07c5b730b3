// Any bytes as the data archive (orv.qda): opened, listed, every entry read
// (by its own name and by the name in other letter case) and loaded as a
// picture, as the game loads its sheets. Damage is reported, never a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // Pictures read ahead on worker threads are the pictures read in turn:
  // the same pixels and the same message.
  {
    std::vector<std::string> some(names.begin(), names.begin() + std::min<size_t>(names.size(), 8));
    orv::TArchive ahead;
    if (!ahead.Open(path).empty()) orvfuzz::Fail("the archive did not open a second time");
    ahead.Prefetch(some);
    for (const std::string& name : some) {
      orv::TDDDDSurface plain, early;
      const std::string e1 = a.ReadPicture(name, plain), e2 = ahead.ReadPicture(name, early);
      if (e1 != e2) orvfuzz::Fail("read ahead, " + name + " reports otherwise: " + e1 + " / " + e2);
      if (plain.Width() != early.Width() || plain.Height() != early.Height() ||
          (plain.Width() > 0 && plain.Height() > 0 &&
           std::memcmp(plain.Pixels(), early.Pixels(), size_t(plain.Width()) * size_t(plain.Height()) * 4) != 0))
        orvfuzz::Fail("read ahead, " + name + " has other pixels");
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

// Any bytes as the options file (Options.orv) and, through it, the INI reader
// every settings and mission file goes through: the game's options read and
// written back, every key of a few sections looked up, and keys written. A
// write changes its key and nothing else the reader sees.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "app/ORVmain.h"
#include "platform/Ini.h"
#include "platform/headless/Headless.h"

namespace {

using orvfuzz::Fail;

struct TFuzzGame {
  TFuzzGame() : H(orvfuzz::ScratchDir()), F(H.Devices()) { F.ProgramDir = orvfuzz::ScratchDir(); }
  orv::THeadless H;
  orv::TForm1 F;
};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

const char* const kSections[] = {"OPTION", "Mission", ""};

// What the reader shows of the probed sections: lower-case section and key to value.
using TView = std::map<std::pair<std::string, std::string>, std::string>;

TView Look(const orv::TIniFile& ini) {
  TView view;
  for (const char* s : kSections) {
    const std::vector<std::string> keys = ini.ReadSection(s);
    size_t n = 0;
    for (const std::string& k : keys) {
      if (++n > 64) break;
      if (!ini.ValueExists(s, k)) Fail("listed key " + k + " does not exist");
      // Two defaults: a value may well be either of them.
      const std::string v = ini.ReadString(s, k, "\x01");
      if (v != ini.ReadString(s, k, "\x02")) Fail("listed key " + k + " has no value");
      int parsed = 0;
      const int expect = orv::ParseIniInteger(v, parsed) ? parsed : -12345;
      if (ini.ReadInteger(s, k, -12345) != expect) Fail("integer of " + k + " is not its value parsed");
      if (!view.emplace(std::pair{Lower(s), Lower(k)}, v).second) Fail("key " + k + " listed twice");
      if (ini.ReadString(Lower(s), Lower(k), "\x02") != v) Fail("key " + k + " reads otherwise in lower case");
    }
  }
  return view;
}

struct TOptions {
  int32_t ABLEND, SeVol, BGMVol, AutoRec, Force60Loop, EasyMode, RevControl;
  bool NoFrameSkip;
  int32_t FSkipThresh;
  explicit TOptions(const orv::TForm1& f)
      : ABLEND(f.ABLEND),
        SeVol(f.SeVol),
        BGMVol(f.BGMVol),
        AutoRec(f.AutoRec),
        Force60Loop(f.Force60Loop),
        EasyMode(f.EasyMode),
        RevControl(f.RevControl),
        NoFrameSkip(f.NoFrameSkip),
        FSkipThresh(f.FSkipThresh) {}
  bool operator==(const TOptions&) const = default;
};

// Whether every key of [OPTION] the game reads holds an integer, or is absent.
bool NoIntegerKeysLeft(const std::string& path) {
  const orv::TIniFile ini(path);
  int v;
  for (const char* k : {"ABLEND", "SeVol", "BGMVol", "AutoRec", "Force60Loop", "EasyMode", "RevControl", "NoFrameSkip",
                        "FSkipThresh"})
    if (ini.ValueExists("OPTION", k) && !orv::ParseIniInteger(ini.ReadString("OPTION", k, ""), v)) return false;
  for (const char* k : {"Left", "Top", "Width", "Height", "Maximized", "FullScreen", "Smooth"})
    if (ini.ValueExists("WINDOW", k) && !orv::ParseIniInteger(ini.ReadString("WINDOW", k, ""), v)) return false;
  return true;
}

}  // namespace

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<TFuzzGame> game = std::make_unique<TFuzzGame>();
  orv::TForm1& f = game->F;
  const std::string path = orvfuzz::PutFile("Options.orv", data, size);

  f.ReadOptions();
  if (f.Force60Loop < 0 || f.Force60Loop > 1) Fail("Force60Loop out of its table");
  if (f.FSkipThresh < 1) Fail("FSkipThresh below 1");
  const TOptions read(f);

  orv::TIniFile ini(path);
  const TView before = Look(ini);

  // A key of the file changed, one added: both read back, the rest as it was.
  if (std::string e = ini.WriteInteger("OPTION", "SeVol", 7); !e.empty()) Fail(e);
  if (std::string e = ini.WriteString("Mission", "Added", "v=1;x"); !e.empty()) Fail(e);
  for (const orv::TIniFile& r : {ini, orv::TIniFile(path)}) {
    if (r.ReadInteger("OPTION", "SeVol", -1) != 7) Fail("written SeVol does not read back");
    if (r.ReadString("Mission", "Added", "") != "v=1;x") Fail("added key does not read back");
    TView after = Look(r);
    for (const auto& [k, v] : before) {
      if (k == std::pair<std::string, std::string>{"option", "sevol"} ||
          k == std::pair<std::string, std::string>{"mission", "added"})
        continue;
      auto it = after.find(k);
      if (it == after.end() || it->second != v) Fail("key " + k.second + " of [" + k.first + "] changed by a write");
    }
  }

  // The game's own write keeps what it read, and leaves none of the garbage
  // the reading reported, nor any value that is no integer.
  orvfuzz::PutFile("Options.orv", data, size);
  game->H.TakeReports();
  f.ReadOptions();
  const bool reported = !game->H.TakeReports().empty();
  if ((orv::TIniFile(path).Damage().Lines > 0 || !NoIntegerKeysLeft(path)) && !reported)
    Fail("damage in the file was not reported");
  f.WriteOptions();
  for (const std::string& r : game->H.TakeReports())
    if (r.find("設定を保存できません") != std::string::npos) Fail("writing the options failed: " + r);
  if (orv::TIniFile(path).Damage().Lines > 0) Fail("garbage was written back");
  if (!NoIntegerKeysLeft(path)) Fail("a value that is no integer was written back");
  f.ReadOptions();
  if (!(TOptions(f) == read)) Fail("the options do not survive being written");
  return 0;
}

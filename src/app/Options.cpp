#include <algorithm>

#include "app/ORVmain.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Language.h"

namespace orv {

namespace {

constexpr const char* kSection = "OPTION";
// Where the window was when the game last ended; the display makes it there.
constexpr const char* kWindow = "WINDOW";

// Far enough for any desktop of several screens, near enough that a typo
// cannot ask for a window the display cannot make.
constexpr int kFarthest = 16384;

TWindowPlacement ReadPlacement(const TIniFile& ini) {
  TWindowPlacement p;
  if (ini.ReadSection(kWindow).empty()) return p;
  p.Known = true;
  p.X = std::clamp(ini.ReadInteger(kWindow, "Left", 0), -kFarthest, kFarthest);
  p.Y = std::clamp(ini.ReadInteger(kWindow, "Top", 0), -kFarthest, kFarthest);
  // Smaller than a quarter of the picture the screen cannot be read.
  p.W = std::clamp(ini.ReadInteger(kWindow, "Width", 640), 320, kFarthest);
  p.H = std::clamp(ini.ReadInteger(kWindow, "Height", 480), 240, kFarthest);
  p.Maximized = ini.ReadInteger(kWindow, "Maximized", 0) != 0;
  p.FullScreen = ini.ReadInteger(kWindow, "FullScreen", 0) != 0;
  p.Smooth = ini.ReadInteger(kWindow, "Smooth", 0) != 0;
  return p;
}

void AddPlacement(std::vector<TIniValue>& values, const TWindowPlacement& p) {
  for (auto [key, v] : {std::pair{"Left", p.X},
                        {"Top", p.Y},
                        {"Width", p.W},
                        {"Height", p.H},
                        {"Maximized", int(p.Maximized)},
                        {"FullScreen", int(p.FullScreen)},
                        {"Smooth", int(p.Smooth)}})
    values.push_back({kWindow, key, std::to_string(v)});
}

// The options WriteOptions keeps, as the game uses them now.
void AddKeptOptions(std::vector<TIniValue>& values, const TForm1& f) {
  for (auto [key, value] : {std::pair{"ABLEND", f.ABLEND},
                            {"SeVol", f.SeVol},
                            {"BGMVol", f.BGMVol},
                            {"AutoRec", f.AutoRec},
                            {"Force60Loop", f.Force60Loop},
                            {"EasyMode", f.EasyMode},
                            {"RevControl", f.RevControl}})
    values.push_back({kSection, key, std::to_string(value)});
}

// Every integer the game keeps in the file, with the value it uses now: what
// goes back in place of a value that is no integer.
std::vector<TIniValue> OptionFileValues(const TForm1& f) {
  std::vector<TIniValue> values;
  AddKeptOptions(values, f);
  for (auto [key, value] : {std::pair{"NoFrameSkip", int(f.NoFrameSkip)}, {"FSkipThresh", f.FSkipThresh}})
    values.push_back({kSection, key, std::to_string(value)});
  AddPlacement(values, f.Dev.Display->Placement());
  return values;
}

// The keys of values present in the file whose value does not parse.
std::vector<const TIniValue*> NonIntegerKeys(const TIniFile& ini, const std::vector<TIniValue>& values) {
  std::vector<const TIniValue*> bad;
  int v;
  for (const TIniValue& k : values)
    if (ini.ValueExists(k.Section, k.Key) && !ParseIniInteger(ini.ReadString(k.Section, k.Key, ""), v))
      bad.push_back(&k);
  return bad;
}

// What is wrong with the file, "" when nothing: its garbage lines and the
// values that are no integers, which the next write mends.
std::string OptionsDamage(const TIniFile& ini, const std::vector<TIniValue>& values) {
  std::string why;
  const TIniDamage d = ini.Damage();
  if (d.Lines > 0)
    why = TrF("%s 行目から読めない行が %s 行あります", d.FirstLine, d.Lines);
  std::string keys;
  for (const TIniValue* k : NonIntegerKeys(ini, values))
    keys += (keys.empty() ? std::string() : Tr("、")) + "[" + k->Section + "] " + k->Key;
  if (!keys.empty()) why += (why.empty() ? std::string() : Tr("。")) + TrF("%s の値が整数ではありません", keys);
  if (why.empty()) return {};
  return DamagedFile(ini.Path(), TrF("%s。既定の値を使い、次に保存するときに直します", why));
}

}  // namespace

std::string TForm1::OptionsPath() const { return WriteFolder() + "Options.orv"; }

// An installed game's player starts from the defaults: the installed folder
// holds no options file of its own, and one placed there by hand is not read
// (its keys would otherwise vanish at the first write to the player's copy).
void TForm1::ReadOptions() {
  TIniFile ini(OptionsPath());
  ABLEND = ini.ReadInteger(kSection, "ABLEND", 0);
  SeVol = ini.ReadInteger(kSection, "SeVol", 2);
  BGMVol = ini.ReadInteger(kSection, "BGMVol", 0);
  AutoRec = ini.ReadInteger(kSection, "AutoRec", 1);
  // Only rows 0 and 1 of the pacing table exist.
  Force60Loop = ini.ReadInteger(kSection, "Force60Loop", 0);
  if (Force60Loop < 0) Force60Loop = 0;
  if (Force60Loop > 1) Force60Loop = 1;
  EasyMode = ini.ReadInteger(kSection, "EasyMode", 1);
  RevControl = ini.ReadInteger(kSection, "RevControl", 1);
  NoFrameSkip = ini.ReadInteger(kSection, "NoFrameSkip", 0) == 1;
  FSkipThresh = ini.ReadInteger(kSection, "FSkipThresh", 55);
  if (FSkipThresh < 1) FSkipThresh = 55;
  // The player's choice of language; without one the environment's is shown.
  LanguageOption = ini.ReadString(kSection, "Language", "");
  // Before the screen-mode dialog: the window is made where this says.
  const TWindowPlacement placement = ReadPlacement(ini);
  Dev.Display->SetPlacement(placement);
  LastEndedInWindow = placement.Known && !placement.FullScreen;
  ReadKeyOptions(ini);
  // A file that cannot be read, or holds garbage, is said once (in the
  // language the options choose); the game goes on with the defaults for
  // what it could not read.
  const std::string why = ini.ReadError();
  if (why.empty() && OptionsDamage(ini, OptionFileValues(*this)).empty()) return;
  ChooseTextLanguage();
  if (!why.empty())
    Dev.System->Report(TrF("%s。既定の設定で始めます", ReadFailure(ini.Path(), Tr(why))));
  else
    Dev.System->Report(OptionsDamage(ini, OptionFileValues(*this)));
}

namespace {

// One write of the options file, reported once when it fails. The file is
// read anew under the folder's lock and only the given keys change, so what
// another game in the folder wrote meanwhile stays; garbage in it goes, and
// a value that is no integer gets the one the game uses.
bool WriteOptionValues(TForm1& f, const std::vector<TIniValue>& values) {
  std::string e = f.MakeWriteFolder();
  if (e.empty()) {
    TRecordLock lock(f.WriteFolder());
    TIniFile ini(f.OptionsPath());
    std::vector<TIniValue> all = values;
    const std::vector<TIniValue> current = OptionFileValues(f);
    for (const TIniValue* k : NonIntegerKeys(ini, current)) all.insert(all.begin(), *k);
    e = ini.WriteValues(all, ini.Damage().Lines > 0);
  }
  if (e.empty()) return true;
  f.Dev.System->Report(TrF("設定を保存できません: %s", e));
  return false;
}

}  // namespace

void TForm1::WriteOptions() {
  std::vector<TIniValue> values;
  AddKeptOptions(values, *this);
  // Only a language the player chose is kept: one taken from the environment
  // follows the environment next time too.
  if (!LanguageOption.empty()) values.push_back({kSection, "Language", LanguageOption});
  if (const TWindowPlacement p = Dev.Display->Placement(); p.Known) AddPlacement(values, p);
  AddKeyOptions(values);
  // The exit page ends the game next: the box comes up now or never.
  if (!WriteOptionValues(*this, values)) Dev.System->FlushReports();
}

void TForm1::WriteNoFrameSkip() { WriteOptionValues(*this, {{kSection, "NoFrameSkip", NoFrameSkip ? "1" : "0"}}); }

void TForm1::WriteWindowPlacement() {
  const TWindowPlacement p = Dev.Display->Placement();
  if (!p.Known) return;
  std::vector<TIniValue> values;
  AddPlacement(values, p);
  WriteOptionValues(*this, values);
}

}  // namespace orv

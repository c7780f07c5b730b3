#include <algorithm>

#include "app/ORVmain.h"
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
}

namespace {

// One write of the options file, reported once when it fails.
bool WriteOptionValues(TForm1& f, const std::vector<TIniValue>& values) {
  std::string e = f.MakeWriteFolder();
  if (e.empty()) e = TIniFile(f.OptionsPath()).WriteValues(values);
  if (e.empty()) return true;
  f.Dev.System->Report(TrF("設定を保存できません: %s", e));
  return false;
}

}  // namespace

void TForm1::WriteOptions() {
  std::vector<TIniValue> values;
  for (auto [key, value] : {std::pair{"ABLEND", ABLEND},
                            {"SeVol", SeVol},
                            {"BGMVol", BGMVol},
                            {"AutoRec", AutoRec},
                            {"Force60Loop", Force60Loop},
                            {"EasyMode", EasyMode},
                            {"RevControl", RevControl}})
    values.push_back({kSection, key, std::to_string(value)});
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

#include "app/ORVmain.h"
#include "platform/Ini.h"

namespace orv {

namespace {
constexpr const char* kSection = "OPTION";
}

std::string TForm1::OptionsPath() const { return ProgramDir + "Options.orv"; }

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
}

void TForm1::WriteOptions() {
  TIniFile ini(OptionsPath());
  std::string err;
  for (auto [key, value] : {std::pair{"ABLEND", ABLEND}, {"SeVol", SeVol}, {"BGMVol", BGMVol},
                            {"AutoRec", AutoRec}, {"Force60Loop", Force60Loop}, {"EasyMode", EasyMode},
                            {"RevControl", RevControl}}) {
    std::string e = ini.WriteInteger(kSection, key, value);
    if (!e.empty() && err.empty()) err = e;
  }
  if (!err.empty()) Dev.System->Report(err);
}

void TForm1::WriteNoFrameSkip() {
  TIniFile ini(OptionsPath());
  std::string e = ini.WriteInteger(kSection, "NoFrameSkip", NoFrameSkip ? 1 : 0);
  if (!e.empty()) Dev.System->Report(e);
}

}  // namespace orv

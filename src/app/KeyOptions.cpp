// The player's keys and pad buttons in the options file, section [KEYS]: read
// with the other options at start-up, written with them at exit.
#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {
constexpr const char* kKeysSection = "KEYS";
}  // namespace

void TForm1::ReadKeyOptions(const TIniFile& ini) {
  Controls = DefaultControls();
  KeysSectionRead = !ini.ReadSection(kKeysSection).empty();
  if (KeysSectionRead) {
    const std::string e = ReadControlValues(
        [&ini](const std::string& key, std::string& value) {
          if (!ini.ValueExists(kKeysSection, key)) return false;
          value = ini.ReadString(kKeysSection, key, "");
          return true;
        },
        Controls);
    // Read once, at start-up: the report comes up once.
    if (!e.empty())
      Dev.System->Report(TrF("Options.orv の [KEYS] が壊れています（%s）。キーとパッドは初期設定で使います", e));
  }
  ApplyControls();
}

void TForm1::AddKeyOptions(std::vector<TIniValue>& values) const {
  // A file that never had the section keeps its old shape.
  if (!KeysSectionRead && Controls == DefaultControls()) return;
  for (const auto& [key, value] : ControlValues(Controls)) values.push_back({kKeysSection, key, value});
}

void TForm1::ApplyControls() { Dev.Input->SetControls(Controls); }

}  // namespace orv

// Any bytes as the brief file (brief.orv): read as the game reads it at
// start-up, then the briefing of every mission cut from it, a mission file's
// message split the same way, and the splitter on the raw bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "app/ORVmain.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"

namespace {

using orvfuzz::Fail;

struct TFuzzGame {
  TFuzzGame() : H(orvfuzz::ScratchDir()), F(H.Devices()) {
    F.SeedFixed = true;
    F.ProgramDir = orvfuzz::ScratchDir();
    F.InitGameTables();
    F.BuildCatalogue();
    std::set<std::string> seen;
    for (const orv::TMissionData& m : F.MissionData)
      if (!m.CodeName.empty() && seen.insert(m.CodeName).second) Codes.push_back(m.CodeName);
  }
  orv::THeadless H;
  orv::TForm1 F;
  std::vector<std::string> Codes;
};

void CheckLines(const std::array<std::string, orv::kBriefLines>& lines, int32_t count, const char* what) {
  if (count < 0 || count > orv::kBriefLines) Fail(std::string(what) + ": line count " + std::to_string(count));
  for (const std::string& l : lines)
    if (!orv::IsValidUtf8(l)) Fail(std::string(what) + ": a line is not UTF-8");
}

}  // namespace

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<TFuzzGame> game = std::make_unique<TFuzzGame>();
  orv::TForm1& f = game->F;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Start-up: the file's lines joined into the game's text.
  std::vector<std::string> lines;
  if (!orv::ReadLines(orvfuzz::PutFile("brief.orv", data, size), lines)) Fail("cannot read the brief file");
  f.BriefText.clear();
  for (const std::string& l : lines) f.BriefText += orv::Cp932ToUtf8(l);

  f.ChosenMission = 1;
  for (const std::string& code : game->Codes) {
    f.LoadBriefing(code);
    CheckLines(f.Brief.BriefLines, f.Brief.LineCount, code.c_str());
  }
  // A mission file's message.
  f.ChosenMission = 899;
  f.SelectedAppend.Comment = orv::Cp932ToUtf8(bytes);
  f.LoadBriefing("");
  CheckLines(f.Brief.BriefLines, f.Brief.LineCount, "message");

  std::array<std::string, orv::kBriefLines> split;
  CheckLines(split, orv::SplitBriefSection(bytes, split), "raw");
  return 0;
}

// Whole games with keys of the player's own, through the code of "orvtool
// run": a fire key assigned on the controls page flies the battle (the old
// one no longer fires), the battle pauses and goes on, and the exit page keeps
// the key in [KEYS]; "--options" sets [KEYS] before start, and a damaged
// value there is reported once and leaves the defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFixture.h"
#include "ScriptRun.h"
#include "orvtool/Tool.h"
#include "platform/Ini.h"

namespace orv {
namespace {

using nlohmann::json;

constexpr TInputCode kJ = 13, kZ = 29;

struct TKeysRun : test::TScriptRun {
  std::vector<bool> Paused;
  bool Holds(int frame, TInputCode c) const {
    const auto held = tool::HeldInputsAt(Script, frame);
    return std::find(held.begin(), held.end(), c) != held.end();
  }
};

TKeysRun RunKeys(const std::string& script, int frames, const std::string& work,
                 std::vector<std::string> options = {}) {
  TKeysRun r;
  test::RunScriptInto(
      r, script, frames,
      [&](tool::TRunOptions& o) {
        o.Work = work;
        o.Options = std::move(options);
      },
      [&](const json&, const TForm1& f) { r.Paused.push_back(f.Paused); });
  return r;
}

// The player's rounds over the battle frames that hold key c.
std::pair<int, int> RoundsWhileHeld(const TKeysRun& r, TInputCode c) {
  int first = -1, last = -1;
  for (size_t n = 0; n < r.Frames.size(); ++n) {
    if (!r.Frames[n].contains("battle") || !r.Holds(int(n), c)) continue;
    const int rounds = r.Frames[n]["battle"]["Rounds"];
    if (first < 0) first = rounds;
    last = rounds;
  }
  return {first, last};
}

TEST(KeysRun, AssignedFireKeyFliesPausesAndIsKept) {
  const std::string work = test::MakeTempDir();
  const TKeysRun r = RunKeys("keys.txt", 1400, work);
  const std::string options = test::ReadFile(work + "Options.orv");
  std::filesystem::remove_all(work);
  EXPECT_EQ(r.Result.Summary["terminated"], true);

  bool sawPage = false;
  for (const json& j : r.Frames) sawPage = sawPage || (j.contains("menu") && j["menu"]["Page"] == mpKeys);
  EXPECT_TRUE(sawPage);

  const auto [zFirst, zLast] = RoundsWhileHeld(r, kZ);
  ASSERT_GE(zFirst, 0) << "Z was not held in the battle";
  EXPECT_EQ(zLast, zFirst) << "Z still fires";
  const auto [jFirst, jLast] = RoundsWhileHeld(r, kJ);
  ASSERT_GE(jFirst, 0) << "J was not held in the battle";
  EXPECT_LE(jLast, jFirst - 3) << "J does not fire";

  // The pause: 120 frames of the battle in which its clock stands still and
  // the music is held; then it goes on.
  int pauseStart = -1, pauseEnd = -1;
  for (size_t n = 0; n < r.Paused.size(); ++n) {
    if (r.Paused[n] && pauseStart < 0) pauseStart = int(n);
    if (!r.Paused[n] && pauseStart >= 0 && pauseEnd < 0) pauseEnd = int(n);
  }
  ASSERT_GE(pauseStart, 0);
  EXPECT_EQ(pauseEnd - pauseStart, 120);
  for (int n = pauseStart; n < pauseEnd; ++n) {
    EXPECT_EQ(r.Frames[size_t(n)]["GameState"], "gsBattle");
    EXPECT_EQ(r.Frames[size_t(n)]["FrameCount"], r.Frames[size_t(pauseStart)]["FrameCount"]) << n;
  }
  EXPECT_EQ(r.Frames[size_t(pauseEnd)]["FrameCount"], r.Frames[size_t(pauseStart)]["FrameCount"].get<int>() + 1);
  ASSERT_FALSE(r.Frames[size_t(pauseStart)]["music"].empty());
  EXPECT_EQ(r.Frames[size_t(pauseStart)]["music"][0]["op"], "pause");
  ASSERT_FALSE(r.Frames[size_t(pauseEnd)]["music"].empty());
  EXPECT_EQ(r.Frames[size_t(pauseEnd)]["music"][0]["op"], "resume");

  // はい on the exit page wrote the key with the other options.
  EXPECT_NE(options.find("[KEYS]\r\nConfirm=J,Space\r\n"), std::string::npos) << options;
  EXPECT_NE(options.find("Cancel=X,Escape\r\n"), std::string::npos) << options;
}

TEST(KeysRun, OptionsSetTheKeysBeforeStartAndADamagedOneIsReported) {
  {
    const std::string work = test::MakeTempDir();
    const TKeysRun r = RunKeys("keys_options.txt", 800, work, {"Confirm=J/Space", "SeVol=0"});
    const TIniFile ini(work + "Options.orv");
    EXPECT_EQ(ini.ReadString("KEYS", "Confirm", ""), "J,Space");
    EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 0);
    std::filesystem::remove_all(work);
    EXPECT_TRUE(r.Result.Summary["startupReports"].empty()) << r.Result.Summary.dump(1);
    const auto [jFirst, jLast] = RoundsWhileHeld(r, kJ);
    ASSERT_GE(jFirst, 0);
    EXPECT_LE(jLast, jFirst - 3);
    const auto [zFirst, zLast] = RoundsWhileHeld(r, kZ);
    EXPECT_EQ(zLast, zFirst);
  }
  const TKeysRun r = RunKeys("keys_options.txt", 800, {}, {"Up=Q9"});
  const json& reports = r.Result.Summary["startupReports"];
  ASSERT_EQ(reports.size(), 1u) << reports.dump(1);
  EXPECT_NE(reports[0].get<std::string>().find("[KEYS]"), std::string::npos);
  // The defaults: Z fires, J does nothing.
  const auto [zFirst, zLast] = RoundsWhileHeld(r, kZ);
  ASSERT_GE(zFirst, 0);
  EXPECT_LE(zLast, zFirst - 3);
  const auto [jFirst, jLast] = RoundsWhileHeld(r, kJ);
  EXPECT_EQ(jLast, jFirst);
}

}  // namespace
}  // namespace orv

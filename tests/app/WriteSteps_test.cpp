// Every file the game keeps reaches its name the same way: written into a
// temporary beside it, flushed to the disk, and only then renamed (or, for a
// file that must replace nothing, linked) under its name, the folder flushed
// after. Seen through the system's file calls, for each of the game's writers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileSteps.h"
#include "GameFixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::string>;

const Steps kRenamed = {"open temporary",           "write temporary", "fsync temporary", "close temporary",
                        "rename temporary to file", "open folder",     "fsync folder",    "close folder"};
const Steps kLinked = {"open temporary",  "write temporary",        "fsync temporary",
                       "close temporary", "link temporary to file", "unlink temporary",
                       "open folder",     "fsync folder",           "close folder"};

TEST(GameWrites, EveryFileTheGameKeepsIsFlushedBeforeItTakesItsName) {
  struct TCase {
    const char* Name;
    const char* File;  // in the game's folder
    std::function<void(TForm1&)> Write;
    Steps Want;
  };
  const TCase cases[] = {
      {"options at the exit page", "Options.orv", [](TForm1& f) { f.WriteOptions(); }, kRenamed},
      {"the pilots' record", "Pilot.orv",
       [](TForm1& f) {
         TPilotRecord r;
         r.Pilots[0].Used = true;
         r.Pilots[0].Name = "隼";
         EXPECT_EQ(WritePilotRecord(f.PilotPath(), r), "");
       },
       kRenamed},
      {"the last battle's replay", "replay/last.orvrep",
       [](TForm1& f) {
         TReplay r;
         r.Mission = 0;
         r.Frames = 60;
         r.Checks = {{0, 1}, {60, 2}};
         f.AutoRec = 1;  // off: the last battle's file only
         f.SaveBattleReplay(r);
       },
       kRenamed},
      {"a snapshot", "snapshot/snap0.bmp", [](TForm1& f) { EXPECT_NE(f.SaveSnapshot(), ""); }, kLinked},
  };
  for (const TCase& c : cases) {
    const std::string dir = test::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir + "snapshot");
    fs::create_directories(dir + "replay");
    test::TTestGame g(dir);
    test::TFileSteps steps(dir + c.File);
    {
      TFileCallsScope scope(steps);
      c.Write(g.F);
    }
    EXPECT_EQ(steps.Steps, c.Want) << c.Name;
    EXPECT_TRUE(fs::is_regular_file(dir + c.File)) << c.Name;
    EXPECT_TRUE(g.H.TakeReports().empty()) << c.Name;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace orv

// The steps of the whole-file writers as the system sees them: a file takes
// its name only after its bytes were flushed to the disk, the folder is
// flushed after that, and a step that fails is the last one taken but the
// temporary's removal, the old file left as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSteps.h"
#include "TempFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::string>;

class WriteSteps : public test::TTempFolderTest {};

TEST_F(WriteSteps, AWholeWriteIsFlushedBeforeItsRenameAndTheFolderAfter) {
  const std::string path = Dir + "Options.orv";
  const std::string bytes(200000, 'x');
  for (const bool existed : {true, false}) {
    if (existed)
      Put(path, "old");
    else
      fs::remove(path);
    test::TFileSteps steps(path);
    std::string e;
    {
      TFileCallsScope scope(steps);
      e = WriteFileWhole(path, bytes);
    }
    EXPECT_EQ(e, "") << existed;
    EXPECT_EQ(steps.Steps, (Steps{"open temporary", "write temporary", "fsync temporary", "close temporary",
                                  "rename temporary to file", "open folder", "fsync folder", "close folder"}))
        << existed;
    EXPECT_TRUE(Get(path) == bytes) << existed;
    EXPECT_EQ(Names(), Steps{"Options.orv"}) << existed;
  }
}

TEST_F(WriteSteps, AFailedStepIsTheLastOneTakenButTheTemporarysRemoval) {
  const Steps upToClose = {"open temporary", "write temporary", "fsync temporary", "close temporary"};
  struct TCase {
    const char* Fail;
    Steps Want;
  };
  const TCase cases[] = {
      {"open temporary", {"open temporary"}},
      {"write temporary", {"open temporary", "write temporary", "close temporary", "unlink temporary"}},
      {"fsync temporary",
       {"open temporary", "write temporary", "fsync temporary", "close temporary", "unlink temporary"}},
      {"close temporary",
       {"open temporary", "write temporary", "fsync temporary", "close temporary", "unlink temporary"}},
      {"rename temporary to file",
       {"open temporary", "write temporary", "fsync temporary", "close temporary", "rename temporary to file",
        "unlink temporary"}},
  };
  for (const TCase& c : cases) {
    const std::string path = Dir + "Pilot.orv";
    Put(path, "old");
    test::TFileSteps steps(path);
    steps.FailStep = c.Fail;
    steps.Err = ENOSPC;
    std::string e;
    {
      TFileCallsScope scope(steps);
      e = WriteFileWhole(path, "new");
    }
    EXPECT_NE(e.find(path), std::string::npos) << c.Fail << ": the report names the file: " << e;
    EXPECT_EQ(steps.Steps, c.Want) << c.Fail;
    EXPECT_EQ(Get(path), "old") << c.Fail;
    EXPECT_EQ(Names(), Steps{"Pilot.orv"}) << c.Fail << ": no temporary left";
  }
}

// A new file (a snapshot, an automatic replay) is flushed before it is
// linked under its name, which it takes only when free; then the temporary
// goes and the folder is flushed. A failed step leaves no file and no temporary.
TEST_F(WriteSteps, ANewFileIsFlushedBeforeItIsLinkedUnderItsName) {
  auto name = [&](int n) { return Dir + "snap" + std::to_string(n) + ".bmp"; };
  Put(name(0), "zero");
  struct TCase {
    const char* Fail;
    Steps Want;
    bool Made;
  };
  const TCase cases[] = {
      {"",
       {"open temporary", "write temporary", "fsync temporary", "close temporary", "link temporary to file",
        "unlink temporary", "open folder", "fsync folder", "close folder"},
       true},
      {"fsync temporary",
       {"open temporary", "write temporary", "fsync temporary", "close temporary", "unlink temporary"},
       false},
      {"link temporary to file",
       {"open temporary", "write temporary", "fsync temporary", "close temporary", "link temporary to file",
        "unlink temporary"},
       false},
  };
  for (const TCase& c : cases) {
    fs::remove(name(1));
    test::TFileSteps steps(name(1));
    steps.FailStep = c.Fail;
    std::string taken, e;
    {
      TFileCallsScope scope(steps);
      e = WriteNewFile(name, 5, "BM one", taken);
    }
    EXPECT_EQ(e.empty(), c.Made) << c.Fail << ": " << e;
    EXPECT_EQ(taken, c.Made ? name(1) : "") << c.Fail;
    EXPECT_EQ(steps.Steps, c.Want) << c.Fail;
    EXPECT_EQ(Names(), c.Made ? (Steps{"snap0.bmp", "snap1.bmp"}) : Steps{"snap0.bmp"}) << c.Fail;
    EXPECT_EQ(Get(name(0)), "zero") << c.Fail;
  }
}

}  // namespace
}  // namespace orv

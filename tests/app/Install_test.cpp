#include <gtest/gtest.h>
#include <unistd.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::TTestGame;
using test::WriteFile;

// The files start-up needs, in dir; orv.qda only when asked for.
void FillGameFolder(const std::string& dir, bool archive) {
  std::filesystem::create_directories(dir + "wav");
  WriteFile(dir + "brief.orv", "A\r\n");
  for (const char* n : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) WriteFile(dir + "wav/" + n + ".mid", "MThd");
  if (archive) WriteFile(dir + "orv.qda", "");
}

struct FolderCase {
  const char* Name;
  bool ArchiveBesideProgram;
  bool ArchiveInShare;
  const char* Expected;  // relative to the prefix
};

TEST(DataFolder, InstalledDataIsFoundOnlyWhenTheProgramFolderHasNone) {
  const FolderCase cases[] = {
      {"portable folder", true, false, "bin/"},
      {"both: the program's own folder wins", true, true, "bin/"},
      {"installed", false, true, "share/orvanta/"},
      {"neither: the program's folder, whose reports name it", false, false, "bin/"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string prefix = MakeTempDir();
    FillGameFolder(prefix + "bin/", c.ArchiveBesideProgram);
    if (c.ArchiveInShare) FillGameFolder(prefix + "share/orvanta/", true);
    // The brief file is looked for in the working folder first: start elsewhere.
    ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
    TTestGame g(prefix + "bin/", false);
    g.F.PresetScreenMode = 0;
    ASSERT_TRUE(g.F.DDDD1Init());
    EXPECT_EQ(g.F.ProgramDir, prefix + c.Expected);
    EXPECT_EQ(g.F.BriefPath, prefix + c.Expected + "brief.orv");
  }
}

}  // namespace
}  // namespace orv

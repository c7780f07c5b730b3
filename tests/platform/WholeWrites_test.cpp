// Where the game keeps what it writes, and writes that leave either the old
// file or the whole new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The environment comes in as plain strings, so no case depends on the machine running it. The
// order is: the program's folder if writable, then an absolute XDG_DATA_HOME, then .local/share
// under an absolute HOME, and the program's folder again when neither path is usable. Trailing
// separators are dropped before the game's folder is added, so "/x/data//" gives
// "/x/data/orvanta/" and "/" gives "/orvanta/".
TEST(WriteDir, InstalledGamesWriteToThePlayersDataFolder) {
  struct TCase {
    const char* Name;
    bool Writable;
    TWriteEnv Env;
    std::string Expected;
  };
  const std::string prog = "/opt/game/share/orvanta/";
  const TCase cases[] = {
      {"writable folder keeps everything", true, {"/x/data", "/home/p"}, prog},
      {"writable folder without a home", true, {"", ""}, prog},
      {"absolute XDG_DATA_HOME", false, {"/x/data", "/home/p"}, "/x/data/orvanta/"},
      {"XDG_DATA_HOME with a trailing separator", false, {"/x/data//", "/home/p"}, "/x/data/orvanta/"},
      {"XDG_DATA_HOME at the root", false, {"/", "/home/p"}, "/orvanta/"},
      {"relative XDG_DATA_HOME is ignored", false, {"data", "/home/p"}, "/home/p/.local/share/orvanta/"},
      {"no XDG_DATA_HOME", false, {"", "/home/p"}, "/home/p/.local/share/orvanta/"},
      {"HOME with a trailing separator", false, {"", "/home/p/"}, "/home/p/.local/share/orvanta/"},
      {"neither variable", false, {"", ""}, prog},
      {"a relative HOME is no home", false, {"", "p"}, prog},
  };
  for (const TCase& c : cases) EXPECT_EQ(ChooseWriteDir(prog, c.Writable, c.Env), c.Expected) << c.Name;
}

class WholeWrite : public test::TTempFolderTest {};

// A cap on the size of files this process writes: a write past it fails
// (EFBIG) as on a full disk. Root is held to it as well.
struct TFileSizeCap {
  // The limit and the signal handler belong to the whole process, so hold one of these only around
  // the write under test. SIGXFSZ by default ends the process; ignoring it turns the oversized
  // write into an ordinary EFBIG error.
  explicit TFileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit cap = Old;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    cap.rlim_cur = bytes;
    Ok = setrlimit(RLIMIT_FSIZE, &cap) == 0;
  }
  // The limit goes back before the handler, so the default action of SIGXFSZ is never in force
  // while the cap still holds.
  ~TFileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &Old);
    signal(SIGXFSZ, OldHandler);
  }
  rlimit Old{};
  sighandler_t OldHandler;
  // False if the cap could not be set. Tests assert it first, since without a cap the write would
  // simply succeed.
  bool Ok = false;
};

TEST_F(WholeWrite, ReplacesTheFileAndLeavesNoTemporary) {
  const std::string path = Dir + "Options.orv";
  Put(path, "old");
  ASSERT_EQ(WriteFileWhole(path, "new bytes"), "");
  EXPECT_EQ(Get(path), "new bytes");
  ASSERT_EQ(WriteFileWhole(Dir + "empty", ""), "");
  EXPECT_TRUE(fs::exists(Dir + "empty"));
  EXPECT_EQ(fs::file_size(Dir + "empty"), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Options.orv", "empty"}));
}

// Whatever lies at the name older versions wrote their temporary under (a
// file, a folder, a link to a file elsewhere) neither blocks a write nor is
// written through: each write makes a temporary of its own.
TEST_F(WholeWrite, NothingAtTheOldTemporaryNameBlocksOrIsFollowed) {
  // The lambdas below capture these by reference, so the loop must fill them in before it calls
  // Squat.
  std::string path, outside;
  struct TCase {
    const char* Name;
    std::function<void()> Squat;
  };
  const TCase cases[] = {
      {"a file left by a write cut off", [&] { Put(path + ".tmp", "half"); }},
      {"a folder", [&] { fs::create_directory(path + ".tmp"); }},
      {"a link to another file", [&] { fs::create_symlink(outside, path + ".tmp"); }},
      {"a dangling link", [&] { fs::create_symlink(Dir + "nowhere", path + ".tmp"); }},
  };
  for (const TCase& c : cases) {
    // The framework has already set up a folder for the test body and will tear down the last one.
    // Each pass swaps in a fresh folder, so the paths are built again from Dir.
    TearDown();
    SetUp();
    path = Dir + "Pilot.orv";
    outside = Dir + "outside";
    Put(outside, "not yours");
    Put(path, "old");
    c.Squat();
    // Taken after the squatter is in place. For the dangling link, an equal listing afterwards
    // also shows that no "nowhere" was created through it.
    const std::vector<std::string> before = Names();
    EXPECT_EQ(WriteFileWhole(path, "new"), "") << c.Name;
    EXPECT_EQ(Get(path), "new") << c.Name;
    EXPECT_EQ(Get(outside), "not yours") << c.Name;
    EXPECT_EQ(Names(), before) << c.Name << ": the squatter stays, no temporary is left";
  }
}

TEST_F(WholeWrite, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const std::string old = "[OPTION]\r\nSeVol=1\r\n";
  const std::string big(64 * 1024, 'x');
  struct TCase {
    const char* Name;
    std::string Target;             // relative to Dir
    std::function<void()> Prepare;  // makes the write fail
    std::vector<std::string> Left;  // the folder's names afterwards
  };
  const TCase cases[] = {
      {"folder under a regular file", "plain/Options.orv", [&] { Put(Dir + "plain", "f"); }, {"plain"}},
      {"missing folder", "none/Options.orv", [] {}, {}},
      {"a folder where the file goes",
       "Options.orv",
       [&] {
         fs::create_directory(Dir + "Options.orv");
         // The file inside keeps the folder from being empty, so a plain rmdir could not clear the
         // way either.
         Put(Dir + "Options.orv/keep", old);
       },
       {"Options.orv"}},
  };
  for (const TCase& c : cases) {
    TearDown();
    SetUp();
    c.Prepare();
    const std::string path = Dir + c.Target;
    const std::string e = WriteFileWhole(path, big);
    // The reason differs from case to case, so only the path is looked for in the message.
    EXPECT_NE(e.find(path), std::string::npos) << c.Name << ": " << e;
    EXPECT_EQ(Names(), c.Left) << c.Name;
    if (fs::is_regular_file(Dir + "Options.orv")) {
      EXPECT_EQ(Get(Dir + "Options.orv"), old) << c.Name;
    }
  }
}

TEST_F(WholeWrite, AWriteCutOffByAFullDiskLeavesTheOldFile) {
  const std::string path = Dir + "Pilot.orv";
  const std::string old = "[Record]\r\nVersion=1\r\n";
  Put(path, old);
  std::string e;
  {
    // The write wants 65536 bytes and is stopped at 4096, so it breaks off partway. The scope ends
    // before the checks, because the cap would also apply to test output sent to a file.
    TFileSizeCap cap(4096);
    ASSERT_TRUE(cap.Ok);
    e = WriteFileWhole(path, std::string(64 * 1024, 'x'));
  }
  EXPECT_NE(e.find(path), std::string::npos) << e;
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"Pilot.orv"});
}

TEST_F(WholeWrite, AReadOnlyFolderLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string path = Dir + "Options.orv";
  Put(path, "old");
  // Without the write bit no name can be created or renamed in the folder, though its files can
  // still be read.
  fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NE(WriteFileWhole(path, "new"), "");
  EXPECT_FALSE(FolderWritable(Dir));
  // Given back before the fixture cleans up. The checks above are EXPECTs, which do not return
  // early, so this line is reached even when they fail.
  fs::permissions(Dir, fs::perms::owner_all);
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"Options.orv"});
}

TEST_F(WholeWrite, WritableFoldersAreFoundByMakingAFile) {
  EXPECT_TRUE(FolderWritable(Dir));
  EXPECT_TRUE(Names().empty()) << "the trial file is removed";
  EXPECT_FALSE(FolderWritable(Dir + "missing/"));
  Put(Dir + "plain", "f");
  EXPECT_FALSE(FolderWritable(Dir + "plain/"));
}

TEST_F(WholeWrite, FoldersAreMadeWithTheirParents) {
  EXPECT_EQ(MakeFolders(Dir + "a/b/orvanta/"), "");
  EXPECT_TRUE(fs::is_directory(Dir + "a/b/orvanta"));
  EXPECT_EQ(MakeFolders(Dir + "a/b/orvanta/"), "") << "already there";
  Put(Dir + "plain", "f");
  EXPECT_NE(MakeFolders(Dir + "plain/orvanta/"), "");
}

// Many keys, one write: the file holds all of them or none.
TEST_F(WholeWrite, IniKeysGoInOneWholeWrite) {
  const std::string path = Dir + "Options.orv";
  Put(path, "; mine\r\n[OPTION]\r\nSeVol=1\r\n\r\n[OTHER]\r\nA=1\r\n");
  TIniFile ini(path);
  ASSERT_EQ(
      ini.WriteValues(
          {{"OPTION", "SeVol", "3"}, {"OPTION", "BGMVol", "2"}, {"WINDOW", "Width", "800"}, {"option", "BGMVol", "4"}}),
      "");
  // SeVol is changed in its place. BGMVol is new and goes after the section's last key, before the
  // blank line; "option" names the same section as "OPTION", so the later 4 wins over 2. WINDOW
  // did not exist and is added at the end. The player's comment and the other section stay
  // untouched.
  EXPECT_EQ(Get(path), "; mine\r\n[OPTION]\r\nSeVol=3\r\nBGMVol=4\r\n\r\n[OTHER]\r\nA=1\r\n[WINDOW]\r\nWidth=800\r\n");
  EXPECT_EQ(ini.ReadInteger("WINDOW", "Width", 0), 800);

  const std::string before = Get(path);
  // The good entry comes first in both batches, so writing entries one by one would already have
  // changed SeVol to 0. An equals sign in a key or a line break in a value could not be read back
  // as the same entry.
  EXPECT_NE(ini.WriteValues({{"OPTION", "SeVol", "0"}, {"OPTION", "bad=key", "1"}}), "");
  EXPECT_NE(ini.WriteValues({{"OPTION", "SeVol", "0"}, {"OPTION", "BGMVol", "two\nlines"}}), "");
  EXPECT_EQ(Get(path), before) << "a batch with one bad entry writes none of it";

  std::string e;
  {
    // Room for the present text and 8 bytes more, while the new value alone needs 4096, so the
    // write fails after it has begun.
    TFileSizeCap cap(before.size() + 8);
    ASSERT_TRUE(cap.Ok);
    e = ini.WriteString("OPTION", "Long", std::string(4096, '7'));
  }
  EXPECT_NE(e.find(path), std::string::npos) << e;
  EXPECT_EQ(Get(path), before) << "a write cut off leaves the file as it was";
  EXPECT_EQ(Names(), std::vector<std::string>{"Options.orv"});
  // The same object still reads 3, so neither the refused 0 nor the failed write shows through it.
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", 0), 3);
}

}  // namespace
}  // namespace orv

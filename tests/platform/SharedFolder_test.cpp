// Files in a folder that two games may use at once, and files that are not
// what they seem: each write has a temporary of its own, a failing step
// leaves the old file, new files never replace one, stale temporaries go,
// only regular files are read, and the records' lock is held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileSteps.h"
#include "TempFolder.h"
#include "platform/FileReports.h"
#include "platform/Files.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class SharedFolder : public test::TTempFolderTest {};

TEST_F(SharedFolder, AStepThatFailsLeavesTheOldFileAndSaysWhyInTheGamesLanguage) {
  struct TCase {
    const char* Step;
    int Err;
    const char* Reason;
  };
  const TCase cases[] = {
      {"open temporary", EACCES, "アクセスが許可されていません"},
      {"write temporary", ENOSPC, "ディスクに空きがありません"},
      {"fsync temporary", EIO, "ディスクの読み書きに失敗しました"},
      {"close temporary", EDQUOT, "ディスクの使用量の上限を超えました"},
      {"rename temporary to file", EROFS, "書き込みできないディスクです"},
  };
  for (const TCase& c : cases) {
    const std::string path = Dir + "Options.orv";
    Put(path, "old");
    test::TFileSteps calls(path);
    calls.FailStep = c.Step;
    calls.Err = c.Err;
    std::string e;
    {
      TFileCallsScope scope(calls);
      e = WriteFileWhole(path, "new");
    }
    EXPECT_EQ(e, path + " に書き込めません（" + c.Reason + "）") << c.Step;
    EXPECT_EQ(Get(path), "old") << c.Step;
    EXPECT_EQ(Names(), std::vector<std::string>{"Options.orv"}) << c.Step << ": no temporary is left";
  }
}

// Another game writes the same file while this one is in the middle of its
// write (here: from inside this write's first write call). Each has its
// own temporary, so both writes succeed and the file is one of them whole.
struct TInterruptedCalls : TFileCalls {
  std::function<void()> Meanwhile;
  long Write(int fd, const void* d, size_t n) override {
    if (auto m = std::exchange(Meanwhile, nullptr)) m();
    return TFileCalls::Write(fd, d, n);
  }
};

TEST_F(SharedFolder, TwoWritesOfOneFileAtOnceNeitherBreakTheOther) {
  const std::string path = Dir + "last.orvrep";
  const std::string mine(5000, 'A'), theirs(7, 'B');
  std::string theirResult = "not run";
  TInterruptedCalls calls;
  calls.Meanwhile = [&] { theirResult = WriteFileWhole(path, theirs); };
  std::string e;
  {
    TFileCallsScope scope(calls);
    e = WriteFileWhole(path, mine);
  }
  EXPECT_EQ(theirResult, "");
  EXPECT_EQ(e, "");
  EXPECT_EQ(Get(path), mine) << "the later rename wins, whole";
  EXPECT_EQ(Names(), std::vector<std::string>{"last.orvrep"});
}

TEST_F(SharedFolder, NewFilesTakeTheFirstFreeNameAndReplaceNothing) {
  auto snap = [&](int n) { return Dir + "snap" + std::to_string(n) + ".bmp"; };
  Put(snap(0), "zero");
  Put(snap(1), "one");
  std::string taken;
  ASSERT_EQ(WriteNewFile(snap, 4, "two", taken), "");
  EXPECT_EQ(taken, snap(2));
  EXPECT_EQ(Get(snap(2)), "two");

  // Another game takes number 3 between the look for a free name and the
  // link that puts the file in place: this one goes on to the next name.
  Put(snap(2), "two");
  struct TTakenMeanwhile : TFileCalls {
    std::string Name;
    int Link(const char* a, const char* b) override {
      if (!Name.empty()) std::ofstream(std::exchange(Name, ""), std::ios::binary) << "theirs";
      return TFileCalls::Link(a, b);
    }
  } calls;
  calls.Name = snap(3);
  {
    TFileCallsScope scope(calls);
    ASSERT_EQ(WriteNewFile(snap, 5, "mine", taken), "");
  }
  EXPECT_EQ(taken, snap(4));
  EXPECT_EQ(Get(snap(3)), "theirs");
  EXPECT_EQ(Get(snap(4)), "mine");

  // Every name taken: the folder is full, and nothing is overwritten.
  const std::string e = WriteNewFile(snap, 5, "more", taken);
  EXPECT_EQ(e,
            Dir.substr(0, Dir.size() - 1) + " に書き込めません（" + ReasonFolderFull("snap0.bmp", "snap4.bmp") + "）");
  EXPECT_EQ(taken, "");
  EXPECT_EQ(Get(snap(4)), "mine");
  EXPECT_EQ(Names().size(), 5u) << "no temporary is left";
}

// A temporary is stale when no writer holds it and it has not changed for a
// minute; only the game's own kinds of temporaries are looked at.
TEST_F(SharedFolder, StaleTemporariesOfTheGamesFilesAreRemoved) {
  const int64_t now = 1'000'000'000;
  struct TCase {
    const char* Name;
    int64_t Age;
    bool Held;
    bool Removed;
  };
  const TCase cases[] = {
      {"auto-20250101-120000.orvrep.4242-1.tmp", 3600, false, true},
      {"last.orvrep.17-3.tmp", 61, false, true},
      {"Pilot.orv.tmp", 86400, false, true},  // the name older versions used
      {"Options.orv.99-1.tmp", 86400, false, true},
      {"snap12.bmp.5-5.tmp", 600, false, true},
      {"Pilot.orv.8-2.tmp", 10, false, false},      // only just made: its writer may not hold it yet
      {"Options.orv.7-1.tmp", 86400, true, false},  // a write still going
      {"notes.tmp", 86400, false, false},           // the player's own
      {"Pilot.orv.x-1.tmp", 86400, false, false},   // not a name the game makes
      {"Pilot.orv", 86400, false, false},
  };
  std::vector<int> holds;
  for (const TCase& c : cases) {
    const std::string p = Dir + c.Name;
    Put(p, "x");
    const timespec t[2] = {{now - c.Age, 0}, {now - c.Age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
    if (c.Held) {
      const int fd = ::open(p.c_str(), O_RDONLY);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      holds.push_back(fd);
    }
  }
  fs::create_directory(Dir + "old.orvrep.tmp");  // a folder is never removed
  std::vector<std::string> removed = RemoveStaleTemporaries(Dir, now);
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected;
  for (const TCase& c : cases) {
    EXPECT_EQ(fs::exists(Dir + c.Name), !c.Removed) << c.Name;
    if (c.Removed) expected.push_back(c.Name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  EXPECT_TRUE(fs::is_directory(Dir + "old.orvrep.tmp"));
  for (int fd : holds) ::close(fd);
}

// Reading stops at anything that is not a regular file, at once: a FIFO
// with no writer would otherwise hold the open for good.
TEST_F(SharedFolder, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo((Dir + "fifo").c_str(), 0600), 0);
  fs::create_directory(Dir + "folder");
  fs::create_symlink(Dir + "fifo", Dir + "link-to-fifo");
  Put(Dir + "file", "bytes");
  struct TCase {
    std::string Path;
    std::string Reason;  // "" reads
    bool Missing;
  };
  const TCase cases[] = {
      {Dir + "fifo", ReasonNotAFile(), false},
      {Dir + "link-to-fifo", ReasonNotAFile(), false},
      {"/dev/null", ReasonNotAFile(), false},
      {Dir + "folder", ReasonFolder(), false},
      {Dir + "none", "ファイルがありません", true},
      {Dir + "file/below", "途中のフォルダがフォルダではありません", false},
      {Dir + "file", "", false},
  };
  for (const TCase& c : cases) {
    std::vector<uint8_t> out = {7};
    TReadInfo info;
    EXPECT_EQ(ReadWholeFile(c.Path, out, kMaxFileBytes, &info), c.Reason) << c.Path;
    EXPECT_EQ(info.Missing, c.Missing) << c.Path;
    EXPECT_EQ(ReadFileBytes(c.Path, out), c.Reason.empty()) << c.Path;
    if (!c.Reason.empty()) {
      EXPECT_EQ(out, std::vector<uint8_t>{7}) << c.Path;
    }
  }
}

TEST_F(SharedFolder, LargeFilesAreRefusedOrReadFromTheirStart) {
  Put(Dir + "big", "0123456789");
  std::vector<uint8_t> out;
  TReadInfo info;
  EXPECT_EQ(ReadWholeFile(Dir + "big", out, 4, &info), ReasonTooLarge(4));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadFileStart(Dir + "big", out, 4, &info), "");
  EXPECT_EQ(std::string(out.begin(), out.end()), "0123");
  EXPECT_TRUE(info.Cut);
  EXPECT_EQ(info.Size, 10u);
  EXPECT_EQ(ReadFileStart(Dir + "big", out, 10, &info), "");
  EXPECT_FALSE(info.Cut);
  EXPECT_EQ(ReasonTooLarge(4u << 20), "大きすぎます。4 MB までです");
}

// The lock of the records: while one game holds it no other can take it.
TEST_F(SharedFolder, TheRecordLockIsHeldUntilItGoes) {
  auto othersCanLock = [&] {
    const int fd = ::open((Dir + kRecordLockName).c_str(), O_RDWR | O_CREAT, 0666);
    const bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return got;
  };
  {
    TRecordLock lock(Dir);
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(othersCanLock());
  }
  EXPECT_TRUE(othersCanLock());
  TRecordLock none(Dir + "missing/");
  EXPECT_FALSE(none.Held()) << "a folder that is not there has no lock file";
}

TEST_F(SharedFolder, ASecondGameInTheFolderSeesTheFirst) {
  {
    TFolderPresence first, second, elsewhere;
    fs::create_directory(Dir + "other");
    EXPECT_FALSE(first.Join(Dir));
    EXPECT_TRUE(second.Join(Dir));
    EXPECT_FALSE(elsewhere.Join(Dir + "other/"));
  }
  TFolderPresence later;
  EXPECT_FALSE(later.Join(Dir)) << "both ended";
  TFolderPresence missing;
  EXPECT_FALSE(missing.Join(Dir + "none/"));
}

}  // namespace
}  // namespace orv

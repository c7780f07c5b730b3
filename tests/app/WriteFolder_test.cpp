// An installed game (its folder read-only) keeps the player's files in the
// player's data folder; a portable one keeps them beside the program. Each
// failing write is reported once; the window's place is kept in the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/Ini.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::MakeTempDir;
using test::ReadFile;
using test::WriteFile;

// A headless display that keeps a window placement as a windowed one does.
class TPlacedHeadless : public THeadless {
 public:
  using THeadless::THeadless;
  // Records what the game hands over. ReadOptions ends up here, so Given shows the placement as
  // read and limited, and SetCalls shows how often it was passed on.
  void SetPlacement(const TWindowPlacement& p) override {
    Given = p;
    ++SetCalls;
  }
  // Gives back Now, which a test fills in to say where the window stands. Left alone, it stands
  // for a display that knows no window.
  TWindowPlacement Placement() override { return Now; }
  TWindowPlacement Given, Now;
  int SetCalls = 0;
};

// The installed data folder and the player's folder, which is not made yet.
struct TTwoFolders {
  // Player lies in a second temporary folder, and neither "xdg" nor "orvanta" below it is created
  // here. A test can therefore tell whether the game made the folder, and a write into the wrong
  // folder shows up in the other one.
  TTwoFolders() : Prog(MakeTempDir()), Player(MakeTempDir() + "xdg/orvanta/"), H(Prog), F(H.Devices()) {
    F.SeedFixed = true;
    F.ProgramDir = Prog;
    F.WriteDir = Player;
  }
  // Sorted because a directory iterator gives entries in no fixed order, while the tests compare
  // the whole list. A folder that does not exist makes the iterator throw, so call this only once
  // the folder is there.
  std::vector<std::string> Names(const std::string& dir) const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  // The order of these members matters: C++ initialises them as declared, H is built from Prog,
  // and F takes the devices of H. Moving F or H up would use a member before it is built.
  std::string Prog, Player;
  TPlacedHeadless H;
  TForm1 F;
};

TEST(WriteFolder, ThePlayersFilesLiveInTheWriteFolder) {
  for (bool installed : {false, true}) {
    TTwoFolders t;
    // With WriteDir empty the three paths fall back to ProgramDir, which is how a portable game is
    // told from an installed one.
    if (!installed) t.F.WriteDir.clear();  // as tools and tests that set ProgramDir alone
    const std::string dir = installed ? t.Player : t.Prog;
    EXPECT_EQ(t.F.OptionsPath(), dir + "Options.orv") << installed;
    EXPECT_EQ(t.F.PilotPath(), dir + "Pilot.orv") << installed;
    EXPECT_EQ(t.F.ReplayFolder(), dir + "replay/") << installed;
  }
}

TEST(WriteFolder, ReadingMakesNoFolderAndTheInstalledOptionsAreNotRead) {
  TTwoFolders t;
  // Both values differ from the ones expected below (0 against 2, 30 against 55), so a read of the
  // installed file would show at once.
  WriteFile(t.Prog + "Options.orv", "[OPTION]\r\nSeVol=0\r\nFSkipThresh=30\r\n");
  t.F.ReadOptions();
  EXPECT_EQ(t.F.SeVol, 2);
  EXPECT_EQ(t.F.FSkipThresh, 55);
  EXPECT_FALSE(fs::exists(t.Player));
  // An empty string means success. Two levels are missing at this point, "xdg" and "orvanta"
  // inside it, and both have to be made.
  EXPECT_EQ(t.F.MakeWriteFolder(), "");
  EXPECT_TRUE(fs::is_directory(t.Player));
}

TEST(WriteFolder, TheFirstWriteMakesThePlayersFolder) {
  TTwoFolders t;
  const std::string installed = "[OPTION]\r\nSeVol=0\r\n";
  WriteFile(t.Prog + "Options.orv", installed);
  t.F.NoFrameSkip = true;
  t.F.WriteNoFrameSkip();
  // The whole text is compared: the new file holds the one key written and takes nothing over from
  // the installed options, whose SeVol=0 would otherwise appear here.
  EXPECT_EQ(ReadFile(t.Player + "Options.orv"), "[OPTION]\r\nNoFrameSkip=1\r\n");
  t.F.SeVol = 3;
  t.F.WriteOptions();
  // Overwritten in memory, so that the 3 expected below can only have come back from the file.
  t.F.SeVol = 0;
  t.F.ReadOptions();
  EXPECT_EQ(t.F.SeVol, 3);
  EXPECT_TRUE(t.F.NoFrameSkip);
  EXPECT_EQ(ReadFile(t.Prog + "Options.orv"), installed) << "the installed folder is not written";
  // Beside the options, the lock their writes take.
  EXPECT_EQ(t.Names(t.Player), (std::vector<std::string>{".orvanta.lock", "Options.orv"}));
  EXPECT_TRUE(t.H.AllReports().empty());
}

TEST(WriteFolder, AFailingOptionsWriteIsReportedOnceAndShown) {
  // Block spoils the folders before the write. Each case gets fresh folders, so one obstacle
  // cannot affect the next.
  struct TCase {
    const char* Name;
    std::function<void(TTwoFolders&)> Block;
  };
  const TCase cases[] = {
      {"a file where the player's folder goes",
       [](TTwoFolders& t) {
         // A plain file in the middle of the path stops the folder from being made whatever the
         // user's rights are, which removing write permission would not do for an administrator.
         WriteFile(t.Prog + "plain", "f");
         t.F.WriteDir = t.Prog + "plain/orvanta/";
       }},
      {"a folder where the options file goes",
       [](TTwoFolders& t) {
         // A folder holds the name that the options file needs. The file inside keeps it from
         // being empty, so it cannot simply be removed as an empty folder could.
         fs::create_directories(t.Player + "Options.orv");
         WriteFile(t.Player + "Options.orv/x", "x");
       }},
  };
  for (const TCase& c : cases) {
    TTwoFolders t;
    c.Block(t);
    t.F.WriteOptions();
    // An assertion rather than an expectation, because the next check reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(t.H.AllReports().size(), 1u) << c.Name;
    // Named: the file or the folder that could not be made.
    EXPECT_NE(t.H.AllReports()[0].find(t.F.WriteFolder()), std::string::npos) << c.Name << ": " << t.H.AllReports()[0];
    // The exit page ends the game right after: the box is shown at once.
    EXPECT_EQ(t.H.ReportBoxes().size(), 1u) << c.Name;
    // A second failing write, by another method, adds its own report. The limit is one report for
    // each write, not one for the whole game.
    t.F.WriteNoFrameSkip();
    EXPECT_EQ(t.H.AllReports().size(), 2u) << c.Name;
  }
}

TEST(WriteFolder, SnapshotsGoToThePlayersFolderWhole) {
  TTwoFolders t;
  // The three colour bytes 20, 40 and 80 all differ, so channels swapped on saving or loading
  // would change the value read back.
  t.F.BackBuffer.Fill(0x204080);
  EXPECT_EQ(t.F.SaveSnapshot(), t.Player + "snapshot/snap0.bmp");
  // The second snapshot takes the next free number, and the first file must still be there.
  EXPECT_EQ(t.F.SaveSnapshot(), t.Player + "snapshot/snap1.bmp");
  // The exact list also shows that no temporary file is left beside the finished pictures.
  EXPECT_EQ(t.Names(t.Player + "snapshot"), (std::vector<std::string>{"snap0.bmp", "snap1.bmp"}));
  TDDDDSurface saved;
  ASSERT_EQ(saved.LoadBMPFromFile(t.Player + "snapshot/snap1.bmp"), "");
  EXPECT_EQ(saved.Width(), 640);
  // This is the last of the 640 x 480 pixels: 640 * 479 + 639 = 307199. Looking at the far corner
  // shows that the picture is complete. The mask drops the top byte, which is no part of the
  // colour.
  EXPECT_EQ(saved.Pixels()[640 * 479 + 639] & 0xFFFFFF, 0x204080u);
  EXPECT_FALSE(fs::exists(t.Prog + "snapshot"));
  EXPECT_TRUE(t.H.AllReports().empty());
}

TEST(WriteFolder, AFailingSnapshotIsReportedOnce) {
  struct TCase {
    const char* Name;
    // Says which kind of game the case is about. It only selects the extra check at the end of the
    // loop; the block itself sets the folders.
    bool Installed;
    std::function<void(TTwoFolders&)> Block;
  };
  const TCase cases[] = {
      {"no player's folder can be made", true,
       [](TTwoFolders& t) {
         WriteFile(t.Prog + "plain", "f");
         t.F.WriteDir = t.Prog + "plain/orvanta/";
       }},
      {"a file where the snapshot folder goes", true,
       [](TTwoFolders& t) {
         fs::create_directories(t.Player);
         WriteFile(t.Player + "snapshot", "f");
       }},
      // A portable folder without its snapshot folder gets none made.
      {"portable folder without a snapshot folder", false, [](TTwoFolders& t) { t.F.WriteDir.clear(); }},
  };
  for (const TCase& c : cases) {
    TTwoFolders t;
    c.Block(t);
    // An empty name is how a caller learns that no picture was saved.
    EXPECT_EQ(t.F.SaveSnapshot(), "") << c.Name;
    EXPECT_EQ(t.H.AllReports().size(), 1u) << c.Name;
    // Nothing may be created beside a portable program. The check is kept to that case because the
    // first one puts the file "plain" into the same folder itself.
    if (!c.Installed) {
      EXPECT_TRUE(t.Names(t.Prog).empty()) << c.Name;
    }
  }
}

TEST(WriteFolder, ReplaysAreKeptInThePlayersFolder) {
  TTwoFolders t;
  TReplay r;
  r.Frames = 12;
  t.F.SaveBattleReplay(r);
  EXPECT_EQ(ReadFile(t.Player + "replay/last.orvrep"), ReplayText(r));
  // Only the last battle's file is there: no temporary remains, and no further recording is kept.
  EXPECT_EQ(t.Names(t.Player + "replay"), std::vector<std::string>{"last.orvrep"});
  EXPECT_TRUE(t.H.AllReports().empty());

  // A player's folder that cannot be made is reported, once.
  TTwoFolders blocked;
  WriteFile(blocked.Prog + "plain", "f");
  blocked.F.WriteDir = blocked.Prog + "plain/orvanta/";
  blocked.F.SaveBattleReplay(r);
  // The same failure a second time adds no report, unlike the options, where each failing write
  // has its own.
  blocked.F.SaveBattleReplay(r);
  ASSERT_EQ(blocked.H.AllReports().size(), 1u);
  EXPECT_NE(blocked.H.AllReports()[0].find(blocked.F.WriteDir), std::string::npos) << blocked.H.AllReports()[0];
}

// The smallest mission text these tests need. The name tells which folder a file was read from.
std::string Mission(const std::string& name) { return "[Mission]\r\nName=" + name + "\r\n"; }

TEST(WriteFolder, MissionFilesComeFromBothFoldersThePlayersWinning) {
  TTwoFolders t;
  fs::create_directories(t.Prog + "Append");
  fs::create_directories(t.Player + "Append");
  WriteFile(t.Prog + "Append/a.apm", Mission("A installed"));
  WriteFile(t.Prog + "Append/b.apm", Mission("B installed"));
  WriteFile(t.Prog + "Append/D.apm", Mission("D installed"));
  WriteFile(t.Player + "Append/b.apm", Mission("B mine"));
  WriteFile(t.Player + "Append/c.apm", Mission("C mine"));
  // Differs from the installed "D.apm" only in the case of its letters, yet must replace it: names
  // are matched without regard to case.
  WriteFile(t.Player + "Append/d.APM", Mission("D mine"));
  t.F.ScanAppendFolder();
  struct TRow {
    std::string File, Name, Folder;
  };
  // The expected list after merging. Six files give four rows, because the player's b and d hide
  // the installed ones, and the player's spelling "d.APM" is the one listed.
  const TRow rows[] = {{"a.apm", "A installed", t.Prog},
                       {"b.apm", "B mine", t.Player},
                       {"c.apm", "C mine", t.Player},
                       {"d.APM", "D mine", t.Player}};
  // The list counts from 1 and the table from 0, so list entry i belongs to rows[i - 1].
  for (int i = 1; i <= 4; ++i) {
    const TRow& r = rows[i - 1];
    EXPECT_EQ(t.F.AppendList[size_t(i)].Exists, 1) << i;
    EXPECT_EQ(t.F.AppendList[size_t(i)].FileName, r.File) << i;
    EXPECT_EQ(t.F.AppendList[size_t(i)].Name, r.Name) << i;
    // The list holds bare file names. Selecting an entry finds the folder it came from, gives the
    // full path, and loads the mission into slot 899.
    t.F.SelectAppendFile(i);
    EXPECT_EQ(t.F.SelectedAppend.FileName, r.Folder + "Append/" + r.File) << i;
    EXPECT_EQ(t.F.MissionData[899].Title, r.Name) << i;
  }
  EXPECT_EQ(t.F.AppendList[5].Exists, 0);

  // Writing beside the program: one folder, each file once.
  t.F.WriteDir = t.Prog;
  t.F.ScanAppendFolder();
  // Three files are left, and b comes last of them. The installed "D.apm" therefore sorts before
  // it, as capital letters come before small ones.
  EXPECT_EQ(t.F.AppendList[3].FileName, "b.apm");
  EXPECT_EQ(t.F.AppendList[3].Name, "B installed");
  // Both folders are now the same one. Without care for that, its files would be listed twice and
  // fill this entry.
  EXPECT_EQ(t.F.AppendList[4].Exists, 0);
}

TEST(WriteFolder, BothFoldersTogetherKeepTheListsLimit) {
  TTwoFolders t;
  fs::create_directories(t.Prog + "Append");
  fs::create_directories(t.Player + "Append");
  // Two digits keep the alphabetical order equal to the numeric one: name('i', 7) is "i07.apm",
  // which sorts before "i10.apm".
  auto name = [](char c, int i) { return std::string(1, c) + (i < 10 ? "0" : "") + std::to_string(i) + ".apm"; };
  for (int i = 0; i < 60; ++i) {
    WriteFile(t.Prog + "Append/" + name('i', i), Mission("x"));
    WriteFile(t.Player + "Append/" + name('p', i), Mission("y"));
  }
  t.F.ScanAppendFolder();
  for (int row = 1; row <= kAppendMaxFiles; ++row) {
    // The 60 installed names sort before the 60 of the player, so row 60 is "i59.apm" and row 61
    // is "p00.apm". The rows are filled in that order up to the limit.
    const std::string expected = row <= 60 ? name('i', row - 1) : name('p', row - 61);
    EXPECT_EQ(t.F.AppendList[size_t(row)].FileName, expected) << row;
  }
}

TEST(WindowPlacement, ReadFromTheOptionsFileWithSillyValuesLimited) {
  struct TCase {
    const char* Name;
    std::string Text;
    TWindowPlacement Expected;
  };
  // The limits in numbers: a width of 10 becomes 320 and a height of -3 becomes 240, positions
  // stay within 16384 either way, and a width of 99999 becomes 16384. A height that is no number
  // falls back to 480.
  const TCase cases[] = {
      {"no section", "[OPTION]\r\nSeVol=1\r\n", TWindowPlacement{}},
      {"a full section",
       "[WINDOW]\r\nLeft=-20\r\nTop=40\r\nWidth=1280\r\nHeight=960\r\nMaximized=1\r\nFullScreen=1\r\nSmooth=1\r\n",
       {true, -20, 40, 1280, 960, true, true, true}},
      {"names in any case, sizes too small",
       "[window]\r\nleft=5\r\ntop=6\r\nwidth=10\r\nheight=-3\r\nmaximized=0\r\n",
       {true, 5, 6, 320, 240, false, false, false}},
      {"far away and huge",
       "[WINDOW]\r\nLeft=999999\r\nTop=-999999\r\nWidth=99999\r\nHeight=x\r\n",
       {true, 16384, -16384, 16384, 480, false, false, false}},
  };
  for (const TCase& c : cases) {
    TTwoFolders t;
    fs::create_directories(t.Player);
    WriteFile(t.F.OptionsPath(), c.Text);
    t.F.ReadOptions();
    // The placement is passed on exactly once, even when the file has no window section; Known
    // then says there is nothing to apply.
    ASSERT_EQ(t.H.SetCalls, 1) << c.Name;
    const TWindowPlacement& p = t.H.Given;
    const TWindowPlacement& e = c.Expected;
    EXPECT_EQ(p.Known, e.Known) << c.Name;
    // With nothing known the other fields carry no meaning, so they are not compared.
    if (!e.Known) continue;
    EXPECT_EQ(std::vector<int>({p.X, p.Y, p.W, p.H, p.Maximized, p.FullScreen, p.Smooth}),
              std::vector<int>({e.X, e.Y, e.W, e.H, e.Maximized, e.FullScreen, e.Smooth}))
        << c.Name;
  }
}

TEST(WindowPlacement, KeptWithTheExitPagesKeysInOneWrite) {
  TTwoFolders t;
  t.H.Now = {true, 100, 50, 1024, 768, false, true, true};
  t.F.WriteOptions();
  TIniFile ini(t.F.OptionsPath());
  // The full key list is compared in its order, so a key that is added, dropped or moved must be
  // changed here as well.
  EXPECT_EQ(ini.ReadSection("OPTION"), (std::vector<std::string>{"ABLEND", "SeVol", "BGMVol", "AutoRec", "Force60Loop",
                                                                 "EasyMode", "RevControl"}));
  EXPECT_EQ(ini.ReadSection("WINDOW"),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "Maximized", "FullScreen", "Smooth"}));
  // What is written is what the next start reads.
  t.F.ReadOptions();
  // These values went from Now through the file into Given, a full round trip of all the fields.
  const TWindowPlacement& p = t.H.Given;
  EXPECT_EQ(std::vector<int>({p.Known, p.X, p.Y, p.W, p.H, p.Maximized, p.FullScreen, p.Smooth}),
            std::vector<int>({1, 100, 50, 1024, 768, 0, 1, 1}));

  // A display that knows no window adds nothing to the exit page's keys.
  TTwoFolders bare;
  bare.F.WriteOptions();
  EXPECT_TRUE(TIniFile(bare.F.OptionsPath()).ReadSection("WINDOW").empty());
}

TEST(WindowPlacement, ClosingTheWindowKeepsOnlyItsPlace) {
  TTwoFolders t;
  t.H.Now = {true, 1, 2, 800, 600, true, false, false};
  t.F.SeVol = 0;
  // The close request waits in a queue; ProcessMessages delivers it to the form, which then stores
  // the placement and terminates.
  t.H.QueueClose();
  t.H.ProcessMessages(t.F);
  EXPECT_TRUE(t.F.Terminated);
  TIniFile ini(t.F.OptionsPath());
  EXPECT_TRUE(ini.ReadSection("OPTION").empty()) << "closing the window is no exit page";
  // The default of 0 differs from the expected value, so a missing key fails the check too.
  EXPECT_EQ(ini.ReadInteger("WINDOW", "Width", 0), 800);
  EXPECT_EQ(ini.ReadInteger("WINDOW", "Maximized", 0), 1);

  TTwoFolders bare;
  bare.H.QueueClose();
  bare.H.ProcessMessages(bare.F);
  EXPECT_TRUE(bare.F.Terminated);
  // The player's folder is made only when there is something to write, so closing an unplaced
  // window must not create it.
  EXPECT_FALSE(fs::exists(bare.Player)) << "nothing to keep, nothing written";
}

}  // namespace
}  // namespace orv

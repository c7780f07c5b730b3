// Replay files: the text reads back as written, anything else is refused;
// the input codes and the recording/playback input; the replay folder
// (last battle, automatic recordings and their limit, the list page's rows);
// the replay list page and the options row of automatic recording.
#include <gtest/gtest.h>

#include "platform/FileReports.h"

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "GameFixture.h"
#include "ui/MenuFixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::MakeTempDir;
using test::ReadFile;
using test::WriteFile;

// A small replay with something in every part.
TReplay SampleReplay() {
  TReplay r;
  r.Date = "2026-05-01 12:34:56";
  r.Mission = 900;
  r.Code = "TEST0";
  r.Title = "真珠湾奇襲作戦";
  r.Plane = "ZERO21";
  TReplayStart& s = r.Start;
  // 4000000000 does not fit a signed 32-bit integer, so a reader that took the seed as signed
  // would fail the round trip.
  s.Seed = 4000000000u;
  // MissionNo and Mission hold different values here (7 and 900), so a writer or reader that mixed
  // the two up would show when the replays are compared.
  s.MissionNo = 7;
  s.PlaneSel[0] = 8;
  s.PlaneSel[1] = 120;
  s.PlaneSel[11] = 1;
  s.PlaneSel[21] = 4;
  s.PlaneSel[30] = 900;
  s.PlayerFig = 12;
  s.Side2Fig = 400;
  s.DemoVariant = 1;
  s.EasyMode = 0;
  s.RevControl = 0;
  s.ABLEND = 1;
  s.Autopilot = 1;
  s.Button1Held = 1;
  // The order is CamOffsetY, ViewOriginY, ViewDeltaY, GroundShift, as the playback tests read them
  // back. The first value has a lower limit: -300 passes, while -481 is refused in the range test
  // below.
  s.Camera = {-300, 180, -12, -640};
  // Four values for camp 1, then four for camp 2: FighterQuota, BomberQuota, FightersFree,
  // BombersFree. The -1 at the end shows that a negative count is kept as it is.
  s.Camps = {3, 0, 1, 2, 0, 0, 12, -1};
  // Each speed line is X, Y, Depth, ColorIndex. For i = 5 that is 60, 395, 2, 3, so neighbouring
  // lines differ and a shifted index would be noticed.
  for (size_t i = 0; i < s.SpeedLines.size(); ++i)
    s.SpeedLines[i] = {int32_t(i) * 20 - 40, 400 - int32_t(i), 1 + int32_t(i % 4), 4 - int32_t(i % 4)};
  // AppendPoll joins equal codes that follow each other, so these six polls become five runs: 2*5
  // 1*6 1*1f5 1*200 1*5. The last 5 starts a run of its own. Later tests search the text for "2*5
  // 1*6" and "1*1f5", so a change here breaks them.
  for (uint16_t c : {5, 5, 6, 0x1f5, 0x200, 5}) AppendPoll(r.Input, c);
  // The key lies on frame 700, the same as Frames, which is the last frame allowed: 701 is refused
  // below.
  r.Keys = {{700, VK_F5}};
  // The last check must lie on Frames and the frames must rise, or ParseReplay refuses the text.
  // The gap between 60 and 700 is accepted. The values cover leading zeros, all bits set and zero,
  // and the damage test searches for "Check=60 ffff".
  r.Checks = {{0, 0x0123456789abcdefull}, {60, 0xffffffffffffffffull}, {700, 0}};
  r.Outcome = -1;
  r.Frames = 700;
  r.End = TReplayEnd::F5;
  return r;
}

// Three comparisons for each case: the text parses without an error, the parsed replay equals the
// original, and writing it again gives the same bytes. The last one means that a replay has one
// written form.
TEST(ReplayFile, TextReadsBackAsWritten) {
  struct Case {
    const char* Name;
    std::function<void(TReplay&)> Change;
  };
  std::string allBytes;
  // The counter is an int because a char could not reach 256. The bytes include NUL, CR and LF,
  // which would break a format made of lines if the mission file were written into it raw.
  for (int b = 0; b < 256; ++b) allBytes += char(b);
  const Case cases[] = {
      {"sample", [](TReplay&) {}},
      {"mission file of every byte", [&](TReplay& r) { r.Start.ApmName = "mine.apm", r.Start.Apm = allBytes; }},
      {"mission file of one byte", [](TReplay& r) { r.Start.ApmName = "a.apm", r.Start.Apm = "x"; }},
      {"mission file of two bytes", [](TReplay& r) { r.Start.ApmName = "a.apm", r.Start.Apm = "xy"; }},
      {"empty mission file", [](TReplay& r) { r.Start.ApmName = "a.apm"; }},
      {"many runs",
       [](TReplay& r) {
         // The codes alternate, 0x2a first, so no two neighbours join: 100 new runs after the
         // sample's five, 105 in all.
         for (int i = 0; i < 100; ++i) AppendPoll(r.Input, uint16_t(i % 2 ? 0x15 : 0x2a));
         r.Frames = 6000;
         // The last check has to move along with Frames, otherwise the replay would be refused for
         // having no check at its end.
         r.Checks.back().Frame = 6000;
       }},
      {"no input, no keys, cut",
       [](TReplay& r) {
         r.Input.clear();
         r.Keys.clear();
         r.End = TReplayEnd::Cut;
         r.Outcome = 1;
       }},
      {"left through the result screen",
       [](TReplay& r) {
         r.Keys.clear();
         r.End = TReplayEnd::Result;
       }},
      {"empty texts",
       [](TReplay& r) {
         r.Title.clear();
         r.Code.clear();
         r.Plane.clear();
       }},
  };
  for (const Case& c : cases) {
    TReplay r = SampleReplay();
    c.Change(r);
    const std::string text = ReplayText(r);
    TReplay back;
    ASSERT_EQ(ParseReplay(text, back), "") << c.Name << "\n" << text;
    EXPECT_TRUE(back == r) << c.Name;
    EXPECT_EQ(ReplayText(back), text) << c.Name;
  }
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
  TReplay r = SampleReplay();
  r.Start.ApmName = "a.apm";
  r.Start.Apm = "[Mission]\r\nName=x\r\n";
  const std::string text = ReplayText(r);
  TReplay back;
  // n goes from the empty text to the whole text less its last byte, so losing a single byte at
  // the end must be noticed too.
  for (size_t n = 0; n < text.size(); ++n) EXPECT_NE(ParseReplay(text.substr(0, n), back), "") << "cut at " << n;
  EXPECT_NE(ParseReplay(text + "x", back), "");
  EXPECT_NE(ParseReplay(text + text, back), "");
  // What is wrong is said as it is: a file cut short is cut short; one with
  // bytes of another file after its check line (two games writing one file
  // at once, as older versions could) is no cut file.
  EXPECT_EQ(ParseReplay(text.substr(0, text.size() / 2), back), "途中で切れています");
  EXPECT_EQ(ParseReplay(text + "Sum=0", back), "検査行のあとに別のデータが続いています");
  // These five bytes are the file's own ending, so the text still ends the way a whole file does.
  // It must be told apart from a cut one all the same.
  EXPECT_EQ(ParseReplay(text + text.substr(text.size() - 5), back), "検査行のあとに別のデータが続いています");
}

// Replaces the first occurrence of what in s; the case fails when it is missing.
std::string Replaced(std::string s, const std::string& what, const std::string& with) {
  // A missing text is recorded as a failure, but s is returned unchanged, because
  // std::string::replace throws when the position is npos and would end the test before the other
  // cases ran.
  const size_t at = s.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? s : s.replace(at, what.size(), with);
}

TEST(ReplayFile, DamagedForeignOrOtherFilesAreRefused) {
  const std::string good = ReplayText(SampleReplay());
  // A fixed seed makes the noise the same in each run and on each platform, since the standard
  // lays down the sequence of mt19937. A failure can therefore be repeated.
  std::mt19937 gen(5);
  std::string noise(3000, '\0');
  for (char& ch : noise) ch = char(gen());
  struct Case {
    const char* Name;
    // A std::string and not a C string, because the noise may hold NUL bytes that would end the
    // text early.
    std::string Bytes;
  };
  // The changed seed is a legal number in itself, so it takes the check line's sum to give it
  // away. Replaced touches the first match alone, so "line ends changed" alters just one line end,
  // and that is enough. "3*5" makes seven polls where the sample has six.
  const Case cases[] = {
      {"empty", ""},
      {"random bytes", noise},
      {"random bytes after the version line", "ORVANTA-REPLAY 1\n" + noise},
      {"an options file", "[OPTION]\r\nABLEND=0\r\n"},
      {"another version", Replaced(good, "ORVANTA-REPLAY 1", "ORVANTA-REPLAY 2")},
      {"a changed seed", Replaced(good, "Seed=4000000000", "Seed=4000000001")},
      {"a changed check", Replaced(good, "Check=60 ffff", "Check=60 fffe")},
      {"a changed length", Replaced(good, "Frames=700", "Frames=701")},
      {"a line lost", Replaced(good, "Plane=ZERO21\n", "")},
      {"a line added", Replaced(good, "Plane=ZERO21\n", "Plane=ZERO21\nExtra=1\n")},
      {"line ends changed", Replaced(good, "\n", "\r\n")},
      // The input is outside the check line's sum; its form is still checked.
      {"an input code that is no state", Replaced(good, "1*1f5", "1*1f7")},
      {"more polls than counted", Replaced(good, "2*5 1*6", "3*5 1*6")},
      {"an input run of no polls", Replaced(good, "2*5 1*6", "0*5 1*6")},
      {"a broken input run", Replaced(good, "2*5 1*6", "2*5 1*")},
  };
  for (const Case& c : cases) {
    TReplay r;
    EXPECT_NE(ParseReplay(c.Bytes, r), "") << c.Name;
    // r is new in each case, so this shows that a refused text leaves a fresh replay untouched. It
    // does not test a target that already held a replay.
    EXPECT_TRUE(r == TReplay{}) << c.Name << ": nothing is kept of a refused file";
  }
}

// The texts are written by ReplayText after the change, so their sum covers the changed value. The
// refusal has to come from the checks on the values themselves.
TEST(ReplayFile, ValuesOutsideTheGamesRangesAreRefused) {
  struct Case {
    const char* Name;
    std::function<void(TReplay&)> Change;
  };
  // Several cases go one step past a value that SampleReplay holds and the round trip accepts: 401
  // after Side2Fig's 400, 121 aircraft after 120, skill 5 after 4, placement 2 after 1. Together
  // the two tests pin these limits from both sides.
  const Case cases[] = {
      {"mission 1000", [](TReplay& r) { r.Mission = 1000; }},
      {"aircraft row 401", [](TReplay& r) { r.Start.PlayerFig = 401; }},
      {"second side's row -1", [](TReplay& r) { r.Start.Side2Fig = -1; }},
      {"121 aircraft", [](TReplay& r) { r.Start.PlaneSel[1] = 121; }},
      {"skill 5", [](TReplay& r) { r.Start.PlaneSel[20] = 5; }},
      {"placement 2", [](TReplay& r) { r.Start.PlaneSel[10] = 2; }},
      {"camera below the ground", [](TReplay& r) { r.Start.Camera[0] = -481; }},
      {"no check at the end", [](TReplay& r) { r.Checks.back().Frame = 699; }},
      {"checks out of order", [](TReplay& r) { std::swap(r.Checks[0], r.Checks[1]); }},
      {"a key after the end", [](TReplay& r) { r.Keys[0].Frame = 701; }},
      {"a key that acts in no battle", [](TReplay& r) { r.Keys[0].Key = VK_F3; }},
      {"no frames",
       [](TReplay& r) {
         // With the keys gone and one check at frame 0, the rest agrees with a length of zero, so
         // the length itself is what gets refused.
         r.Frames = 0;
         r.Keys.clear();
         r.Checks = {{0, 1}};
       }},
  };
  for (const Case& c : cases) {
    TReplay r = SampleReplay();
    c.Change(r);
    TReplay back;
    EXPECT_NE(ParseReplay(ReplayText(r), back), "") << c.Name;
  }
}

TEST(ReplayFile, AChangedInputIsStillAReplay) {
  // The run still counts one poll and 0xa is the code of a real state, so the form holds, and the
  // sum does not cover the input. Such a change is found when the battle is played and a check
  // differs.
  const std::string text = Replaced(ReplayText(SampleReplay()), "2*5 1*6", "2*5 1*a");
  TReplay r;
  ASSERT_EQ(ParseReplay(text, r), "");
  // Input[0] is the run of two 5s, so the changed code is in the second run.
  EXPECT_EQ(r.Input[1].Code, 0xa);
}

TEST(ReplayFile, OversizedFilesAreRefusedUnread) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "big.orvrep";
  // The file begins as a good replay, so its first bytes give no reason to refuse it.
  WriteFile(path, ReplayText(SampleReplay()));
  fs::resize_file(path, kReplayMaxBytes + 1);  // a sparse file: nothing to read in
  TReplay r;
  // The exact reason is compared, because a replay followed by zero bytes would be refused by the
  // parser as well, and that would not show that the size was looked at first.
  EXPECT_EQ(ReadReplayFile(path, r), ReasonTooLarge(kReplayMaxBytes));
  EXPECT_NE(ReadReplayFile(dir + "missing.orvrep", r), "");
  fs::remove_all(dir);
}

// ---- the input ----

TEST(ReplayInput, EveryStateHasACodeOfItsOwn) {
  std::set<uint16_t> codes;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int b = 0; b < 32; ++b)
        for (bool ctrl : {false, true}) {
          const TInputState s = test::Held(x, y, {}, ctrl);
          TInputState t = s;
          // The five low bits of b are the five buttons, so b from 0 to 31 goes through each
          // combination. For example b = 18 holds buttons 1 and 4.
          for (int k = 0; k < 5; ++k) t.Buttons[k] = (b >> k) & 1;
          const uint16_t c = EncodeInput(t);
          EXPECT_LT(c, 1024);
          codes.insert(c);
          const TInputState back = DecodeInput(c);
          EXPECT_EQ(back.X, x);
          EXPECT_EQ(back.Y, y);
          EXPECT_EQ(back.Ctrl, ctrl);
          for (int k = 0; k < 5; ++k) EXPECT_EQ(back.Buttons[k], t.Buttons[k]);
        }
  // The set drops duplicates, so a size of 576 proves that no two states share a code. The other
  // 448 numbers below 1024 stand for no state, and ParseReplay refuses them in an input run.
  EXPECT_EQ(codes.size(), 3u * 3u * 32u * 2u);
}

TEST(ReplayInput, RecordsEveryPollAndPlaysThemBackWithoutTheDevice) {
  THeadless h("/nonexistent/");
  std::vector<TReplayRun> runs;
  TReplayInput rec;
  // Record keeps the pointer to runs and each Poll adds to it, so runs has to outlive the
  // recording input.
  rec.Record(&h, &runs);
  const TInputState seq[] = {{}, {}, test::Held(1, 0, {0}), test::Held(1, 0, {0}), test::Held(0, -1, {1, 4}), {}};
  for (const TInputState& s : seq) {
    h.SetHeld(s);
    rec.Poll();
    EXPECT_EQ(EncodeInput(rec.State()), EncodeInput(s));
  }
  // The six polls fall into runs of 2, 2, 1 and 1. The neutral state at the end does not join the
  // one at the start, because the order has to be kept.
  ASSERT_EQ(runs.size(), 4u);  // equal polls in a row share a run
  EXPECT_EQ(runs[0].Count, 2u);
  EXPECT_EQ(runs[1].Count, 2u);

  TReplayInput play;
  play.Play(&h, &runs);
  h.SetHeld(test::Held(-1, 1, {2}));  // what the device says no longer counts
  for (const TInputState& s : seq) {
    play.Poll();
    EXPECT_EQ(EncodeInput(play.State()), EncodeInput(s));
  }
  // Using up the last recorded poll is not yet running out. RanOut turns true on the first poll
  // beyond it, the seventh here, which gives a neutral state and is still counted by Polls.
  EXPECT_FALSE(play.RanOut());
  play.Poll();
  EXPECT_TRUE(play.RanOut());
  EXPECT_EQ(EncodeInput(play.State()), EncodeInput(TInputState{}));
  EXPECT_EQ(play.Polls(), 7);
}

// ---- the replay folder ----

TEST(ReplayFolder, AutomaticNamesTakeTheDateAndASuffixWhenTaken) {
  const std::string dir = MakeTempDir();
  const std::string date = "2026-05-01 12:34:56";
  EXPECT_EQ(NewAutoReplayName(dir, date), "auto-20260501-123456.orvrep");
  // NewAutoReplayName picks a name and creates nothing, so the test has to write the file before
  // the name counts as taken. Suffixes start at 2.
  WriteFile(dir + "auto-20260501-123456.orvrep", "x");
  EXPECT_EQ(NewAutoReplayName(dir, date), "auto-20260501-123456-2.orvrep");
  WriteFile(dir + "auto-20260501-123456-2.orvrep", "x");
  EXPECT_EQ(NewAutoReplayName(dir, date), "auto-20260501-123456-3.orvrep");
  fs::remove_all(dir);
}

TEST(ReplayFolder, OnlyTheOldestAutomaticRecordingsGo) {
  const std::string dir = MakeTempDir();
  std::vector<std::string> autos;
  // The first 26 files are the plain names of days 01 to 26. The next 26 take the same days again
  // with suffixes: i = 26 is day 01 with "-2", i = 51 is day 26 with "-27".
  for (int i = 0; i < 52; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "auto-202605%02d-120000.orvrep", 1 + i % 26);
    std::string n = name;
    // The first 20 characters are the name without its extension, such as "auto-20260501-120000".
    if (i >= 26) n = n.substr(0, 20) + "-" + std::to_string(i - 24) + ".orvrep";  // -2 .. -27
    autos.push_back(n);
    WriteFile(dir + n, "x");
  }
  // The player's own names, and ones that only look automatic, are never deleted.
  const std::vector<std::string> others = {"last.orvrep", "mine.orvrep", "auto-mine.orvrep",
                                           "auto-20200101-000000-x.orvrep", "auto-20200101-000000.txt"};
  // Two of these carry a date in 2020, older than all the automatic ones, so they would be the
  // first to go if the name pattern were matched too loosely.
  for (const std::string& n : others) WriteFile(dir + n, "x");
  // 52 files against a limit of 50 leaves two to delete. Age is read from the name: by time of
  // writing, day 02 would go second. A plain comparison of strings would not do either, since '-'
  // sorts before '.' and would put the "-2" file ahead of the plain one.
  const std::vector<std::string> gone = PruneAutoReplays(dir, 50);
  // The oldest two: the first day's plain name, then its "-2".
  EXPECT_EQ(gone, (std::vector<std::string>{"auto-20260501-120000.orvrep", "auto-20260501-120000-2.orvrep"}));
  for (const std::string& n : others) EXPECT_TRUE(fs::exists(dir + n)) << n;
  int left = 0;
  for (const std::string& n : autos) left += fs::exists(dir + n);
  EXPECT_EQ(left, 50);
  fs::remove_all(dir);
}

TEST(ReplayFolder, ListShowsNewestFirstUnreadableLastAndTheLastBattleOnce) {
  const std::string dir = MakeTempDir();
  TReplay a = SampleReplay();
  a.Outcome = 1;
  a.Frames = 7291;  // 2:01
  // The end check follows the new length, or the file would be listed as unreadable.
  a.Checks.back().Frame = 7291;
  a.Keys.clear();
  a.End = TReplayEnd::Result;
  TReplay b = SampleReplay();
  b.Date = "2026-05-02 08:00:00";
  b.Title = "全艦、レイテ湾に突入せよ!　そして九十九里浜の死闘へ";  // longer than the row allows
  b.Outcome = 0;
  WriteFile(dir + "auto-20260501-123456.orvrep", ReplayText(a));
  WriteFile(dir + "kept.orvrep", ReplayText(b));
  WriteFile(dir + "last.orvrep", ReplayText(b));  // a copy of kept.orvrep: listed once
  WriteFile(dir + "empty.orvrep", "");
  WriteFile(dir + "cut.orvrep", ReplayText(a).substr(0, 300));
  WriteFile(dir + "notes.txt", "not listed");
  // Seven files would be a miscount: six are written, notes.txt is passed over for its extension,
  // and last.orvrep is dropped as a copy of kept.orvrep, which leaves four.
  const std::vector<TReplayListEntry> list = ListReplays(dir);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].FileName, "kept.orvrep");
  EXPECT_EQ(list[1].FileName, "auto-20260501-123456.orvrep");
  EXPECT_EQ(list[2].FileName, "cut.orvrep");
  EXPECT_EQ(list[3].FileName, "empty.orvrep");
  // Fields between tabs, which the page draws in columns.
  EXPECT_EQ(ReplayListLine(list[1]), "05/01 12:34\t真珠湾奇襲作戦\tZERO21\t勝利\t2:01");
  // The line keeps the whole title, since cutting it to the column is left to the page. 700 frames
  // at 60 a second are 11.67 seconds, shown rounded down as 0:11.
  EXPECT_EQ(ReplayListLine(list[0]), "05/02 08:00\t全艦、レイテ湾に突入せよ!　そして九十九里浜の死闘へ\tZERO21\t中断\t0:11");
  EXPECT_EQ(ReplayListLine(list[2]), "cut.orvrep（読めません）");
  // A last battle of its own is listed.
  WriteFile(dir + "last.orvrep", ReplayText(SampleReplay()));
  // The sample has the same date as the automatic file but a different outcome and length, so an
  // equal date alone does not make the last battle a copy.
  EXPECT_EQ(ListReplays(dir).size(), 5u);
  fs::remove_all(dir);
}

// What a row says of its battle: the aircraft by the name of the aircraft
// pages, a demonstration named by its two sides (and watched, unless the
// player flew one of side A), and how it ended: won, lost (decided, or the
// result screen of a battle not won), left with F5 before it was decided,
// or an exercise.
TEST(ReplayList, RowsNameTheAircraftAndHowTheBattleEnded) {
  test::TTestGame g;
  TForm1& f = g.F;
  f.BuildCatalogue();  // the missions' records, as start-up fills them
  // Gives the row of the aircraft table whose Name is the code, or -1. The two codes used as sides
  // are asserted first, so that -1 never reaches PlayerFig or Side2Fig.
  auto row = [&](const char* code) {
    for (int r = 0; r < kFigRows; ++r)
      if (f.Fig[size_t(r)].Name == code) return r;
    return -1;
  };
  ASSERT_GE(row("ZERO21"), 0);
  ASSERT_GE(row("F4F3"), 0);
  using E = TReplayEnd;
  // In a mission, Outcome 1 reads 勝利 and -1 reads 敗北 even when F5 ended it. With 0, End decides:
  // Result reads 敗北, F5 and Cut read 中断. In mission 999 a win by one side still reads 終了.
  const struct {
    const char* What;
    int32_t Mission;
    const char* Plane;
    int32_t Outcome;
    TReplayEnd End;
    int32_t DemoVariant;
    const char* Title;  // "" when the mission's own title is shown
    const char* ShownPlane;
    const char* Result;
  } cases[] = {
      {"won", 900, "ZERO21", 1, E::Result, 0, "", "零式艦上戦闘機二一型", "勝利"},
      {"won, then left with F5", 900, "ZERO21", 1, E::F5, 0, "", "零式艦上戦闘機二一型", "勝利"},
      {"lost", 901, "TYPE97", -1, E::Result, 0, "", "九七式戦闘機", "敗北"},
      {"shot down before it was decided", 0, "MEIRYU", 0, E::Result, 0, "", "試作戦闘機 冥竜", "敗北"},
      {"left with F5", 3, "ZERO21", 0, E::F5, 0, "", "零式艦上戦闘機二一型", "中断"},
      {"lost, then left with F5", 3, "ZERO21", -1, E::F5, 0, "", "零式艦上戦闘機二一型", "敗北"},
      {"a recording cut short", 3, "ZERO21", 0, E::Cut, 0, "", "零式艦上戦闘機二一型", "中断"},
      {"a demonstration watched", 999, "MEIRYU", 0, E::Result, 0, "空戦演習 A6M2対F4F", "（観戦）", "終了"},
      {"a demonstration one side won", 999, "MEIRYU", 1, E::Result, 0, "空戦演習 A6M2対F4F", "（観戦）", "終了"},
      {"a demonstration flown", 999, "ZERO21", 0, E::Result, 1, "空戦演習 A6M2対F4F", "零式艦上戦闘機二一型", "終了"},
      {"a demonstration left with F5", 999, "MEIRYU", 0, E::F5, 0, "空戦演習 A6M2対F4F", "（観戦）", "中断"},
      {"a type without a name", 900, "XYZ99", 1, E::Result, 0, "", "XYZ99", "勝利"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TReplayListEntry e;
    e.Readable = true;
    e.Date = "2026-05-01 12:34:56";
    e.Title = c.Mission == 999 ? "" : "作戦";  // as recorded: a demonstration has no title
    e.Mission = c.Mission;
    e.Plane = c.Plane;
    e.Outcome = c.Outcome;
    e.End = c.End;
    e.Frames = 3600;
    e.PlayerFig = row("ZERO21");
    e.Side2Fig = row("F4F3");
    e.DemoVariant = c.DemoVariant;
    std::vector<TReplayListEntry> list{e};
    // LabelReplays fills ShownTitle and ShownPlane inside the list, so it has to run before a line
    // is made. Without it the line falls back on the recorded title and the aircraft's code, as
    // the folder test above shows.
    f.LabelReplays(list);
    const TReplayListEntry& shown = list[0];
    EXPECT_EQ(shown.ShownTitle, c.Title);
    EXPECT_EQ(shown.ShownPlane, c.ShownPlane);
    EXPECT_STREQ(ReplayResultText(shown), c.Result);
    const std::string line = ReplayListLine(shown);
    EXPECT_NE(line.find(c.Result), std::string::npos) << line;
    EXPECT_EQ(line.find("*無題*"), std::string::npos) << line;
  }
  // The whole row of a won mission, in its columns.
  TReplayListEntry e;
  e.Readable = true;
  e.Date = "2026-05-01 12:34:56";
  e.Title = "真珠湾奇襲作戦";
  e.Mission = 900;
  e.Plane = "ZERO21";
  e.Outcome = 1;
  e.End = E::Result;
  e.Frames = 7291;
  std::vector<TReplayListEntry> one{e};
  f.LabelReplays(one);
  // The same battle gave "ZERO21" in the folder test, where the entry had not been labelled.
  EXPECT_EQ(ReplayListLine(one[0]), "05/01 12:34\t真珠湾奇襲作戦\t零式艦上戦闘機二一型\t勝利\t2:01");
}

// ---- the menu ----

struct ReplayMenuTest : ::testing::Test {
  // The order of these members matters: m is built from Dir, and F refers into m.
  std::string Dir = MakeTempDir();
  test::TMenuGame m{Dir};
  TForm1& F = m.F;
  // TearDown runs before the members are destroyed, so the folder goes while the game in m still
  // exists.
  void TearDown() override { fs::remove_all(Dir); }
  void Put(const std::string& name, int day) {
    TReplay r = SampleReplay();
    r.Date = "2026-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 10:00:00";
    fs::create_directories(Dir + "replay");
    WriteFile(Dir + "replay/" + name, ReplayText(r));
  }
};

TEST_F(ReplayMenuTest, ListTurnsThroughItsPagesAndOnlyReadableRowsLaunch) {
  // Eight readable files and one bad one make nine entries. Row 0 turns the page and rows 1 to 7
  // hold entries, so the first page shows days 8 to 2 and the second shows day 1 and the bad file.
  for (int d = 1; d <= 8; ++d) Put("r" + std::to_string(d) + ".orvrep", d);
  WriteFile(Dir + "replay/bad.orvrep", "ORVANTA-REPLAY 1\nDate=");
  m.Row(1);
  m.Press(test::Button(test::kConfirm));
  ASSERT_EQ(F.Menu.Page, mpReplays);
  m.Settle();
  EXPECT_EQ(F.Menu.Lines[0], "<次のリプレイ一覧>(1/2)");
  EXPECT_EQ(F.Menu.Lines[1].substr(0, 11), "05/08 10:00");  // newest first
  EXPECT_EQ(F.Menu.Lines[7].substr(0, 11), "05/02 10:00");
  EXPECT_EQ(F.Menu.Footer[0], "　　　リプレイを選択してください");
  m.Press(test::Button(test::kConfirm));  // row 0: the next page
  EXPECT_EQ(F.Menu.Lines[0], "<次のリプレイ一覧>(2/2)");
  EXPECT_EQ(F.Menu.Lines[1].substr(0, 11), "05/01 10:00");
  EXPECT_EQ(F.Menu.Lines[2], "bad.orvrep（読めません）");
  EXPECT_EQ(F.Menu.Lines[3], "");
  m.Row(3);  // a row without a file
  m.Press(test::Button(test::kConfirm));
  m.Row(2);  // the unreadable file
  m.Press(test::Button(test::kConfirm));
  EXPECT_EQ(F.Launch, 0);
  EXPECT_TRUE(m.Sounds().empty());
  EXPECT_FALSE(F.ReplayPlaying());
  m.Row(1);
  // Frame and not Press, because the timer checked below counts exactly one frame of the
  // countdown.
  m.Frame(test::Button(test::kConfirm));
  EXPECT_EQ(F.Launch, 1);
  EXPECT_EQ(F.LaunchTimer, 114);  // one frame of the countdown has run
  EXPECT_EQ(m.Sounds(), std::vector<int>{test::kEngineSound});
  EXPECT_TRUE(F.ReplayPlaying());
  EXPECT_EQ(F.ReplayState.Data.Date, "2026-05-01 10:00:00");
}

// The page names the aircraft as the aircraft pages do, and cuts a title
// longer than its column with "…" (the columns are the page's tab stops).
TEST_F(ReplayMenuTest, RowsShowTheTypesNameAndCutLongTitles) {
  TReplay r = SampleReplay();
  r.Title = "全艦、レイテ湾に突入せよ!　そして九十九里浜の死闘へ";
  r.Outcome = 1;
  fs::create_directories(Dir + "replay");
  WriteFile(Dir + "replay/long.orvrep", ReplayText(r));
  m.Open(mpReplays);
  const std::string& line = F.Menu.Lines[1];
  std::vector<std::string> fields;
  // On the last field tab is npos, and tab - at is then a huge count that substr limits to the
  // rest of the line. The loop ends after storing that field.
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab - at));
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  ASSERT_EQ(fields.size(), 5u) << line;
  EXPECT_EQ(fields[0], "05/01 12:34");
  EXPECT_EQ(fields[1].rfind("全艦、", 0), 0u) << fields[1];
  EXPECT_TRUE(fields[1].ends_with("…")) << fields[1];
  // The sizes are in bytes, so the added "…" is counted in the shortened title as well.
  EXPECT_LT(fields[1].size(), r.Title.size());
  EXPECT_EQ(fields[2], "零式艦上戦闘機二一型");
  // The sample was left with F5, but its Outcome of 1 decides the word shown.
  EXPECT_EQ(fields[3], "勝利");
  for (int i = 0; i < 3; ++i) EXPECT_LT(F.Menu.TabX[size_t(i)], F.Menu.TabX[size_t(i + 1)]);
}

TEST_F(ReplayMenuTest, CancelReturnsToTheMainMenuAndAnEmptyFolderShowsOnePage) {
  // Put is not called here, so the test itself has created no replay folder when the page opens.
  m.Open(mpReplays);
  EXPECT_EQ(F.Menu.Lines[0], "<次のリプレイ一覧>(1/1)");
  EXPECT_EQ(F.Menu.Lines[1], "");
  EXPECT_EQ(F.Sprite.Reg(0).X, 4);  // the cursor beside the longer rows
  m.Frame(test::Button(test::kCancel));
  EXPECT_EQ(F.Menu.Page, mpMain);
  EXPECT_EQ(m.Sounds(), std::vector<int>{test::kCancelSound});
}

TEST_F(ReplayMenuTest, SeventhOptionsRowSwitchesAutomaticRecording) {
  F.AutoRec = 1;  // the stored default: off
  m.Open(mpOptions);
  ASSERT_EQ(F.Menu.Count, 9);  // the controls and language rows come last
  EXPECT_EQ(F.Menu.Items[6], 16);
  const int32_t strip = F.Menu.Items[16];
  // Integer arithmetic: 620 / 3 is 206, and 206 + 260 is 466. The marker therefore stands at 506
  // for off and at 466 for on.
  EXPECT_EQ(strip, 2 * 310 / 3 + 260);
  // A reference to the sprite's own record, so the later checks see the marker move without
  // fetching it again.
  const TDDDDSprReg& marker = F.Sprite.Reg(3227);
  EXPECT_EQ(marker.X, strip + 40);
  EXPECT_EQ(marker.Y, 122 + 30 * 6);
  EXPECT_TRUE(marker.Visible);
  m.Row(6);
  EXPECT_EQ(F.Menu.Footer[0], "ドッグファイトシーンの自動保存のオンオフを設定します");
  EXPECT_EQ(F.Menu.Footer[1], "");
  m.Press(test::kLeft);  // on: the left-hand choice
  EXPECT_EQ(F.AutoRec, 0);
  EXPECT_EQ(marker.X, strip);
  EXPECT_EQ(m.Sounds(), std::vector<int>{test::kCursorSound});
  // A second press to the left stays on the same choice: the setting does not wrap round to off.
  m.Press(test::kLeft);
  EXPECT_EQ(F.AutoRec, 0);
  // Sounds() hands over what was played since the last call, so an empty list means that this
  // press was silent.
  EXPECT_TRUE(m.Sounds().empty());
  m.Press(test::kRight);
  EXPECT_EQ(F.AutoRec, 1);
}

}  // namespace
}  // namespace orv

// The deterministic backend: virtual clock, scripted keys and dialog answers,
// sound channels in virtual time, recorded music and reports.
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

// A scratch folder removed after the test.
class TempDir {
 public:
  TempDir() {
    // current_test_info is null outside a running test, so a TempDir has to be made inside a test
    // body. The suite and test names in the path keep different tests out of each other's folder.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Path_ = fs::temp_directory_path() / (std::string("orv_headless_") + info->test_suite_name() + "_" + info->name());
    // A run that was cut short can leave its folder behind, and old files there would upset the
    // tests that look for missing ones.
    fs::remove_all(Path_);
    fs::create_directories(Path_);
  }
  ~TempDir() { fs::remove_all(Path_); }
  std::string Str() const { return Path_.string() + "/"; }
  // Makes the parent folders first, so a name such as "wav/w.wav" works in an empty folder.
  // Opening the stream truncates an existing file, which lets a test replace a file in a loop.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    fs::create_directories((Path_ / name).parent_path());
    std::ofstream f(Path_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  fs::path Path_;
};

// A PCM wave file of the given format and number of sample frames.
std::vector<uint8_t> MakeWav(int rate, int channels, int bits, int frames) {
  std::vector<uint8_t> b;
  // Wave files store numbers with the low byte first. Shifting the bytes out one at a time gives
  // that order whatever the host's own byte order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  // Bytes in one sample frame: 2 channels of 16 bits make 4. With 11025 frames the data is 44100
  // bytes, at 22050 * 4 = 88200 bytes a second, which is half a second.
  uint32_t block = uint32_t(channels * bits / 8);
  uint32_t data = block * uint32_t(frames);
  tag("RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 8 + 16 for the format
  // chunk and 8 for the data chunk's header make 36, and the samples follow.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate) * block);
  u16(uint16_t(block));
  u16(uint16_t(bits));
  tag("data");
  u32(data);
  // The sample values do not matter here, since the tests look at how long a wave lasts and not at
  // its sound.
  b.insert(b.end(), data, uint8_t(0x80));
  return b;
}

// Collects what ProcessMessages delivers. The lists are not cleared between passes, so a test can
// see from their size whether a later pass delivered anything more.
struct RecordingSink : IEventSink {
  std::vector<std::pair<int, bool>> Keys;
  int Closes = 0;
  void FormKeyDown(int key, bool ctrl) override { Keys.push_back({key, ctrl}); }
  void FormClose() override { ++Closes; }
};

// ---- clock ----

TEST(HeadlessClock, EveryReadAdvancesByTheStep) {
  THeadless h("/game");
  EXPECT_EQ(h.Frequency(), 1000000);
  EXPECT_EQ(h.Counter(), 0);
  EXPECT_EQ(h.Counter(), 250);
  // The new step applies from the next read on. Two reads of 250 have brought the clock to 500, so
  // the next read still returns 500 and the one after it 1500.
  h.SetCounterStep(1000);
  EXPECT_EQ(h.Counter(), 500);
  EXPECT_EQ(h.Counter(), 1500);
  h.Sleep(3);
  h.AdvanceClock(7);
  // A read returns the time before it advances the clock, which stands at 2500 after the last one.
  // Sleep counts in milliseconds and AdvanceClock in microseconds, so 3000 and 7 are added.
  EXPECT_EQ(h.Counter(), 2500 + 3000 + 7);
}

TEST(HeadlessClock, BusyWaitOnTheCounterEnds) {
  THeadless h("/game");
  int64_t start = h.Counter();
  int reads = 0;
  while (h.Counter() - start < 16000) ++reads;  // a 16 ms wait
  // Read number k in the loop sees a difference of 250 * k. Read 64 reaches 16000 and ends the
  // wait without being counted, which leaves 63.
  EXPECT_EQ(reads, 16000 / 250 - 1);
}

TEST(HeadlessSystem, ProgramDirEndsWithASeparator) {
  EXPECT_EQ(THeadless("/game").ProgramDir(), "/game/");
  EXPECT_EQ(THeadless("/game/").ProgramDir(), "/game/");
}

TEST(HeadlessSystem, CursorCountAndRecords) {
  THeadless h("/game");
  // The cursor is counted, not switched: each call returns the new count, so two hides need two
  // shows to get back to 0.
  EXPECT_EQ(h.ShowCursor(false), -1);
  EXPECT_EQ(h.ShowCursor(false), -2);
  EXPECT_EQ(h.ShowCursor(true), -1);
  h.MessageBox("本文", "題名");
  h.Report("r1");
  h.Report("r2");
  ASSERT_EQ(h.MessageBoxes().size(), 1u);
  EXPECT_EQ(h.MessageBoxes()[0].Text, "本文");
  EXPECT_EQ(h.MessageBoxes()[0].Caption, "題名");
  EXPECT_EQ(h.TakeReports(), (std::vector<std::string>{"r1", "r2"}));
  // TakeReports hands over the pending reports and empties that list, while AllReports still holds
  // both.
  EXPECT_TRUE(h.TakeReports().empty());
  EXPECT_EQ(h.AllReports().size(), 2u);
}

// ---- display and keys ----

// Typed text is kept only while the game asks for it, as a window gives it.
TEST(HeadlessInput, TypedTextOnlyWhileTextEntryIsOn) {
  THeadless h("/game");
  IInput& in = h;
  h.QueueText("lost");
  in.SetTextEntry(true);
  h.QueueText("坂井");
  // The erase key arrives as a character within the text and is not applied to it, so the expected
  // string still holds the character before the \b. Acting on it is left to the reader of the
  // text.
  h.QueueText(std::string(1, kTextErase) + "x");
  EXPECT_EQ(in.TakeText(), "坂井\bx");
  EXPECT_EQ(in.TakeText(), "");
  h.QueueText("y");
  in.SetTextEntry(false);  // what was not taken goes with it
  EXPECT_EQ(in.TakeText(), "");
  h.QueueText("z");
  EXPECT_EQ(in.TakeText(), "");
}

TEST(HeadlessDisplay, KeysAreDeliveredInOrderOnce) {
  THeadless h("/game");
  RecordingSink sink;
  h.QueueKey(VK_F1);
  h.QueueKey(VK_F3, true);
  h.QueueKey(VK_F5);
  h.ProcessMessages(sink);
  EXPECT_EQ(sink.Keys, (std::vector<std::pair<int, bool>>{{VK_F1, false}, {VK_F3, true}, {VK_F5, false}}));
  // The second pass finds an empty queue, so the number of keys stays at three.
  h.ProcessMessages(sink);
  EXPECT_EQ(sink.Keys.size(), 3u);
  EXPECT_EQ(sink.Closes, 0);
  EXPECT_FALSE(h.Quit());
}

// A key queued by the handler itself waits for the next pass.
TEST(HeadlessDisplay, KeyQueuedWhileDeliveringWaitsForNextPass) {
  struct Requeue : RecordingSink {
    THeadless* H = nullptr;
    void FormKeyDown(int key, bool ctrl) override {
      RecordingSink::FormKeyDown(key, ctrl);
      // The new key is queued for F2 alone, so delivering F5 does not queue yet another one.
      if (key == VK_F2) H->QueueKey(VK_F5);
    }
  } sink;
  THeadless h("/game");
  sink.H = &h;
  h.QueueKey(VK_F2);
  h.ProcessMessages(sink);
  // A pass that ran until the queue was empty would have delivered F5 here as well. Waiting for
  // the next pass means a handler that keeps queueing keys cannot hold up ProcessMessages for
  // good.
  ASSERT_EQ(sink.Keys.size(), 1u);
  h.ProcessMessages(sink);
  ASSERT_EQ(sink.Keys.size(), 2u);
  EXPECT_EQ(sink.Keys[1].first, VK_F5);
}

TEST(HeadlessDisplay, QueuedCloseReachesTheSink) {
  THeadless h("/game");
  RecordingSink sink;
  h.QueueClose();
  h.ProcessMessages(sink);
  EXPECT_EQ(sink.Closes, 1);
  // Delivering the close also sets the quit flag, although this sink does nothing but count it.
  EXPECT_TRUE(h.Quit());
  h.ProcessMessages(sink);
  EXPECT_EQ(sink.Closes, 1);
}

TEST(HeadlessDisplay, PresentKeepsACopyOfTheFrame) {
  THeadless h("/game");
  TDDDDSurface back(640, 480);
  back.SetPixel(3, 4, 0x123456);
  h.Present(back);
  // The pixel differs at the first present, at the second and afterwards. The 0 expected below is
  // the value at the second, so a frame kept by reference or not renewed would show one of the
  // other two.
  back.SetPixel(3, 4, 0);
  h.Present(back);
  back.SetPixel(3, 4, 0xABCDEF);  // drawn after the last present
  EXPECT_EQ(h.Presents(), 2);
  EXPECT_EQ(h.LastFrame().Width(), 640);
  EXPECT_EQ(h.LastFrame().Pixel(3, 4), 0u);
}

TEST(HeadlessDisplay, OnlyTheSixtyHertzSixteenBitModeIsListed) {
  // Refresh is in hundredths of a hertz, so 6000 is 60 Hz. A refresh of 0 is not taken to mean any
  // rate, and swapped width and height do not match.
  struct Case { int W, H, Bpp, Refresh; bool Listed; };
  const Case cases[] = {
      {640, 480, 16, 6000, true},  {640, 480, 32, 6000, false}, {640, 480, 16, 7500, false},
      {640, 480, 16, 0, false},    {800, 600, 16, 6000, false}, {480, 640, 16, 6000, false},
  };
  THeadless h("/game");
  for (const Case& c : cases)
    EXPECT_EQ(h.HasMode(c.W, c.H, c.Bpp, c.Refresh), c.Listed) << c.W << "x" << c.H << "x" << c.Bpp << "@" << c.Refresh;
  h.SetListsMode60(false);
  EXPECT_FALSE(h.HasMode(640, 480, 16, 6000));
}

TEST(HeadlessDisplay, SetModeIsRecorded) {
  THeadless h("/game");
  EXPECT_EQ(h.Mode(), TScreenMode::Window);
  // An empty string means that the mode was accepted.
  EXPECT_EQ(h.SetMode(TScreenMode::FullScreen60), "");
  EXPECT_EQ(h.Mode(), TScreenMode::FullScreen60);
}

// ---- sound ----

class HeadlessSound : public ::testing::Test {
 protected:
  THeadless H{"/game"};
  // A wave of 100 ms on slot 13, assigned to channel 2.
  void SetUp() override {
    H.SetWaveLengthMs(13, 100);
    H.AssignWave(2, 13);
    // Pan and volume are set away from 0 so that the recorded calls show whether they were passed
    // on.
    H.SetPan(2, -3000);
    H.SetVolume(2, -600);
  }
};

TEST_F(HeadlessSound, ChannelPlaysForTheWaveLengthInVirtualTime) {
  EXPECT_FALSE(H.IsPlaying(2));
  // Starting at an odd time shows that the length is counted from Play and not from the clock's
  // zero.
  H.AdvanceClock(12345);
  H.Play(2);
  EXPECT_TRUE(H.IsPlaying(2));
  // The wave lasts 100 ms = 100000 microseconds and the end is exclusive: it still plays at 99999
  // and has stopped at 100000. Asking IsPlaying does not move the clock, or this exact edge could
  // not be tested.
  H.AdvanceClock(100000 - 1);
  EXPECT_TRUE(H.IsPlaying(2));
  H.AdvanceClock(1);
  EXPECT_FALSE(H.IsPlaying(2));
  // Playing again starts from the beginning.
  H.Play(2);
  H.AdvanceClock(50000);
  EXPECT_TRUE(H.IsPlaying(2));
  for (int ch = 0; ch < H.ChannelCount(); ++ch) {
    if (ch == 2) continue;
    EXPECT_FALSE(H.IsPlaying(ch)) << ch;
  }
}

TEST_F(HeadlessSound, CounterReadsLetTheSoundEnd) {
  H.Play(2);
  int reads = 0;
  while (H.IsPlaying(2)) {
    H.Counter();
    ++reads;
  }
  // The clock moves by 250 with each read, so 400 reads make up the 100000 microseconds. A game
  // loop that waits for a sound therefore ends without any real time passing.
  EXPECT_EQ(reads, 100000 / 250);
}

TEST_F(HeadlessSound, StopAndReassignEndTheSound) {
  H.Play(2);
  H.Stop(2);
  EXPECT_FALSE(H.IsPlaying(2));
  H.Play(2);
  // Assigning ends the sound even when the channel gets the same slot again.
  H.AssignWave(2, 13);
  EXPECT_FALSE(H.IsPlaying(2));
}

TEST_F(HeadlessSound, PlaysAreRecordedWithPanAndVolume) {
  H.SetWaveLengthMs(30, 20);
  H.AssignWave(5, 30);
  H.Play(2);
  H.Play(5);
  // A recorded call names the slot and the pan and volume at the time of the play. Channel 5 was
  // given no pan, so it shows 0.
  std::vector<TSoundCall> calls = H.TakeSounds();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Slot, 13);
  EXPECT_EQ(calls[0].Pan, -3000);
  EXPECT_EQ(calls[0].Volume, -600);
  EXPECT_EQ(calls[0].Channel, 2);
  EXPECT_EQ(calls[1].Slot, 30);
  EXPECT_EQ(calls[1].Pan, 0);
  EXPECT_EQ(calls[1].Channel, 5);
  EXPECT_TRUE(H.TakeSounds().empty());
  EXPECT_EQ(H.Pan(2), -3000);
  EXPECT_EQ(H.Volume(2), -600);
}

TEST_F(HeadlessSound, ChannelWithoutAWavePlaysNothing) {
  EXPECT_FALSE(H.HasWave(7));
  // Slot 7 is empty, so the channel loses the wave it had from SetUp and Play leaves no record.
  H.AssignWave(2, 7);
  H.Play(2);
  EXPECT_FALSE(H.IsPlaying(2));
  EXPECT_TRUE(H.TakeSounds().empty());
}

TEST_F(HeadlessSound, ChannelsOutsideTheEightAreIgnored) {
  // Valid channels are 0 to 7, so 8 is the first one past the end. Setting a pan there is dropped,
  // and reading it back gives 0.
  for (int ch : {-1, 8, 100}) {
    H.AssignWave(ch, 13);
    H.SetPan(ch, 500);
    H.Play(ch);
    EXPECT_FALSE(H.IsPlaying(ch));
    EXPECT_EQ(H.Pan(ch), 0);
  }
  EXPECT_TRUE(H.TakeSounds().empty());
}

TEST(HeadlessWaveFile, LengthComesFromTheHeader) {
  struct Case { int Rate, Channels, Bits, Frames, Ms; };
  const Case cases[] = {
      {8000, 1, 8, 800, 100},     // 100 ms exactly
      {22050, 2, 16, 11025, 500}, // stereo 16-bit, half a second
      {11025, 1, 16, 1, 1},       // a fraction of a millisecond still occupies its channel
  };
  TempDir dir;
  THeadless h(dir.Str());
  for (const Case& c : cases) {
    // Each round overwrites the same file and loads it into the same slot, so the length measured
    // must come from the new header. Length counts frames, not single samples: 11025 stereo frames
    // at 22050 Hz are 500 ms. One frame at 11025 Hz is about 0.09 ms and is rounded up to 1.
    dir.Write("wav/w.wav", MakeWav(c.Rate, c.Channels, c.Bits, c.Frames));
    ASSERT_EQ(h.LoadWave(4, "wav\\w.wav"), "");
    ASSERT_TRUE(h.HasWave(4));
    h.AssignWave(0, 4);
    h.Play(0);
    h.AdvanceClock(int64_t(c.Ms) * 1000 - 1);
    EXPECT_TRUE(h.IsPlaying(0)) << c.Ms;
    h.AdvanceClock(1);
    EXPECT_FALSE(h.IsPlaying(0)) << c.Ms;
  }
  EXPECT_TRUE(h.AllReports().empty());
}

TEST(HeadlessWaveFile, NameIsMatchedIgnoringCase) {
  TempDir dir;
  dir.Write("WAV/Wav_Bomb.WAV", MakeWav(8000, 1, 8, 80));
  THeadless h(dir.Str());
  EXPECT_EQ(h.LoadWave(13, "wav\\wav_bomb.wav"), "");
  EXPECT_TRUE(h.HasWave(13));
}

TEST(HeadlessWaveFile, MissingOrBrokenFileIsReported) {
  TempDir dir;
  // Six bytes: the tag is right, but the file ends in the middle of the size that follows it.
  dir.Write("wav/wav_crush.wav", {'R', 'I', 'F', 'F', 0, 0});
  THeadless h(dir.Str());
  h.SetWaveLengthMs(12, 10);  // a failed load empties the slot
  for (auto [slot, path] : {std::pair{13, "wav\\wav_bomb.wav"}, std::pair{12, "wav\\wav_crush.wav"}}) {
    // The report names the file, then says what is wrong with it.
    const std::string expected = std::string(path) + " を読み込めません（";
    const std::string report = h.LoadWave(slot, path);
    // rfind with position 0 can match at the very start alone, so this tests for a prefix and
    // leaves the wording of the reason open.
    EXPECT_EQ(report.rfind(expected, 0), 0u) << report;
    EXPECT_FALSE(h.HasWave(slot));
    // The text that LoadWave returns is also put in the report list, once.
    EXPECT_EQ(h.TakeReports(), std::vector<std::string>{report});
  }
}

// ---- music ----

TEST(HeadlessMusic, UnloadedPieceIsReportedAndNotPlayed) {
  THeadless h("/game");
  h.Play("bgm3");
  EXPECT_EQ(h.TakeReports(), std::vector<std::string>{"再生しようとしたbgm3.midはまだ読み込まれていないか、"
                                                      "読み込みに失敗しています。スペルを確認してください。"});
  EXPECT_TRUE(h.TakeMusic().empty());
  EXPECT_EQ(h.PlayingMusic(), "");
}

// The smallest piece the music component takes: a header and one empty track.
const std::vector<uint8_t> kPiece = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0,
                                     'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};

TEST(HeadlessMusic, PiecesAreFoundAndNamedIgnoringCase) {
  TempDir dir;
  dir.Write("wav/Bgm1.MID", kPiece);
  dir.Write("wav/bgm2.mid", kPiece);
  THeadless h(dir.Str());
  // Named only: nothing is read, nothing reported yet.
  EXPECT_TRUE(h.LoadPieces(dir.Str() + "wav", {"Bgm1", "Bgm2", "Bgm4"}).empty());
  EXPECT_TRUE(h.TakeReports().empty());
  EXPECT_TRUE(h.PiecesRead().empty());
  EXPECT_FALSE(h.HasPiece("bgm1"));

  h.Play("BGM1");
  // The name is kept as the caller spelt it, although the file was found without regard to case.
  EXPECT_EQ(h.PlayingMusic(), "BGM1");
  EXPECT_TRUE(h.HasPiece("bgm1"));
  h.Stop(true);
  EXPECT_EQ(h.PlayingMusic(), "");
  h.Play("bgm2");
  h.Play("bgm4");  // no file: reported, the current piece goes on
  EXPECT_EQ(h.PlayingMusic(), "bgm2");
  EXPECT_FALSE(h.HasPiece("bgm4"));
  std::vector<TMusicCall> calls = h.TakeMusic();
  // The failed play of bgm4 leaves no entry, so there are two plays and one stop.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Op, "play");
  EXPECT_EQ(calls[0].Name, "BGM1");
  EXPECT_EQ(calls[1].Op, "stop");
  EXPECT_EQ(calls[1].Name, "");
  EXPECT_EQ(calls[2].Op, "play");
  EXPECT_EQ(calls[2].Name, "bgm2");
  // A missing piece gives two reports: the file's, spelt as in the list given to LoadPieces, and
  // the player's, spelt as in the call to Play.
  EXPECT_EQ(h.TakeReports(), (std::vector<std::string>{"Bgm4.mid が見つかりません",
                                                        "再生しようとしたbgm4.midはまだ読み込まれていないか、"
                                                        "読み込みに失敗しています。スペルを確認してください。"}));
  // Each piece is read once, when first played.
  h.Play("Bgm1");
  // Pieces read are listed in lower case, and playing Bgm1 a second time adds no entry.
  EXPECT_EQ(h.PiecesRead(), (std::vector<std::string>{"bgm1", "bgm2"}));
}

TEST(HeadlessMusic, RelativeFolderIsTakenFromTheProgramFolder) {
  TempDir dir;
  dir.Write("Wav/BGM3.mid", kPiece);
  THeadless h(dir.Str());
  // The folder is given with a backslash at its end and in another letter case than on disk; both
  // have to be accepted.
  EXPECT_TRUE(h.LoadPieces("wav\\", {"bgm3"}).empty());
  h.Play("Bgm3");
  EXPECT_TRUE(h.HasPiece("Bgm3"));
  EXPECT_TRUE(h.TakeReports().empty());
}

// A file that is not a piece is refused when first asked for, reported once
// and never handed on; one that goes missing is looked for again.
TEST(HeadlessMusic, DamagedPieceIsRefusedOnce) {
  TempDir dir;
  dir.Write("wav/Bgm1.mid", {'M', 'T', 'h', 'd'});
  THeadless h(dir.Str());
  h.LoadPieces("wav", {"Bgm1", "Bgm2"});
  h.Play("bgm1");
  h.Play("bgm1");
  EXPECT_TRUE(h.TakeMusic().empty());
  std::vector<std::string> reports = h.TakeReports();
  // The second play adds nothing, because the damage is remembered. The damaged file also gives
  // one report where a missing one gives two.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("Bgm1.mid は壊れているため再生しません", 0), 0u) << reports[0];
  h.Play("bgm2");
  EXPECT_EQ(h.TakeReports().size(), 2u);
  dir.Write("wav/Bgm2.mid", kPiece);
  // A missing file is not remembered as a failure, so the piece plays as soon as the file exists.
  h.Play("bgm2");
  EXPECT_EQ(h.PlayingMusic(), "bgm2");
}

// A piece that is no file is said as such, at once (a FIFO is not waited on),
// in the form of every file report.
TEST(HeadlessMusic, APieceThatIsNoFileIsSaidAsSuch) {
  TempDir dir;
  std::filesystem::create_directories(dir.Str() + "wav/Bgm2.mid");
  // Opening a FIFO for reading normally blocks until something opens it for writing, which nothing
  // does here. The kind of file has to be checked before it is opened, or this test would hang.
  ASSERT_EQ(::mkfifo((dir.Str() + "wav/Bgm3.mid").c_str(), 0600), 0);
  THeadless h(dir.Str());
  h.LoadPieces("wav", {"Bgm2", "Bgm3"});
  h.Play("bgm2");
  h.Play("bgm3");
  EXPECT_TRUE(h.TakeMusic().empty());
  const std::vector<std::string> reports = h.TakeReports();
  // Each of the two pieces gives the file's report followed by the player's, so the reasons are at
  // 0 and 2.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0], "Bgm2.mid を読み込めません（フォルダです）");
  EXPECT_EQ(reports[2], "Bgm3.mid を読み込めません（通常のファイルではありません）");
}

// ---- the modal dialog ----

struct FakeForm : IModalForm {
  // -1 is no colour depth, so it shows that Activate has not been called.
  int ActivatedWith = -1;
  int Paints = 0;
  int PaintW = 0, PaintH = 0;
  std::vector<std::pair<int, int>> Clicks;
  int ClickResult = 0;
  int ClientWidth() const override { return 238; }
  int ClientHeight() const override { return 250; }
  std::string Caption() const override { return "画面モード選択"; }
  void Activate(int desktopBpp) override { ActivatedWith = desktopBpp; }
  void Paint(TDDDDSurface& s) override {
    ++Paints;
    PaintW = s.Width();
    PaintH = s.Height();
    // One solid colour lets a single pixel of the kept dialog frame prove that this painting
    // reached it.
    s.Fill(0x00FF00);
  }
  int MouseDown(int x, int y) override {
    Clicks.push_back({x, y});
    return ClickResult;
  }
  int KeyDown(int) override { return 0; }
};

TEST(HeadlessDialog, AnswersTheScriptedResult) {
  struct Case { int Result; bool Click; };
  // The result and the click are independent parts of the script: the form's own answer to a click
  // stays 0, and ShowModal still returns the scripted result.
  const Case cases[] = {{6, false}, {7, false}, {2, false}, {6, true}, {7, true}};
  for (const Case& c : cases) {
    THeadless h("/game");
    h.SetDesktopBpp(16);
    h.SetDialogAnswer(c.Result, c.Click);
    FakeForm form;
    EXPECT_EQ(h.ShowModal(form), c.Result);
    EXPECT_EQ(h.DialogsShown(), 1);
    EXPECT_EQ(form.ActivatedWith, 16);
    // At least one painting is required; how many more follow, for example after a click, is left
    // open.
    EXPECT_GE(form.Paints, 1);
    EXPECT_EQ(form.PaintW, 238);
    EXPECT_EQ(form.PaintH, 250);
    EXPECT_EQ(h.DialogFrame().Pixel(100, 100), 0x00FF00u);
    if (c.Click) {
      ASSERT_EQ(form.Clicks.size(), 1u);
      // Inside the check box at (0, 192), 233 x 17.
      auto [x, y] = form.Clicks[0];
      EXPECT_TRUE(x >= 0 && x < 233 && y >= 192 && y < 209) << x << "," << y;
    } else {
      EXPECT_TRUE(form.Clicks.empty());
    }
  }
}

TEST(HeadlessDialog, DefaultAnswerIsTheWindow) {
  THeadless h("/game");
  FakeForm form;
  EXPECT_EQ(h.ShowModal(form), 7);
  // Without SetDesktopBpp the form is told that the desktop has 32 bits per pixel.
  EXPECT_EQ(form.ActivatedWith, 32);
}

TEST(HeadlessDevices, EveryServiceIsTheBackend) {
  THeadless h("/game");
  TDevices d = h.Devices();
  // The casts turn the backend's address into that of the matching base, which can differ from one
  // base to another in a class with several.
  EXPECT_EQ(d.Display, static_cast<IDisplay*>(&h));
  EXPECT_EQ(d.Input, static_cast<IInput*>(&h));
  EXPECT_EQ(d.Sound, static_cast<ISound*>(&h));
  EXPECT_EQ(d.Music, static_cast<IMusic*>(&h));
  EXPECT_EQ(d.System, static_cast<ISystem*>(&h));
  EXPECT_EQ(d.Dialogs, static_cast<IDialogs*>(&h));
  TInputState s;
  s.X = -1;
  s.Buttons[1] = true;
  // SetHeld prepares the input, and Poll makes it the current state. Reading State in between
  // still gives the old one, so input changes at polls and not in the middle of a frame.
  h.SetHeld(s);
  EXPECT_EQ(d.Input->State().X, 0);  // not before the poll
  d.Input->Poll();
  EXPECT_EQ(d.Input->State().X, -1);
  EXPECT_TRUE(d.Input->State().Buttons[1]);
}

}  // namespace
}  // namespace orv

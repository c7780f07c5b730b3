/*
 * Checks which channel, volume and pan AssignWav hands to the headless sound device, and what
 * PlayCurrentBgm does to running effects and music. Each case builds a fresh SoundGame, acts
 * through F and reads the recorded calls back from H. TakeSounds empties the record as it returns
 * it, so a later check sees only newer calls. A channel stays busy for the length set for its
 * slot, which a test gets past by moving the clock.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

struct SoundGame : TTestGame {
  SoundGame() : TTestGame("/nonexistent/", false) {
    H.SetWaveLengthMs(1, 1000);
    H.SetWaveLengthMs(2, 1000);
  }
  // Fills all eight channels with long sounds at the given pans.
  void FillChannels(std::initializer_list<int> pans) {
    // With true as the last argument a sound cannot take over a busy channel, so each pan lands in
    // the channel of its place in the list.
    for (int pan : pans) F.AssignWav(1, pan, false, true);
    H.TakeSounds();
  }
};

TEST(AssignWav, VolumeBySeVolAndQuiet) {
  struct Case { int seVol; bool quiet; int volume; };
  // Quiet takes off 1000 at SeVol 3 but 1200 at 2 and 1, so -200 becomes -1400. SeVol 5 gives the
  // same volume as 3.
  for (Case c : {Case{3, false, 0}, {3, true, -1000}, {2, false, -200}, {2, true, -1400}, {1, false, -600},
                 {1, true, -1800}, {5, false, 0}}) {
    SoundGame g;
    g.F.SeVol = c.seVol;
    g.F.AssignWav(2, 0, c.quiet, false);
    auto calls = g.H.TakeSounds();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Volume, c.volume) << "SeVol " << c.seVol << " quiet " << c.quiet;
    EXPECT_EQ(calls[0].Slot, 2);
  }
}

TEST(AssignWav, SilentWhenSeVolIsZero) {
  SoundGame g;
  g.F.SeVol = 0;
  g.F.AssignWav(1, 0, false, false);
  EXPECT_TRUE(g.H.TakeSounds().empty());
}

TEST(AssignWav, TakesTheFirstFreeChannel) {
  SoundGame g;
  g.F.AssignWav(1, 0, false, false);
  g.F.AssignWav(1, 0, false, false);
  auto calls = g.H.TakeSounds();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Channel, 0);
  EXPECT_EQ(calls[1].Channel, 1);
  EXPECT_EQ(calls[1].Pan, 0);
}

TEST(AssignWav, BusyChannelsDropOrReplaceFartherSounds) {
  {
    SoundGame g;
    g.FillChannels({0, 0, 0, 0, 0, 0, 0, 0});
    // A busy channel gives way only to a sound nearer the centre: 500 loses against 0, and 0
    // against 0 is a tie, which drops the new sound too.
    g.F.AssignWav(2, 500, false, false);
    g.F.AssignWav(2, 0, false, false);
    EXPECT_TRUE(g.H.TakeSounds().empty());
  }
  {
    SoundGame g;
    g.FillChannels({0, 0, 3000, 0, -4000, 0, 0, 0});
    g.F.AssignWav(2, 0, false, false);
    auto calls = g.H.TakeSounds();
    ASSERT_EQ(calls.size(), 1u);
    // The first farther channel is taken, not the farthest: 3000 in channel 2 goes before -4000 in
    // channel 4.
    EXPECT_EQ(calls[0].Channel, 2);
    g.F.AssignWav(2, -2000, false, false);  // -4000 is farther than 2000
    calls = g.H.TakeSounds();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Channel, 4);
  }
  {
    SoundGame g;
    g.FillChannels({0, 0, 3000, 0, 0, 0, 0, 0});
    g.F.AssignWav(2, 0, false, true);
    EXPECT_TRUE(g.H.TakeSounds().empty());
  }
}

TEST(AssignWav, ChannelsFreeUpWhenTheirSoundEnds) {
  SoundGame g;
  g.FillChannels({0, 0, 0, 0, 0, 0, 0, 0});
  // One microsecond past the 1000 ms of slot 1.
  g.H.AdvanceClock(1'000'001);
  g.F.AssignWav(2, 0, false, true);
  auto calls = g.H.TakeSounds();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Channel, 0);
}

TEST(Music, PlayCurrentBgmStopsEffectsAndFades) {
  SoundGame g;
  g.F.AssignWav(1, 0, false, false);
  ASSERT_TRUE(g.H.IsPlaying(0));
  g.F.CurrentBgm = "bgm2";
  g.F.PlayCurrentBgm();
  EXPECT_FALSE(g.H.IsPlaying(0));
  auto music = g.H.TakeMusic();
  ASSERT_GE(music.size(), 1u);
  EXPECT_EQ(music[0].Op, "stop");
}

TEST(Music, MusicOffLeavesEffectsAndMusicAlone) {
  SoundGame g;
  g.F.BGMVol = 1;
  g.F.AssignWav(1, 0, false, false);
  g.F.CurrentBgm = "bgm2";
  g.F.PlayCurrentBgm();
  EXPECT_TRUE(g.H.IsPlaying(0));
  EXPECT_TRUE(g.H.TakeMusic().empty());
}

TEST(Music, MissingPieceIsReportedByTheMusicComponent) {
  SoundGame g;
  g.F.CurrentBgm = "bgm3";
  g.F.PlayCurrentBgm();
  auto reports = g.H.TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "再生しようとしたbgm3.midはまだ読み込まれていないか、読み込みに失敗しています。スペルを確認してください。");
}

}  // namespace
}  // namespace orv

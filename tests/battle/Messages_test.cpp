// The message line: the list of recent news and the announcement line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

// "m" followed by n.
std::string Numbered(int n) {
  std::string s = "m";
  s += std::to_string(n);
  return s;
}

// Each test gets a new game with an empty message line. Entry 0 of Combat.Messages holds the
// announcement and entries 1 to 6 the news, newest first. PostAt sets the clock and posts, and
// ListTexts reads the six news entries back.
class MessagesTest : public ::testing::Test {
 protected:
  test::TTestGame g;
  TForm1& F = g.F;

  void PostAt(int frame, const std::string& text, int32_t color = 0xFFFFFF, bool blink = false) {
    // The clock is set before posting, because the message takes its PostedAt from FrameCount and
    // the repeat test compares against it.
    F.FrameCount = frame;
    F.NewMessage(text, color, blink);
  }
  std::vector<std::string> ListTexts() const {
    std::vector<std::string> v;
    for (int i = 1; i <= 6; ++i) v.push_back(F.Combat.Messages[size_t(i)].Text);
    return v;
  }
};

TEST_F(MessagesTest, NewestFirstAndAllFields) {
  PostAt(100, "a", 0x0000FF, false);
  PostAt(101, "b", 0x00FFFF, true);
  const TMessage& newest = F.Combat.Messages[1];
  EXPECT_EQ(newest.Text, "b");
  EXPECT_EQ(newest.Color, 0x00FFFF);
  EXPECT_EQ(newest.PostedAt, 101);
  EXPECT_TRUE(newest.Blink);
  const TMessage& older = F.Combat.Messages[2];
  EXPECT_EQ(older.Text, "a");
  EXPECT_EQ(older.Color, 0x0000FF);
  EXPECT_EQ(older.PostedAt, 100);
  EXPECT_FALSE(older.Blink);
  EXPECT_TRUE(F.Combat.Messages[0].Text.empty()) << "the list never touches the announcement";
}

TEST_F(MessagesTest, RepeatWithinThirtyFramesIsDropped) {
  struct Case {
    int SecondAt;
    // The window is 30 frames: the repeat at 129 comes 29 frames after the first and is dropped,
    // while at 130 it is posted.
    bool Posted;
  } cases[] = {{100, false}, {129, false}, {130, true}, {400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.SecondAt);
    // A new game per case, so that entry 2 is empty unless the second post really moved the first
    // one down.
    test::TTestGame fresh;
    fresh.F.FrameCount = 100;
    fresh.F.NewMessage("作戦空域を離脱できません", 0xF0FBFF, false);
    fresh.F.FrameCount = c.SecondAt;
    fresh.F.NewMessage("作戦空域を離脱できません", 0xF0FBFF, false);
    const bool scrolled = fresh.F.Combat.Messages[2].Text == "作戦空域を離脱できません";
    EXPECT_EQ(scrolled, c.Posted);
    // A dropped repeat leaves the old time in place. If it renewed the time, a message repeated
    // every frame would be shown once and then held back for as long as the repeats went on.
    EXPECT_EQ(fresh.F.Combat.Messages[1].PostedAt, c.Posted ? c.SecondAt : 100);
  }
}

TEST_F(MessagesTest, SameTextAsAnOlderEntryIsPosted) {
  PostAt(10, "x");
  PostAt(11, "y");
  PostAt(12, "x");  // entry 1 is "y": no repeat test applies
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"x", "y", "x", "", "", ""}));
}

TEST_F(MessagesTest, SevenMessagesKeepTheSixNewest) {
  // The posts come one frame apart, yet none is dropped, because the texts differ.
  for (int i = 0; i < 7; ++i) PostAt(i, Numbered(i));
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"m6", "m5", "m4", "m3", "m2", "m1"}));
  EXPECT_TRUE(F.Combat.Messages[7].Text.empty()) << "entry 7 is never used";
}

TEST_F(MessagesTest, AnnouncementReplacesLineZeroWithoutRepeatTest) {
  PostAt(5, "list");
  F.FrameCount = 50;
  F.NewMessage2("第一波", 65280, true);
  // One frame later with the same text, which the news list would drop. The later PostedAt shows
  // that the line was written again.
  F.FrameCount = 51;
  F.NewMessage2("第一波", 65280, true);
  const TMessage& a = F.Combat.Messages[0];
  EXPECT_EQ(a.Text, "第一波");
  EXPECT_EQ(a.PostedAt, 51) << "an announcement is never suppressed";
  EXPECT_EQ(a.Color, 65280);
  EXPECT_TRUE(a.Blink);
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"list", "", "", "", "", ""}));
}

TEST_F(MessagesTest, LogRecordsPostedLinesOnly) {
  PostAt(10, "a", 0x0000FF, true);
  // Colour and blink differ from the first post and it is still suppressed, so only the text
  // decides what counts as a repeat.
  PostAt(20, "a");  // suppressed repeat
  F.FrameCount = 21;
  F.NewMessage2("wave", 65280, true);
  ASSERT_EQ(F.MessagesLogged, 2);
  const auto& first = F.MessageLog[0];
  EXPECT_STREQ(first.Text.data(), "a");
  EXPECT_EQ(first.Frame, 10);
  EXPECT_EQ(first.Color, 0x0000FF);
  EXPECT_TRUE(first.Blink);
  EXPECT_FALSE(first.Announcement);
  EXPECT_STREQ(F.MessageLog[1].Text.data(), "wave");
  EXPECT_TRUE(F.MessageLog[1].Announcement);
}

TEST_F(MessagesTest, LogCutsLongTextAtACharacterBoundary) {
  std::string longText;
  for (int i = 0; i < 100; ++i) longText += "撃";  // three bytes each
  PostAt(0, longText);
  const std::string kept = F.MessageLog[0].Text.data();
  // Strictly smaller, because the array also has to hold the terminating zero.
  EXPECT_LT(kept.size(), F.MessageLog[0].Text.size());
  // The text is 300 bytes of three-byte characters, so a length that divides by 3 means the cut
  // did not split one.
  EXPECT_EQ(kept.size() % 3, 0u);
  EXPECT_EQ(longText.compare(0, kept.size(), kept), 0);
  EXPECT_EQ(F.Combat.Messages[1].Text, longText) << "the message line itself keeps the whole text";
}

TEST_F(MessagesTest, LogRingKeepsTheNewest) {
  const int n = TForm1::kMessageLogSize + 3;
  for (int i = 0; i < n; ++i) PostAt(i * 100, Numbered(i));
  // The counter goes on past the size of the ring. A reader has to take it modulo kMessageLogSize
  // to find a slot: message n - 3 equals the size and lands in slot 0.
  EXPECT_EQ(F.MessagesLogged, n);
  // The oldest three were overwritten by the last three.
  EXPECT_STREQ(F.MessageLog[0].Text.data(), Numbered(n - 3).c_str());
  EXPECT_STREQ(F.MessageLog[3].Text.data(), "m3");
}

}  // namespace
}  // namespace orv

// The replay corpus: recorded battles of every tutorial, campaign mission and
// the free battle, each of which must still play exactly as it was recorded.
// A change that alters the game's behaviour on purpose records the corpus anew
// (record.sh beside this file); any other change that makes one differ is a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "orvtool/Tool.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(ORV_SOURCE_DIR) + "/tests/replays/";
const std::string kGame = std::string(ORV_GAME_DIR) + "/";

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kCorpus, ec))
    if (e.path().extension() == ".orvrep") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

nlohmann::json Play(const TReplay& r) {
  tool::TReplayRunOptions o;
  o.Dir = kGame;
  return tool::PlayReplay(r, o);
}

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, PlaysAsRecorded) {
  TReplay r;
  ASSERT_EQ(ReadReplayFile(kCorpus + GetParam(), r), "");
  const nlohmann::json j = Play(r);
  EXPECT_EQ(j["firstMismatch"], nullptr) << "the battle differs from its recording from frame " << j["firstMismatch"]
                                         << " on";
  EXPECT_EQ(j["verified"], true);
  EXPECT_EQ(j["checked"], r.Checks.size());
  EXPECT_EQ(j["frames"], r.Frames);
  EXPECT_EQ(j["outcome"], r.Outcome);
}

INSTANTIATE_TEST_SUITE_P(Replays, Corpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = fs::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(CorpusContents, EveryTutorialCampaignMissionAndTheFreeBattleInSmallFiles) {
  std::set<int32_t> missions;
  for (const std::string& f : CorpusFiles()) {
    TReplay r;
    ASSERT_EQ(ReadReplayFile(kCorpus + f, r), "") << f;
    missions.insert(r.Mission);
    EXPECT_LT(fs::file_size(kCorpus + f), 32u * 1024u) << f;
    // The battle from its first frame after the wipe: at least 15 seconds,
    // at most five minutes.
    EXPECT_GE(r.Frames - 90, 15 * 60) << f;
    EXPECT_LE(r.Frames - 90, 5 * 60 * 60) << f;
  }
  for (int32_t m : {0, 1, 2, 3, 4, 5, 6, 900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 912, 913, 914, 999})
    EXPECT_TRUE(missions.count(m)) << "no replay of mission " << m;
}

// The corpus can fail: a file whose input or start was changed plays, and
// the check after the change tells.
TEST(CorpusContents, AChangedCorpusFileFailsToVerify) {
  TReplay r;
  ASSERT_EQ(ReadReplayFile(kCorpus + "m000-flown.orvrep", r), "");
  ASSERT_GE(r.Input.size(), 3u);
  TReplay input = r;
  input.Input[1].Code = EncodeInput(TInputState{});  // the take-off run held back
  TReplay seed = r;
  seed.Start.Seed ^= 0x100;
  for (const TReplay* x : {&input, &seed}) {
    const nlohmann::json j = Play(*x);
    EXPECT_EQ(j["verified"], false);
    EXPECT_TRUE(j["firstMismatch"].is_number());
  }
  EXPECT_EQ(Play(seed)["firstMismatch"], 0);
}

}  // namespace
}  // namespace orv

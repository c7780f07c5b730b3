// The generated music pieces: files the music component accepts, tunes with
// dynamics rather than one velocity per part, a cymbal marking every 8-bar
// section, percussion from the first bar of the battle drive, and a last bar
// on the dominant, so that each loop leads back into its first chord.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MidiCheck.h"

namespace orv {
namespace {

const std::string kGame = std::string(ORV_GAME_DIR) + "/";
const char* const kPieces[] = {"Bgm1", "Bgm2", "Bgm3", "Bgm4"};

struct TNote {
  long Tick;
  int Channel, Key, Vel;
  std::string Track;
};

struct TPiece {
  int Division = 0;
  long End = 0;
  std::vector<TNote> Notes;
};

// Note-ons of a Standard MIDI File, with the name of the track holding each.
bool ReadPiece(const std::vector<uint8_t>& b, TPiece& p) {
  auto be = [&](size_t i, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 8 | b.at(i + size_t(k));
    return v;
  };
  if (b.size() < 14) return false;
  const int tracks = int(be(10, 2));
  p.Division = int(be(12, 2));
  size_t i = 14;
  for (int t = 0; t < tracks; ++t) {
    const size_t end = i + 8 + be(i + 4, 4);
    size_t j = i + 8;
    long tick = 0;
    uint8_t status = 0;
    std::string name;
    while (j < end) {
      uint32_t d = 0;
      uint8_t c;
      do {
        c = b.at(j++);
        d = d << 7 | (c & 0x7F);
      } while (c & 0x80);
      tick += long(d);
      if (b.at(j) & 0x80) status = b.at(j++);
      if (status == 0xFF) {
        const uint8_t type = b.at(j++), len = b.at(j++);
        if (type == 0x03) name.assign(b.begin() + long(j), b.begin() + long(j + len));
        j += len;
      } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
        j += 1;
      } else {
        if ((status & 0xF0) == 0x90 && b.at(j + 1) > 0) p.Notes.push_back({tick, status & 15, b[j], b[j + 1], name});
        j += 2;
      }
    }
    p.End = std::max(p.End, tick);
    i = end;
  }
  return p.Division > 0 && !p.Notes.empty();
}

TPiece Load(const char* name) {
  std::vector<uint8_t> bytes;
  TPiece p;
  EXPECT_TRUE(ReadFileBytes(kGame + "wav/" + name + ".mid", bytes)) << name;
  EXPECT_TRUE(ReadPiece(bytes, p)) << name;
  return p;
}

TEST(GeneratedMusic, PiecesPassTheMusicComponentsCheck) {
  for (const char* name : kPieces) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(kGame + "wav/" + name + ".mid", bytes)) << name;
    EXPECT_EQ(CheckMidiFile(bytes.data(), bytes.size()), "") << name;
  }
}

TEST(GeneratedMusic, EverySectionOpensWithACymbal) {
  for (const char* name : kPieces) {
    const TPiece p = Load(name);
    const long bar = 4L * p.Division, section = 8 * bar;
    ASSERT_EQ(p.End % section, 0) << name << " is not made of 8-bar sections";
    for (long at = 0; at < p.End; at += section) {
      const bool crash = std::any_of(p.Notes.begin(), p.Notes.end(), [&](const TNote& n) {
        return n.Channel == 9 && n.Tick == at && (n.Key == 49 || n.Key == 57);
      });
      EXPECT_TRUE(crash) << name << ": no cymbal at bar " << at / bar + 1;
    }
  }
}

TEST(GeneratedMusic, BattleDriveHasPercussionInItsOpeningBars) {
  const TPiece p = Load("Bgm1");
  const long bar = 4L * p.Division;
  for (long b = 0; b < 8; ++b) {
    const long hits = std::count_if(p.Notes.begin(), p.Notes.end(), [&](const TNote& n) {
      return n.Channel == 9 && n.Tick >= b * bar && n.Tick < (b + 1) * bar;
    });
    EXPECT_GE(hits, 4) << "bar " << b + 1;
  }
}

// The tune of every piece has accents and swells: its velocities differ, and
// some 8-bar section ends at least 4 steps louder than it began.
TEST(GeneratedMusic, TunesHaveAccentsAndCrescendos) {
  const std::map<std::string, std::string> tune = {
      {"Bgm1", "Trumpet"}, {"Bgm2", "Horn"}, {"Bgm3", "Trumpets"}, {"Bgm4", "Horns"}};
  for (const char* name : kPieces) {
    const TPiece p = Load(name);
    const long bar = 4L * p.Division;
    std::map<int, int> velocities;
    std::map<long, std::pair<double, int>> byBar;  // bar -> (sum, count)
    for (const TNote& n : p.Notes) {
      if (n.Track != tune.at(name)) continue;
      ++velocities[n.Vel];
      auto& [sum, count] = byBar[n.Tick / bar];
      sum += n.Vel;
      ++count;
    }
    ASSERT_FALSE(velocities.empty()) << name;
    EXPECT_GE(velocities.size(), 5u) << name << ": the tune keeps to a few velocities";
    auto mean = [&](long from, long to) {
      double sum = 0;
      int count = 0;
      for (long b = from; b < to; ++b)
        if (byBar.count(b)) sum += byBar[b].first, count += byBar[b].second;
      return count ? sum / count : 0.0;
    };
    double rise = -1e9;
    for (long s = 0; s * 8 * bar < p.End; ++s)
      if (mean(8 * s, 8 * s + 2) > 0 && mean(8 * s + 5, 8 * s + 8) > 0)
        rise = std::max(rise, mean(8 * s + 5, 8 * s + 8) - mean(8 * s, 8 * s + 2));
    EXPECT_GE(rise, 4.0) << name << ": no section of the tune grows louder";
  }
}

// The lowest note of the last bar lies a fifth above that of the first bar:
// the piece ends on the dominant of the chord it starts on.
TEST(GeneratedMusic, LastBarLeadsBackToTheFirst) {
  for (const char* name : kPieces) {
    const TPiece p = Load(name);
    const long bar = 4L * p.Division;
    auto lowest = [&](long from) {
      int key = 128;
      for (const TNote& n : p.Notes)
        if (n.Channel != 9 && n.Tick >= from && n.Tick < from + bar) key = std::min(key, n.Key);
      return key;
    };
    const int first = lowest(0), last = lowest(p.End - bar);
    ASSERT_LT(first, 128) << name;
    ASSERT_LT(last, 128) << name;
    EXPECT_EQ(((last - first) % 12 + 12) % 12, 7) << name << ": ends on " << last << ", starts on " << first;
  }
}

}  // namespace
}  // namespace orv

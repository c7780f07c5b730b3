// The map reader: a mission's map string becomes the world width, the skin of
// every block, the per-pixel terrain strip, the distant silhouettes, the count
// of solid-ground sectors and the table of terrain runs.
#include <algorithm>

#include "app/ORVmain.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

enum TLetterKind : int8_t { lkEmpty, lkOther, lkSea, lkLand, lkPort, lkCoast, lkDesert, lkTown, lkIsland };

struct TLetter {
  TLetterKind Kind = lkEmpty;
  std::string Text;  // UTF-8, for the reports
};

constexpr const char* kLetterText[] = {"", "", "海", "陸", "港", "岸", "砂", "市", "島"};

TLetter MakeLetter(TLetterKind kind) { return TLetter{kind, kLetterText[kind]}; }

TLetter LetterFromCp932(std::string_view pair) {
  TLetter l;
  l.Text = Cp932ToUtf8(pair);
  l.Kind = lkOther;
  for (int k = lkSea; k <= lkIsland; ++k)
    if (l.Text == kLetterText[k]) l.Kind = TLetterKind(k);
  return l;
}

// The letters of blocks -4 .. N+3: the three margin blocks on each side and
// one empty letter beyond each end for the outermost margins' neighbours.
constexpr int kLetterOffset = 4;
using TLetterRow = std::array<TLetter, kMaxMapLetters + 2 * kLetterOffset>;

constexpr int kBlocksWithMargins = kMaxMapLetters + 6;

struct TSkinPick {
  int32_t Skin = 0;
  uint8_t Mirrored = 0;
};

// Skins of the letters whose pattern depends only on the neighbours.
TSkinPick PickSkin(TLetterKind self, TLetterKind left, TLetterKind right) {
  const auto count = [&](TLetterKind k) { return int(left == k) + int(right == k); };
  switch (self) {
    case lkLand:
      if (count(lkSea) == 0) return {1, 0};
      if (count(lkSea) == 2) return {2, 0};
      return {6, uint8_t(right == lkSea)};
    case lkTown:
      if (count(lkTown) == 2) return {4, 0};
      if (count(lkTown) == 1) return {9, uint8_t(right != lkTown)};
      return {7, 0};
    case lkDesert:
      if (count(lkDesert) == 2) return {5, 0};
      if (count(lkDesert) == 1) return {10, uint8_t(right != lkDesert)};
      return {8, 0};
    case lkIsland: return {11, 0};
    default: return {0, 0};  // sea, and margins copied from an invalid end letter
  }
}

}  // namespace

void TForm1::InitSkinShapes() {
  static constexpr struct {
    const char* Name;
    const char* Pattern;
  } kShapes[12] = {
      {"海", "000000000000"},     {"陸", "333333333333"},     {"島", "023333333320"},
      {"港", "000111111123"},     {"市街", "444444444444"},   {"砂漠", "555555555555"},
      {"海岸", "000023333333"},   {"小市街", "324444444423"}, {"小砂漠", "325555555523"},
      {"市街→陸", "333324444444"}, {"砂漠→陸", "333325555555"}, {"小島", "000023320000"},
  };
  for (int i = 0; i < 12; ++i) SkinShapes[size_t(i)] = TGRShape{i, kShapes[i].Name, kShapes[i].Pattern};
}

int32_t TForm1::CurMapWidth() const {
  if (MissionNo < 0 || MissionNo >= kMissions) return 0;
  return std::clamp(MissionData[size_t(MissionNo)].MapWidth, 0, kMaxMapLetters * kBlockWidth);
}

void TForm1::ReadMap(TMissionData& mission) {
  // 1. Letters, two bytes each on the CP932 form; an odd last byte is ignored.
  const std::string bytes = Utf8ToCp932(mission.Map);
  int32_t n = int32_t(bytes.size() / 2);
  if (n > kMaxMapLetters) {
    ShowMissionError(TrF("マップが長すぎます。%s文字目以降は無視されます", kMaxMapLetters + 1));
    n = kMaxMapLetters;
  }
  mission.MapWidth = kBlockWidth * n;

  TLetterRow L{};
  const auto at = [&](int k) -> TLetter& { return L[size_t(k + kLetterOffset)]; };
  for (int k = 0; k < n; ++k) at(k) = LetterFromCp932(std::string_view(bytes).substr(size_t(2 * k), 2));

  // 2. Margins from the end letters as written; a port or coast at an end
  // faces open sea. An empty map has sea all round.
  const auto marginOf = [&](const TLetter& end) {
    if (n == 0 || end.Kind == lkPort || end.Kind == lkCoast) return MakeLetter(lkSea);
    return end;
  };
  const TLetter leftMargin = marginOf(at(0)), rightMargin = marginOf(at(n - 1));
  for (int k = 1; k <= 3; ++k) {
    at(-k) = leftMargin;
    at(n - 1 + k) = rightMargin;
  }

  // 3. Validation, left to right: the left neighbour is already repaired.
  for (int k = 0; k < n; ++k) {
    TLetter& l = at(k);
    const TLetterKind left = at(k - 1).Kind, right = at(k + 1).Kind;
    if (l.Kind == lkOther) {
      ShowMissionError(TrF("不正なマップ文字データです：%s", l.Text));
      l = MakeLetter(lkSea);
    } else if (l.Kind == lkCoast) {
      l = MakeLetter(lkLand);
    } else if ((l.Kind == lkDesert || l.Kind == lkTown) && (left == lkSea || right == lkSea)) {
      ShowMissionError(TrF("「%s」は「海」と隣接できません", l.Text));
      l = MakeLetter(lkLand);
    } else if (l.Kind == lkIsland && !(left == lkSea && right == lkSea)) {
      ShowMissionError(Tr("「島」の両隣は「海」でなければなりません"));
      l = at(k - 1);
    }
  }

  // 4. Skins, left to right; a port may repair its right neighbour, which the
  // next block then sees.
  mission.Skins.fill(TSkinEntry{});
  for (int k = -3; k <= n + 2; ++k) {
    const TLetterKind p = at(k - 1).Kind;
    TSkinPick pick;
    if (at(k).Kind == lkPort) {
      if (p != lkSea && at(k + 1).Kind != lkSea) {
        ShowMissionError(
            TrF("港の左右どちらかの隣は「海」でなければなりません%s", at(k - 1).Text + at(k).Text + at(k + 1).Text));
        at(k + 1) = MakeLetter(lkSea);
      }
      if (p == lkSea && at(k + 1).Kind == lkSea) {
        ShowMissionError(Tr("港の両側が「海」になっています"));
        at(k + 1) = MakeLetter(lkLand);
      }
      pick = {3, uint8_t(at(k + 1).Kind == lkSea)};
    } else {
      pick = PickSkin(at(k).Kind, p, at(k + 1).Kind);
    }
    mission.Skins[size_t(k + 3)] = TSkinEntry{pick.Skin, pick.Mirrored};
  }
  MapLetters.clear();
  for (int k = 0; k < n; ++k) MapLetters += at(k).Text;

  // 5. Expansion into sectors and strip pixels; beyond the last margin block
  // the tables read as sea.
  Combat.SectorTerrain.fill(0);
  Combat.TerrainStrip.fill(0);
  Combat.SilhouetteMap.fill(0);
  Combat.LandSectorCount = 0;
  for (int k = -3; k <= n + 2; ++k) {
    const TSkinEntry& e = mission.Skins[size_t(k + 3)];
    const std::string& pattern = SkinShapes[size_t(e.Skin)].Pattern;
    const bool known = pattern.size() == 12;
    if (!known) ShowMissionError(TrF("スキンシェイプ%sはデータ化されていません", e.Skin));
    for (int j = 0; j < 12; ++j) {
      const char c = known ? pattern[size_t(e.Mirrored ? 11 - j : j)] : '0';
      const int8_t digit = (c >= '0' && c <= '5') ? int8_t(c - '0') : 0;
      Combat.SectorTerrain[size_t(kSectorOffset + 12 * k + j)] = digit;
      if (k >= 0 && k <= n && digit >= 3) ++Combat.LandSectorCount;
      const int first = kStripOffset + kBlockWidth * k + kSectorWidth * j;
      std::fill_n(Combat.TerrainStrip.begin() + first, kSectorWidth, digit);
    }
  }

  // 6. Silhouettes: one per 320-pixel slot, chosen by the slot's two sectors
  // and the sector to its left. Sectors outside the world count as sea.
  const int sectors = 12 * (n + 6);
  const auto sectorAt = [&](int block, int j) -> int {
    const int g = kSectorOffset + 12 * block + j;
    return (g >= 0 && g < sectors) ? Combat.SectorTerrain[size_t(g)] : 0;
  };
  for (int k = -3; k <= n + 2; ++k) {
    for (int j = 0; j < 6; ++j) {
      const int a = sectorAt(k, 2 * j - 1), b = sectorAt(k, 2 * j), c = sectorAt(k, 2 * j + 1);
      int kind = 0;
      if (a != 0 && a != 2 && c != 0 && c != 2) {
        switch (b) {
          case 1: kind = (j % 2 == 0) ? 2 : 0; break;
          case 3: {
            const int r = Random(5);
            kind = r == 0 ? 0 : (r <= 2 ? 1 : 5);
            break;
          }
          case 4: kind = Random(2) == 0 ? 6 : 7; break;
          case 5: kind = (Random(4) % 2 == 0) ? 4 : 3; break;
          default: kind = 0; break;
        }
      }
      Combat.SilhouetteMap[size_t(kSilhouetteOffset + 6 * k + j)] = int8_t(kind);
    }
  }
}

int32_t TForm1::TerrainAt(int32_t x) const {
  // The strip pixel 80 to the left of the position; beyond the strip is open sea.
  const int64_t i = int64_t(x) - 80 + kStripOffset;
  return (i >= 0 && i < kStripSize) ? Combat.TerrainStrip[size_t(i)] : 0;
}

void TForm1::BuildTerrainRuns() {
  const auto isWater = [](int32_t c) { return c <= 1; };
  const int32_t limit = CurMapWidth() + 1320;
  Combat.TerrainRuns.fill(TTerrainRun{});
  int32_t x = -1320;
  bool stopWater = true;  // the kind that ends the current run
  int32_t end = x;
  do {
    if (isWater(TerrainAt(x)) == stopWater) stopWater = !stopWater;
    end = x + 1;
    while (isWater(TerrainAt(end)) != stopWater && end <= limit) ++end;
    for (int32_t p = x; p <= end; ++p) {
      const int32_t i = p + kRunOffset;
      if (i >= 0 && i < kRunCount) Combat.TerrainRuns[size_t(i)] = TTerrainRun{x, end};
    }
    x = end + 1;
  } while (end <= limit);
}

TTerrainRun TForm1::TerrainRunAt(int32_t x) const {
  const int32_t last = std::min(CurMapWidth() + 1321, kRunCount - 1 - kRunOffset);
  const int32_t i = std::clamp(x, -1320, last) + kRunOffset;
  return Combat.TerrainRuns[size_t(i)];
}

}  // namespace orv

// The aircraft catalogue: types grouped by the nation and class letters of
// their codes, ordered by the code's two-digit number, ended by 100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

// The list of nation n, class c up to (not including) the end mark.
std::vector<int32_t> List(const TForm1& f, int n, int c) {
  const auto& l = f.PlaneCatalogue[size_t(n)][size_t(c)];
  return std::vector<int32_t>(l.begin(), l.begin() + f.PlaneCatalogueCount[size_t(n)][size_t(c)]);
}

int32_t EndMark(const TForm1& f, int n, int c) {
  return f.PlaneCatalogue[size_t(n)][size_t(c)][size_t(f.PlaneCatalogueCount[size_t(n)][size_t(c)])];
}

enum { J, A, G, B, S, E, Z };
enum { F_, B_ };

TEST(Catalogue, BuiltInListsInCodeOrder) {
  TTestGame g;
  struct TCase {
    int Nation, Class;
    std::vector<int32_t> Rows;
  };
  // Worked out from the codes of the unit-type table.
  const TCase cases[] = {
      // JFC00 JFC10 JFC11 JFC20 JFC21 JFC22 JFC23 JFC30 JFC31 JFC32 JFC40 JFC41 JFX42 JFC50 JFC51
      // JFT52 JFT53 JFT54 JFT55
      {J, F_, {2, 3, 0, 5, 7, 11, 8, 1, 9, 4, 12, 6, 18, 10, 13, 14, 17, 15, 19}},
      {J, B_, {36, 37, 65}},
      {A, F_, {20, 21, 24, 23, 22, 25, 26, 27, 28, 29, 30, 31, 33, 32, 34}},
      {A, B_, {38, 52}},
      // He162 and Do335 share GFC50: table order.
      {G, F_, {41, 47, 42, 43, 44, 50, 67, 45, 48, 46, 51, 35, 49}},
      {G, B_, {66, 16}},
      {B, F_, {57, 62, 58, 53, 54, 55, 59, 60, 61, 56}},
      {B, B_, {63, 64}},
      {S, F_, {}},
      {S, B_, {}},
      {E, F_, {}},
      {E, B_, {}},
      // ZFX00 only: IL2's ZZZ00 and the ZZZ99 rows have no class letter.
      {Z, F_, {40}},
      {Z, B_, {}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(List(g.F, c.Nation, c.Class), c.Rows) << "nation " << c.Nation << " class " << c.Class;
    EXPECT_EQ(EndMark(g.F, c.Nation, c.Class), TForm1::kCatalogueEnd);
  }
}

struct TCatalogueFixture : ::testing::Test {
  TTestGame g;
  void SetCodes(std::initializer_list<std::pair<int, const char*>> codes) {
    for (TFig& f : g.F.Fig) f.Code.clear();
    for (auto [row, code] : codes) g.F.Fig[size_t(row)].Code = code;
    g.F.BuildAircraftCatalogue();
  }
};

TEST_F(TCatalogueFixture, OrderByNumberThenRow) {
  SetCodes({{5, "SFx07"}, {3, "SFx30"}, {250, "SFa07"}, {7, "SBx99"}, {9, "SFz00"}, {1, "SBq01"}});
  EXPECT_EQ(List(g.F, S, F_), (std::vector<int32_t>{9, 5, 250, 3}));
  EXPECT_EQ(List(g.F, S, B_), (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(EndMark(g.F, S, F_), 100);
  EXPECT_EQ(EndMark(g.F, S, B_), 100);
  // Every place after the end mark holds the end mark too.
  for (size_t i = 4; i < 100; ++i) EXPECT_EQ(g.F.PlaneCatalogue[S][F_][i], 100) << i;
}

TEST_F(TCatalogueFixture, CodesThatDoNotQualify) {
  SetCodes({{1, "sFx01"},    // nation letters are capitals
            {2, "SfX02"},    // so are class letters
            {3, "SF"},       // too short for a number
            {4, "SFxA1"},    // not a number
            {5, "SCx05"},    // no such class
            {6, "QFx06"},    // no such nation
            {8, "SFx08"}});  // the only one that counts
  EXPECT_EQ(List(g.F, S, F_), (std::vector<int32_t>{8}));
  for (int n = 0; n < 7; ++n)
    for (int c = 0; c < 2; ++c)
      if (n != S || c != F_) {
        EXPECT_EQ(g.F.PlaneCatalogueCount[size_t(n)][size_t(c)], 0) << n << c;
      }
}

TEST_F(TCatalogueFixture, AFullListKeepsItsEndMark) {
  for (TFig& f : g.F.Fig) f.Code = "EBx50";
  g.F.BuildAircraftCatalogue();
  EXPECT_EQ(g.F.PlaneCatalogueCount[E][B_], 99);
  EXPECT_EQ(g.F.PlaneCatalogue[E][B_][99], 100);
  EXPECT_EQ(g.F.PlaneCatalogue[E][B_][0], 0);
  EXPECT_EQ(g.F.PlaneCatalogue[E][B_][98], 98);
}

TEST_F(TCatalogueFixture, RebuildingReplacesTheOldLists) {
  SetCodes({{5, "JFx10"}, {6, "JFx11"}});
  SetCodes({{7, "JFx10"}});
  EXPECT_EQ(List(g.F, J, F_), (std::vector<int32_t>{7}));
  EXPECT_EQ(g.F.PlaneCatalogue[J][F_][1], 100);
}

}  // namespace
}  // namespace orv

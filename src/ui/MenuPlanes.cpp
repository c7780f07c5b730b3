// The three aircraft pages of the menu: the data browser, the aircraft choice
// of a mission and the dogfight demonstration picker; their catalogue walk,
// ratings and performance chart.
#include <algorithm>
#include <cmath>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

// The ten rating icons take kRatingReg + 0 to + 9, that is 3205..3214, so kPlusReg follows at
// 3215. The counter takes five registers from 3220 to 3224. A new register must stay out of both
// runs.
constexpr int kLogoReg = 3201, kPlaneReg = 3202, kChartReg = 3203, kFrameReg = 3204, kRatingReg = 3205;
constexpr int kPlusReg = 3215, kNationReg = 3216, kClassReg = 3217, kLabelFrameReg = 3218, kRestrictReg = 3219;
constexpr int kCounterReg = 3220;

TRect Cell(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// Sets the whole placement of a sprite and leaves it visible at frame 0. A caller that wants it
// hidden must clear Visible after this call, as ShowRestriction and ShowPlaneGrade do.
void Show(TDDDDSprReg& r, int shape, int x, int y, int w, int h, int z = 0) {
  r.Shape = shape;
  r.Frame = 0;
  r.X = x;
  r.Y = y;
  r.Z = z;
  r.SetDisplaySize(w, h);
  r.Visible = true;
}

// Where the rating icons sit around the chart.
constexpr int kRatingPos[10][2] = {{440, 250}, {515, 250}, {548, 285}, {555, 340}, {525, 403},
                                   {475, 410}, {425, 403}, {400, 335}, {405, 288}, {365, 390}};

const char* const kSkills[5] = {TrMark("訓練生"), TrMark("新兵"), TrMark("中堅"), TrMark("ﾍﾞﾃﾗﾝ"), TrMark("エース")};
constexpr int32_t kDemoCounts[] = {1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 25, 30, 35, 40, 48, 60, 75, 96, 120};

bool IsDemoCount(int32_t n) {
  for (int32_t c : kDemoCounts)
    if (c == n) return true;
  return false;
}

}  // namespace

// A category packs two indexes: cat / 2 is the nation and cat % 2 the class, so category 5 reads
// PlaneCatalogue[2][1]. Indexes outside the table give kCatalogueEnd, which lets callers probe one
// step past a list without checking first.
int32_t TForm1::CatalogueEntry(int32_t cat, int32_t idx) const {
  if (!InRange(cat, 0, 13) || !InRange(idx, 0, 99)) return kCatalogueEnd;
  return PlaneCatalogue[size_t(cat / 2)][size_t(cat % 2)][size_t(idx)];
}

int32_t TForm1::CatalogueCount(int32_t cat) const {
  if (!InRange(cat, 0, 13)) return 0;
  return PlaneCatalogueCount[size_t(cat / 2)][size_t(cat % 2)];
}

// Fills Ratings[0..10] from the type's data for the icons and the chart. A type outside the table
// leaves the previous ratings untouched.
void TForm1::RatePlane(int32_t t) {
  if (!InRange(t, 0, kFigRows - 1)) return;
  const TFig& f = Fig[size_t(t)];
  struct TBand {
    int32_t Lo, Hi, Rating;
  };
  // Each rating takes the band its source falls in; outside every band it keeps its value.
  auto rate = [this](int i, int32_t v, std::initializer_list<TBand> bands) {
    // Bounds are inclusive and the first match wins. A top speed of 560 misses 0..399 and
    // 400..549, then falls in 550..599 and rates 2.
    for (const TBand& b : bands)
      if (InRange(v, b.Lo, b.Hi)) {
        Ratings[size_t(i)] = b.Rating;
        return;
      }
  };
  Ratings[0] = 0;
  rate(1, f.MaxSpeed, {{0, 399, 0}, {400, 549, 1}, {550, 599, 2}, {600, 649, 3}, {650, 719, 4}, {720, 1100, 5}});
  // Taken over as it is, without bands, so AltClass has to be a valid icon offset and chart radius
  // step already.
  Ratings[2] = f.AltClass;
  rate(3, f.Accel, {{0, 7, 0}, {8, 8, 1}, {9, 9, 2}, {10, 11, 3}, {12, 13, 4}, {14, 99, 5}});
  // The scale runs backwards here: the lower the stall speed, the better the rating.
  rate(4, f.StallSpeed, {{0, 185, 5}, {186, 200, 4}, {201, 215, 3}, {216, 230, 2}, {231, 245, 1}, {246, 500, 0}});
  // The bands are in tenths of the stored capacity: 13500 becomes 1350 and rates 2.
  rate(5, f.FuelCapacity / 10,
       {{0, 999, 0}, {1000, 1299, 1}, {1300, 1699, 2}, {1700, 2099, 3}, {2100, 2499, 4}, {2500, 5000, 5}});
  rate(6, f.FirePower[3], {{-1, 198, 0}, {199, 278, 1}, {279, 338, 2}, {339, 398, 3}, {399, 478, 4}, {479, 9998, 5}});
  rate(7, f.SubCount, {{0, 0, 0}, {1, 2, 1}, {3, 3, 2}, {4, 4, 3}, {5, 5, 4}, {6, 9, 5}});
  rate(8, f.Armor, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 10, 5}});
  rate(9, f.RepairUnit, {{0, 1, 0}, {2, 3, 1}, {4, 5, 2}, {6, 6, 3}, {7, 8, 4}, {9, 9, 5}});
  rate(10, f.Tier, {{0, 0, 0}, {1, 1, 1}, {2, 3, 2}, {4, 5, 3}, {6, 7, 4}, {8, 9, 5}});
}

// Shows the pick's position and the category's size as two digits each, with shape 2509 between
// them. Digit d is shape 2499 + d, so index 6 of 23 entries uses 2499, 2506, 2509, 2501, 2502.
// Hundreds are cut off by the % 10.
void TForm1::ShowPlaneCounter() {
  const int32_t n = CatalogueCount(PickCat);
  const int32_t shapes[5] = {2499 + (PickIdx + 1) / 10 % 10, 2499 + (PickIdx + 1) % 10, 2509, 2499 + n / 10 % 10,
                             2499 + n % 10};
  for (int i = 0; i < 5; ++i) Show(Sprite.Reg(kCounterReg + i), shapes[i], 142 + 9 * i, 226, 14, 14, 1);
}

// Shows the bar over a type the player may not fly. The sprite's Visible flag is also the rule
// itself: PagePlaneChoice reads it back to refuse the choice.
void TForm1::ShowRestriction() {
  const int32_t rank = ChosenMissionData().Rank;
  const int32_t grade = InRange(PickFig, 0, kFigRows - 1) ? Fig[size_t(PickFig)].Tier : 0;
  TDDDDSprReg& r = Sprite.Reg(kRestrictReg);
  Show(r, 2513, 240, 120, 160, 16, 3);
  // A pilot's battle also bars the types above the pilot's rank.
  const TPilot* pilot = CampaignPlay != 0 ? CurrentPilot() : nullptr;
  // Mission rank 0 sets no limit; rank 4 bars grade 5 and up. A pilot with 3000 credits has rank 2
  // and limit 4, so grade 5 is barred for that pilot even in a mission without a limit.
  r.Visible = (rank != 0 && rank < grade) || (pilot && grade > PilotGradeLimit(pilot->Credits));
}

void TForm1::ShowPlaneGrade() {
  const int32_t g = InRange(PickFig, 0, kFigRows - 1) ? Fig[size_t(PickFig)].Tier : 0;
  TDDDDSprReg& r = Sprite.Reg(kPlusReg);
  Show(r, 2526, 390, 390, 16, 16);
  // RatePlane gives grades 2 and 3 the same icon, likewise 4 and 5, 6 and 7, 8 and 9. The mark
  // tells the upper grade of such a pair from the lower.
  r.Visible = g == 3 || g == 5 || g == 7 || g == 9;
}

// Lays out the sprites of an aircraft page. It starts from the pick BrowsePlanes saved, unless the
// chosen mission names an aircraft that is in the catalogue.
void TForm1::DrawLayoutPlane() {
  HideMenuSprites();
  PickCat = SavedPickCat;
  PickIdx = SavedPickIdx;
  const TMissionData& m = ChosenMissionData();
  if (!m.DfPlane.empty()) {
    const int32_t type = FindFig(m.DfPlane);
    // The search does not stop at a hit, so a type listed twice is picked at its last place. When
    // nothing matches, the saved pick stays.
    for (int32_t cat = 0; cat < 14; ++cat)
      for (int32_t i = 0; i < 100; ++i)
        if (type >= 0 && CatalogueEntry(cat, i) == type) {
          PickCat = cat;
          PickIdx = i;
        }
  }
  PickFig = CatalogueEntry(PickCat, PickIdx);
  ShowMenuTitle();
  for (std::string& l : Menu.Lines) l.clear();
  for (std::string& l : Menu.Footer) l.clear();
  Sprite.Reg(0).Visible = false;

  // Without a valid type a width of 32 stands in, so the sprite still gets a usable size.
  const int32_t w = InRange(PickFig, 0, kFigRows - 1) ? Fig[size_t(PickFig)].Width : 32;
  Show(Sprite.Reg(kLogoReg), 2800 + PickFig, 30, 270, 256, 128);
  // Shapes are numbered 16 to a type, and the set shown here starts at the eighth. BrowsePlanes
  // uses the same formula when the pick changes.
  Show(Sprite.Reg(kPlaneReg), 16 * PickFig + 8, 270, 100, 2 * w, 2 * w);
  Sprite.DefineShape(2645, &DiagramPic, Cell(0, 0, 280, 200));
  Show(Sprite.Reg(kChartReg), 2645, 348, 226, 280, 200);
  Show(Sprite.Reg(kFrameReg), 2512, 225, 200, 128, 64);
  // Stays hidden until a page handler shows it again at its own position and size.
  Sprite.Reg(kFrameReg).Visible = false;
  RatePlane(PickFig);
  // Icon i shows Ratings[i + 1], because Ratings[0] has no icon. The tenth icon is drawn larger.
  for (int i = 0; i < 10; ++i) {
    const int size = i == 9 ? 24 : 16;
    Show(Sprite.Reg(kRatingReg + i), 2520 + Ratings[size_t(i + 1)], kRatingPos[i][0], kRatingPos[i][1], size, size);
  }
  ShowPlaneGrade();
  Show(Sprite.Reg(kNationReg), 2630 + PickCat / 2, 75, 200, 112, 20, 1);
  Show(Sprite.Reg(kClassReg), 2640 + PickCat % 2, 75, 222, 80, 20, 1);
  Show(Sprite.Reg(kLabelFrameReg), 2512, 70, 198, 125, 48, 0);
  ShowRestriction();
  ShowPlaneCounter();
}

// Moves the pick by the frame's input and updates the sprites that depend on it. Left and right
// walk within a category and run over into the neighbouring one at its ends; the category button
// goes straight to the next.
void TForm1::BrowsePlanes(const TMenuInput& in) {
  if (Launch != 0) return;
  int32_t step = in.B[2] == 1 ? 1 : 0;
  bool changed = false;
  if (in.X != 0) {
    const int32_t i = PickIdx + in.X;
    if (i < 0 || CatalogueEntry(PickCat, i) == kCatalogueEnd) {
      step = in.X;
    } else {
      PickIdx = i;
      changed = true;
    }
  }
  if (step != 0) {
    // Entering a category forwards starts at its first type; the backward case is corrected after
    // the loop.
    PickIdx = 0;
    // Category 12 (nation Z fighters) is reached only while the control key is held.
    for (int guard = 0; guard < 14; ++guard) {
      // Skips empty categories, with at most 14 tries so the loop ends even if all are empty. From
      // 11 a step forward gives 12, which % 12 turns into 0 but % 13 keeps. Stepping back from 0
      // wraps to 11.
      PickCat += step;
      if (PickCat < 0) PickCat = 11;
      PickCat %= ControlAlone() ? 13 : 12;
      Sprite.Reg(kNationReg).Shape = 2630 + PickCat / 2;
      Sprite.Reg(kClassReg).Shape = 2640 + PickCat % 2;
      if (CatalogueEntry(PickCat, 0) != kCatalogueEnd) break;
    }
    // Stepping back enters at the end of the list: with 23 types the pick becomes index 22.
    if (step < 0) PickIdx = CatalogueCount(PickCat) - 1;
    changed = true;
  }
  if (changed) {
    AssignWav(30, 0, false, false);
    PickFig = CatalogueEntry(PickCat, PickIdx);
    TDDDDSprReg& logo = Sprite.Reg(kLogoReg);
    logo.Shape = 2800 + PickFig;
    logo.Frame = 0;
    logo.Visible = true;
    ShowPlaneGrade();
    const int32_t w = InRange(PickFig, 0, kFigRows - 1) ? Fig[size_t(PickFig)].Width : 32;
    TDDDDSprReg& plane = Sprite.Reg(kPlaneReg);
    plane.Shape = 16 * PickFig + 8;
    plane.SetDisplaySize(2 * w, 2 * w);
    plane.Frame = 0;
    // Start of the slide, 44 pixels right of the resting place 270 that DrawLayoutPlane uses.
    plane.X = 314;
    RatePlane(PickFig);
    ShowRestriction();
    // Eight animation steps at one per three frames last 22 to 24 frames, depending on where
    // FrameCount stands. At 2 pixels a frame the aircraft moves 44 to 48 pixels and stops at x 270
    // to 266.
    RollAnim = 8;
  }
  if (RollAnim > 0) {
    // The aircraft rolls while it slides in from the right.
    TDDDDSprReg& plane = Sprite.Reg(kPlaneReg);
    plane.FirstFrame = 0;
    plane.LastFrame = 7;
    plane.PingPong = false;
    plane.X -= 2;
    if (FrameCount % 3 == 0) {
      Sprite.Animate(kPlaneReg);
      --RollAnim;
    }
  }
  ShowPlaneCounter();
  // Kept up to date on each call so that DrawLayoutPlane finds the same pick when the page is
  // drawn again.
  SavedPickCat = PickCat;
  SavedPickIdx = PickIdx;
}

// Draws the ratings as a nine-pointed figure around (487, 325). The fan has 11 vertices: the
// centre, the nine points, and the first point again to close the ring.
void TForm1::DrawPlaneChart() {
  std::array<TD3DTLVertex, 11> v{};
  v[0] = MakeTLVertex(0xFF000000u, 0, 487, 325, 0.5f, 0.2f, 0, 0);
  for (int i = 1; i <= 9; ++i) {
    // Points are 40 degrees apart and start at -110 degrees for rating 1.
    const double theta = (40.0 * i - 150.0) * 3.14159265358979323846 / 180.0;
    // Rating 0 lies 9 pixels from the centre, rating 3 at 42 and rating 5 at 64, so the figure
    // keeps some area even when the ratings are zero.
    const double r = 11.0 * Ratings[size_t(i)] + 9;
    v[size_t(i)] = MakeTLVertex(0xFFFFFFFFu, 0, float(487 + r * std::cos(theta)), float(325 + r * std::sin(theta)),
                                0.5f, 0.2f, 0, 0);
  }
  v[10] = v[1];
  if (DrawPixels) {
    // With no texture and the diffuse colour selected, the figure shades from the black centre to
    // the white rim.
    D3D.SetTexture(nullptr);
    D3D.SetColorOp(TStageOp::SelectDiffuse);
    D3D.SetAlphaOp(TStageOp::SelectDiffuse);
    D3D.SetAlphaBlendEnable(false);
    D3D.DrawPrimitive(TPrimitive::TriangleFan, v.data(), int(v.size()));
  }
  // BrowsePlanes changes Ratings without laying out the page again, so the icons pick up their new
  // shapes here.
  if (Menu.Layout == mlPlane)
    for (int i = 0; i < 10; ++i) Sprite.Reg(kRatingReg + i).Shape = 2520 + Ratings[size_t(i + 1)];
}

// ---- the pages ----

namespace {
std::string Decimal(int32_t v) { return std::to_string(v); }
}  // namespace

// An armament text of the unit-type table in the shown language: its words
// (the marks of improved, flexible, oblique and defensive guns, and the dash
// rule that stands for "and" or for no second line) translated in place.
static std::string WeaponText(const std::string& japanese) {
  if (JapaneseTexts()) return japanese;
  // A text too long when put word by word has a translation of its own.
  [[maybe_unused]] static constexpr const char* kWhole[] = {TrMarkC("armament", "7.7mmx2 12.7旋x2")};
  if (const std::string& whole = TrC("armament", japanese); whole != japanese) return whole;
  static constexpr const char* kWords[] = {TrMarkC("armament", "――――――――"), TrMarkC("armament", "――――"),
                                           TrMarkC("armament", "改"),       TrMarkC("armament", "旋"),
                                           TrMarkC("armament", "斜"),       TrMarkC("armament", "自")};
  std::string out = japanese;
  for (const char* w : kWords) {
    const std::string word = w;
    const std::string& text = TrC("armament", word);
    for (size_t at = out.find(word); at != std::string::npos; at = out.find(word, at + text.size()))
      out.replace(at, word.size(), text);
  }
  return out;
}

// Shared by pages 12 and 20: the type's data lines and the browser.
static void PlaneDataLines(TForm1& f, const TMenuInput& in) {
  f.PreviewOn = 1;
  f.PickFig = f.CatalogueEntry(f.PickCat, f.PickIdx);
  f.Menu.Count = 0;
  f.Menu.Lines[0] = "　";
  const bool row = InRange(f.PickFig, 0, kFigRows - 1);
  const TFig* t = row ? &f.Fig[size_t(f.PickFig)] : nullptr;
  f.Menu.Lines[3] = TrF("最高速：%skm/h", Decimal(t ? t->MaxSpeed : 0));
  f.Menu.Lines[4] = TrF("主武装：%s", t ? WeaponText(t->WeaponText[0]) : std::string());
  f.Menu.Lines[5] = t ? WeaponText(t->WeaponText[1]) : std::string();
  f.Menu.Footer[0].assign(1, ' ');  // (a literal here draws a false -Wrestrict from GCC 12)
  f.Menu.Footer[4] = Tr("　　　※左右キーで機体を選択できます");
  f.Menu.Footer[5] = Tr("　　　Cで機体のカテゴリーキーを変更できます");
  f.Menu.TextX = 230;
  f.Menu.TextY = 130;
  f.Menu.TextStep = 20;
  Show(f.Sprite.Reg(kFrameReg), 2512, 220, 185, 165, 70);
  f.BrowsePlanes(in);
}

void TForm1::PagePlaneData(const TMenuInput& in) {
  Menu.TitleId = 12;
  Menu.Layout = mlPlane;
  PlaneDataLines(*this, in);
  if (in.B[0] == 1 || in.B[1] == 1) SwitchPage(mpMain);
}

// The browser runs before the buttons are looked at, so the restriction tested below belongs to
// the type picked in this same frame.
void TForm1::PagePlaneChoice(const TMenuInput& in) {
  Menu.TitleId = 20;
  Menu.Layout = mlPlane;
  PlaneDataLines(*this, in);
  if (in.B[1] == 1) {
    SwitchPage(mpGameMode);
    return;
  }
  if (in.B[0] == 1 && !Sprite.Reg(kRestrictReg).Visible) {
    // The choice must be stored before the launch.
    PlayerFig = PickFig;
    LaunchMission();
  }
}

void TForm1::PageDemo(const TMenuInput& in) {
  const int32_t s = std::clamp(ListPage, 0, 1);
  Menu.Layout = mlPlane;
  PreviewOn = 1;
  if (PlaneSel[size_t(s)] == 0) PlaneSel[size_t(s)] = 2;
  Menu.TitleId = 22 + s;
  Menu.Count = 0;
  Menu.Lines[0] = "　";
  Menu.Lines[3] = TrF("　機 数 ：%s", Decimal(PlaneSel[size_t(s)]));
  Menu.Lines[4] = TrF("初期配置：%s", PlaneSel[size_t(10 + s)] == 0 ? Tr("編隊") : Tr("ﾗﾝﾀﾞﾑ"));
  Menu.Lines[5] = TrF("　練 度 ：%s", Tr(kSkills[std::clamp(PlaneSel[size_t(20 + s)], 0, 4)]));
  Menu.Footer[0].assign(1, ' ');  // (a literal here draws a false -Wrestrict from GCC 12)
  Menu.Footer[4] = Tr("※左右ｷｰで機体、上下ｷｰで機数を選択できます");
  Menu.Footer[5] = Tr("　Cで機体のカテゴリーキーを変更できます");
  Menu.Footer[6] = Tr("　Ａ，Ｓで初期配置と練度を変更できます");
  Menu.TextX = 230;
  Menu.TextY = 130;
  Menu.TextStep = 20;
  BrowsePlanes(in);
  Show(Sprite.Reg(kFrameReg), 2512, 220, 185, 165, 70);

  int32_t& count = PlaneSel[size_t(s)];
  if (in.Y != 0 && InRange(count - in.Y, 1, 119)) {
    // Up raises the count, down lowers it, through the listed sizes only.
    do count -= in.Y;
    while (!IsDemoCount(count) && InRange(count, 1, 120));
    AssignWav(30, 0, false, false);
  }
  if (in.B[3] == 1) PlaneSel[size_t(10 + s)] = PlaneSel[size_t(10 + s)] == 0 ? 1 : 0;
  if (in.B[4] == 1) PlaneSel[size_t(20 + s)] = (PlaneSel[size_t(20 + s)] + 1) % 5;
  if (in.B[0] == 1 && s == 0) {
    PlayerFig = PickFig;
    PlaneSel[1] = PlaneSel[0];
    if (ControlAlone()) {
      DemoVariant = 1;
      AssignWav(35, 0, false, false);
    }
    ListPage = 1;
    Menu.TitleId = 23;
    SwitchPage(mpDemo);
  } else if (in.B[0] == 1 && s == 1) {
    Side2Fig = PickFig;
    LaunchMission();
  } else if (in.B[1] == 1) {
    ListPage = 0;
    SwitchPage(mpGameMode);
  }
}

}  // namespace orv

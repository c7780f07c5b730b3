// The menu page machine: edge-triggered input, one handler per page, and the
// page layouts drawn from the menu pictures and text lines.
#include <algorithm>
#include <utility>

#include "app/ORVmain.h"
#include "platform/Language.h"
#include "ui/LanguageRow.h"

namespace orv {

namespace {

constexpr int kCursorReg = 0;
constexpr int kTitleReg = 3200;
// Rows, strips and markers have ten registers each, indexed by the row: row 3 uses 3204, 3214 and
// 3224.
constexpr int kRowReg = 3201;
constexpr int kStripReg = 3211;
constexpr int kMarkerReg = 3221;

constexpr const char* kChooseMission = TrMark("　　　ミッションを選択してください");

TRect Cell(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

void Show(TDDDDSprReg& r, int shape, int x, int y, int w, int h) {
  r.Shape = shape;
  r.Frame = 0;
  r.X = x;
  r.Y = y;
  r.SetDisplaySize(w, h);
  r.Visible = true;
}

}  // namespace

// ---- set-up and the frame ----

void TForm1::MenuSetupShapes() {
  for (int i = 0; i < kMenuPictureCount; ++i) {
    const TMenuS& m = MenuItems[size_t(i)];
    if (m.PicWidth <= 0) continue;  // the briefing's empty title has no picture
    Sprite.DefineShape(2530 + i, &MenuPicSheet, Cell(0, kMenuRowHeight * m.PicRow, m.PicWidth, kMenuRowHeight));
  }
  DefineKeysPicture();
  DefineLanguagePicture();
  TDDDDSprReg& c = Sprite.Reg(kCursorReg);
  c.Z = 0;
  Show(c, 2510, 195, 120, 32, 32);
  Menu.Page = mpMain;
  Menu.Drawn = 0;
}

void TForm1::MenuFirstPage() {
  // As at the start of a menu frame: a text page left for a battle (the
  // replay list) must not keep the main page's pictures hidden.
  Menu.TextX = 220;
  Menu.TextY = 120;
  Menu.TextStep = 30;
  Menu.TextPage = 0;
  // A playback chosen on the replay list ends on that list.
  if (std::exchange(ReplayState.BackToList, false)) {
    Menu.Page = mpReplays;
    ListPage = ReplayState.ListPage;
  }
  // The page runs once without input so that its title, layout and row count are set before
  // DrawMenuLayout reads them.
  RunMenuPage(TMenuInput{});
  DrawMenuLayout();
  Launch = 0;
}

void TForm1::MenuHandler() { MenuFrame(); }

bool TForm1::ControlAlone() const { return Dev.Input->State().Ctrl; }

const TMissionData& TForm1::ChosenMissionData() const {
  // Mission numbers outside the table read entry 0, so the index stays in range whatever a page
  // has chosen.
  return MissionData[size_t(InRange(ChosenMission, 0, kMissions - 1) ? ChosenMission : 0)];
}

TMenuInput TForm1::ReadMenuEdges() {
  TMenuInput in;
  Dev.Input->SetDeadZone(33);
  // A redraw is followed by a short pause in which the input is not read at
  // all: what changes meanwhile counts once the pause is over.
  if (MenuPause > 0) {
    --MenuPause;
    return in;
  }
  // Nothing the player does between the launch and the battle changes the
  // launched battle: not even on the countdown's last frame.
  if (Launch > 0) return in;
  // LaunchTimer drops by one every menu frame and runs below zero when nothing is being launched,
  // so ordinary frames do poll.
  if (LaunchTimer < 1) Dev.Input->Poll();
  const TInputState& s = Dev.Input->State();
  // Gives the new value only in the frame it changes. A stick going 0, 1, 1, -1, 0 yields 0, 1, 0,
  // -1, 0, so holding a direction moves once and letting go reads as no input.
  auto edge = [](int32_t now, int32_t& prev) {
    if (now == prev) return 0;
    prev = now;
    return now;
  };
  in.X = edge(s.X, PrevX);
  in.Y = edge(s.Y, PrevY);
  for (int b = 0; b < 5; ++b) in.B[size_t(b)] = edge(s.Buttons[b] ? 1 : 0, PrevButtons[size_t(b)]);
  if (in.B[1] == 1) in.B[0] = 0;  // cancel wins over confirm
  return in;
}

// The order of the steps matters. Text settings go back to their defaults, input moves the cursor,
// and the item's help fills the footer. Only then does the page's handler run, so it can override
// any of these. The layout is drawn last, from what the handler set.
void TForm1::MenuFrame() {
  Menu.TextX = 220;
  Menu.TextY = 120;
  Menu.TextStep = 30;
  Menu.TextPage = 0;
  PreviewOn = 0;
  // The guide uses the background for its full-screen picture, which has to stay still.
  if (Menu.Page != mpGuide) BG.SetScroll(BG.ScrollX() + 1, BG.ScrollY() + 1);

  const TMenuInput in = ReadMenuEdges();
  MenuEdges = in;
  // A page without rows has no cursor to move (InRange takes its bounds in
  // either order, so an empty range must be tested first).
  if (in.Y != 0 && Menu.Count > 0 && InRange(Menu.Cursor + in.Y, 0, Menu.Count - 1)) {
    // The cursor stops at the first and last row and does not wrap.
    Menu.Cursor += in.Y;
    AssignWav(30, 0, false, false);
  }
  Sprite.Reg(kCursorReg).Y = 120 + 30 * Menu.Cursor;
  const int32_t item = InRange(Menu.Cursor, 0, 9) ? Menu.Items[size_t(Menu.Cursor)] : 0;
  for (int i = 0; i < 4; ++i)
    Menu.Footer[size_t(i)] = InRange(item, 0, kMenuItemCount - 1) ? Tr(MenuItems[size_t(item)].Help[size_t(i)]) : "";

  RunMenuPage(in);

  // SwitchPage asks for a redraw by clearing Drawn. The confirm or cancel sound is played at this
  // point for every page change, so handlers that switch pages need not play it themselves.
  if (Menu.Drawn == 0) {
    if (in.B[1] == 1) AssignWav(32, 0, false, false);
    if (in.B[0] == 1) AssignWav(31, 0, false, false);
    MenuPause = kMenuPauseFrames;
    DrawMenuLayout();
  }
  // LaunchMission sets the timer to 115 and the decrement below runs it down, so the menu stays on
  // screen for that countdown before its sprites are hidden and the battle set-up begins.
  if (Launch > 0 && LaunchTimer < 1) {
    for (int r = 3200; r <= 3230; ++r) Sprite.Reg(r).Visible = false;
    LaunchTimer = 0;
    HideMenuSprites();
    if (Launch == 1) GameState = gsBattleSetup;
  }
  --LaunchTimer;
  ++FrameCount;
}

// Handlers run every frame, and also with empty input from SwitchPage and MenuFirstPage. Each must
// therefore set its title, layout and rows before it looks at the input. An unknown page number
// changes nothing.
void TForm1::RunMenuPage(const TMenuInput& in) {
  switch (Menu.Page) {
    case mpMain: PageMain(in); break;
    case mpGameMode: PageGameMode(in); break;
    case mpOptions: PageOptions(in); break;
    case mpExit: PageExit(in); break;
    case mpUserMissions: PageUserMissions(in); break;
    case mpTutorials: PageTutorials(in); break;
    case mpDemo: PageDemo(in); break;
    case mpPacks: PagePacks(in); break;
    case mpGuide: PageGuide(in); break;
    case mpPlaneData: PagePlaneData(in); break;
    case mpPlaneChoice: PagePlaneChoice(in); break;
    case mpBriefing: Briefing(in); break;
    case mpPilots: PagePilots(in); break;
    case mpCampaigns: PageCampaigns(in); break;
    case mpCampaignMissions: PageCampaignMissions(in); break;
    case mpSingleMissions: PageSingleMissions(in); break;
    case mpReplays: PageReplays(in); break;
    case mpKeys: PageKeys(in); break;
    default: break;
  }
}

// The new page's handler runs inside this call, while the old handler is still active. Callers
// should return or break out straight after it, or what they write next lands on the new page.
// Switching to the page already shown is allowed and redraws it, which the lists use to turn their
// pages.
void TForm1::SwitchPage(int32_t page) {
  // This must be tested before Menu.Page changes. Turning the list's own pages then keeps the list
  // already read, and only arriving from another page reads it again.
  if (page == mpUserMissions && Menu.Page != mpUserMissions) UserListStale = true;
  Menu.Drawn = 0;
  Menu.Page = page;
  // The new page starts as at the start of a frame: the page left (a text
  // list, the aircraft chart) must not hide the new page's rows.
  Menu.TextX = 220;
  Menu.TextY = 120;
  Menu.TextStep = 30;
  Menu.TextPage = 0;
  PreviewOn = 0;
  // Empty input keeps the confirm that led here from also choosing something on the new page.
  RunMenuPage(TMenuInput{});
}

void TForm1::LaunchMission() {
  // This only starts the countdown. MenuFrame finishes the launch, and ReadMenuEdges reports no
  // input while Launch is set.
  Launch = 1;
  LaunchTimer = 115;
  AssignWav(35, 0, false, false);
}

// ---- the pages ----

namespace {
// Only the given entries are written. Entries from 10 on hold the strips' x from DrawLayoutList
// and must survive this call, which comes every frame, so a page can have at most ten rows.
void SetRows(TMenuI& m, int32_t title, uint8_t layout, std::initializer_list<int32_t> items) {
  m.TitleId = title;
  m.Layout = layout;
  m.Count = int32_t(items.size());
  int i = 0;
  for (int32_t t : items) m.Items[size_t(i++)] = t;
}

// The item confirmed on a picture-list page; -1 without confirm or on a disabled entry.
int32_t ConfirmedItem(const TForm1& f, const TMenuInput& in) {
  if (in.B[0] != 1) return -1;
  // The result is the item's number, not the row, so pages can reorder their rows without changing
  // the cases that act on them.
  const int32_t item = f.Menu.Items[size_t(std::clamp(f.Menu.Cursor, 0, 9))];
  return InRange(item, 0, kMenuItemCount - 1) && f.MenuItems[size_t(item)].Enabled ? item : -1;
}

// For pages whose rows are text in Menu.Lines. TextPage stops DrawLayoutList before the row
// pictures, and it has to be set on every call because MenuFrame clears it each frame.
void SetTextRows(TMenuI& m, int32_t title, uint8_t layout, int32_t count) {
  m.TitleId = title;
  m.Layout = layout;
  m.Count = count;
  for (int i = 0; i <= 6; ++i) m.Items[size_t(i)] = 0;
  m.TextPage = 1;
}
}  // namespace

void TForm1::PageMain(const TMenuInput& in) {
  SetRows(Menu, 0, mlList, {1, 2, 11, 12, 3, 4});
  switch (ConfirmedItem(*this, in)) {
    case 1: SwitchPage(mpGameMode); break;
    case 2:
      // The list pages share ListPage, so it is set back before entering one.
      ListPage = 0;
      SwitchPage(mpReplays);
      break;
    case 3: SwitchPage(mpOptions); break;
    case 4: SwitchPage(mpExit); break;
    case 11: SwitchPage(mpGuide); break;
    case 12:
      ChosenMission = 0;
      SwitchPage(mpPlaneData);
      break;
    default: break;
  }
}

void TForm1::PageGameMode(const TMenuInput& in) {
  SetRows(Menu, 1, mlList, {5, 6, 7, 8, 9, 10});
  ListPage = 0;
  CampaignPlay = 0;  // only the campaign pages choose a pilot's battle
  if (in.B[1] == 1) {
    SwitchPage(mpMain);
    return;
  }
  switch (ConfirmedItem(*this, in)) {
    case 5:
      // Two modes share the pilot page, and PilotNext tells them apart. It is set before the
      // switch because SwitchPage runs that page at once.
      PilotNext = mpCampaigns;
      SwitchPage(mpPilots);
      break;
    case 6:
      PilotNext = mpSingleMissions;
      SwitchPage(mpPilots);
      break;
    case 7: SwitchPage(mpUserMissions); break;
    case 8: SwitchPage(mpTutorials); break;
    case 9:
      ChosenMission = 999;
      SwitchPage(mpDemo);
      break;
    case 10: SwitchPage(mpPacks); break;
    default: break;
  }
}

void TForm1::PageOptions(const TMenuInput& in) {
  // The seventh row, automatic recording, keeps its value strip's x in Items entry 16;
  // the last leads to the controls page.
  SetRows(Menu, 3, mlList, {13, 14, 15, 24, 25, 26, 16, kMenuKeysItem, kMenuLanguageItem});
  // Gives the setting's variable and its highest value, the lowest being 0. The controls and
  // language rows have no such variable and get null, so the general code below leaves them alone.
  auto setting = [this](int32_t item) -> std::pair<int32_t*, int32_t> {
    switch (item) {
      case 13: return {&ABLEND, 1};
      case 14: return {&BGMVol, 1};
      case 15: return {&SeVol, 3};
      case 16: return {&AutoRec, 1};
      case 24: return {&Force60Loop, 1};
      case 25: return {&EasyMode, 1};
      case 26: return {&RevControl, 1};
      default: return {nullptr, 0};
    }
  };
  const int32_t oldBgm = BGMVol;
  if (in.X != 0 && InRange(Menu.Cursor, 0, Menu.Count - 1)) {
    auto [value, top] = setting(Menu.Items[size_t(Menu.Cursor)]);
    if (value && InRange(*value + in.X, 0, top)) {
      *value += in.X;
      AssignWav(30, 0, false, false);
    }
  }
  // Markers are placed again on every call: the layout puts each at its strip's start, and the
  // next call moves it 40 pixels per value, so value 2 stands 80 pixels to the right.
  for (int r = 0; r < Menu.Count; ++r) {
    auto [value, top] = setting(Menu.Items[size_t(r)]);
    TDDDDSprReg& m = Sprite.Reg(kMarkerReg + r);
    m.X = Menu.Items[size_t(10 + r)] + 40 * (value ? *value : 0);
    m.Y = 122 + 30 * r;
  }
  // Value 0 means music on. The comparison with the old value keeps the tune from restarting every
  // frame.
  if (BGMVol != oldBgm) {
    if (BGMVol == 0)
      Dev.Music->Play(CurrentBgm);
    else
      Dev.Music->Stop(true);
  }
  // The language row: the language changes at once, its pictures with it.
  const int32_t langRow = 8;
  if (in.X != 0 && Menu.Cursor == langRow) {
    // If the current language is not in the list, there is no neighbour to step to and the press
    // does nothing.
    const auto at = std::find(Languages.begin(), Languages.end(), Language);
    const int32_t v = int32_t(at - Languages.begin()) + in.X;
    if (at != Languages.end() && InRange(v, 0, int32_t(Languages.size()) - 1)) {
      LanguageOption = Languages[size_t(v)];
      SetLanguage(LanguageOption);
      AssignWav(30, 0, false, false);
    }
  }
  {
    const auto at = std::find(Languages.begin(), Languages.end(), Language);
    TDDDDSprReg& m = Sprite.Reg(kMarkerReg + langRow);
    // Replaces the x the loop above gave this row, since the language choices are 70 pixels apart,
    // not 40: the third stands at 140.
    m.X = Menu.Items[size_t(10 + langRow)] + kLanguageChoiceStep * int32_t(at - Languages.begin());
  }
  if (in.B[1] == 1) {
    SwitchPage(mpMain);
    return;
  }
  if (ConfirmedItem(*this, in) == kMenuKeysItem) SwitchPage(mpKeys);
}

void TForm1::PageExit(const TMenuInput& in) {
  Menu.TitleId = 4;
  Menu.Layout = mlExit;
  Menu.Count = 0;
  // An empty first line keeps the whole footer from being drawn.
  Menu.Footer[0].clear();
  if (in.X != 0 && InRange(ExitChoice + in.X, 0, 1)) {
    ExitChoice += in.X;
    AssignWav(30, 0, false, false);
    Sprite.Reg(kMarkerReg).X = Menu.Items[10] + 70 * ExitChoice;
  }
  // Choice 0 leaves the program, with the options written before the main loop is told to end.
  // Choice 1 falls through to the same return to the main page as cancel.
  if (in.B[0] == 1 && ExitChoice == 0) {
    Dev.Music->Stop(true);
    WriteOptions();
    Terminated = true;
    return;
  }
  if (in.B[1] == 1 || in.B[0] == 1) SwitchPage(mpMain);
}

void TForm1::PageUserMissions(const TMenuInput& in) {
  SetTextRows(Menu, 7, mlUserList, 8);
  Menu.Footer[0] = Tr(kChooseMission);
  Menu.Lines[0] = TrF("<次のミッション一覧>(%s/7)", ListPage + 1);
  // The rows as the list was read on entering the page, cut to the row's width.
  for (int i = 1; i <= 7; ++i) Menu.Lines[size_t(i)] = AppendList[size_t(7 * ListPage + i)].Line;
  if (in.B[1] == 1) {
    ListPage = 0;
    SwitchPage(mpGameMode);
    return;
  }
  if (in.B[0] != 1) return;
  // Row 0 is no mission but turns to the next of seven lists, going from the last back to the
  // first. The layout then puts the cursor on row 0 again, so repeated confirms leaf through them.
  if (Menu.Cursor == 0) {
    ListPage = (ListPage + 1) % 7;
    SwitchPage(mpUserMissions);
    return;
  }
  // Entries count from 1 across all lists: list 2 with the cursor on 3 gives 7 * 2 + 3 = 17.
  // ListPage may be reset only after this has been worked out.
  const int32_t row = 7 * ListPage + Menu.Cursor;
  if (!InRange(row, 1, kAppendRows - 1) || AppendList[size_t(row)].Exists != 1) return;
  ChosenMission = 899;
  SelectAppendFile(row);
  ListPage = 0;
  SwitchPage(mpBriefing);
}

void TForm1::PageTutorials(const TMenuInput& in) {
  static constexpr const char* kTutorials[7] = {TrMark("ﾁｭｰﾄﾘｱﾙ①～操縦・着陸訓練"), TrMark("ﾁｭｰﾄﾘｱﾙ②～模擬空戦"),
                                                TrMark("ﾁｭｰﾄﾘｱﾙ③～爆撃訓練"),       TrMark("ﾁｭｰﾄﾘｱﾙ④～離脱実戦"),
                                                TrMark("ﾁｭｰﾄﾘｱﾙ⑤～対戦闘機空戦I"),  TrMark("ﾁｭｰﾄﾘｱﾙ⑥～対爆撃機空戦"),
                                                TrMark("ﾁｭｰﾄﾘｱﾙ⑦～対戦闘機空戦II")};
  SetTextRows(Menu, 8, mlList, 7);
  Menu.Footer[0] = Tr(kChooseMission);
  for (int i = 0; i < 7; ++i) Menu.Lines[size_t(i)] = Tr(kTutorials[i]);
  if (in.B[1] == 1) {
    SwitchPage(mpGameMode);
    return;
  }
  if (in.B[0] != 1) return;
  // The seven rows are missions 0 to 6, so the cursor is the mission number itself.
  ChosenMission = Menu.Cursor;
  SwitchPage(mpBriefing);
}

void TForm1::PagePacks(const TMenuInput& in) {
  // Count includes the heading row that turns the page, so a pack with six missions has 7. Unused
  // places in Rows are null and become empty lines.
  struct TPack {
    const char* Hint;
    int32_t Count;
    const char* Head;
    std::array<const char*, 6> Rows;
  };
  static const TPack kPacks[3] = {
      {TrMark("　　＜日本サイドの史実ミッションです＞"),
       7,
       TrMark("＜次のミッションパック＞"),
       {TrMark("真珠湾奇襲作戦"), TrMark("ガダルカナル上陸作戦"), TrMark("南太平洋海戦"), TrMark("トラック島防空戦"),
        TrMark("「瑞鶴」なおも交戦中"), TrMark("本土防空作戦")}},
      {TrMark("　＜米・英・独サイドの史実ミッションです＞"),
       6,
       TrMark("＜次のミッションパック＞"),
       {TrMark("ダンケルク撤退作戦"), TrMark("バトル･オブ･ブリテン"), TrMark("ミッドウェイ海戦"),
        TrMark("呉軍港強襲作戦"), TrMark("最後のルフトバッフェ"), nullptr}},
      {TrMark("　　　＜仮想ミッションです＞"),
       4,
       TrMark("＜最初のミッションパック＞"),
       {TrMark("全艦、レイテ湾に突入せよ!"), TrMark("本土防空作戦一九四五一〇"), TrMark("九十九里浜の死闘"), nullptr,
        nullptr, nullptr}},
  };
  const TPack& p = kPacks[std::clamp(ListPage, 0, 2)];
  SetTextRows(Menu, 10, mlList, p.Count);
  // The blank is needed: with an empty first line the hint and the prompt below it would not be
  // drawn either.
  Menu.Footer[0].assign(1, ' ');  // (a literal here draws a false -Wrestrict from GCC 12)
  Menu.Footer[2] = Tr(p.Hint);
  Menu.Footer[3] = Tr(kChooseMission);
  Menu.Lines[0] = Tr(p.Head);
  for (int i = 0; i < 6; ++i) Menu.Lines[size_t(i + 1)] = p.Rows[size_t(i)] ? Tr(p.Rows[size_t(i)]) : "";
  if (in.B[1] == 1) {
    ListPage = 0;
    SwitchPage(mpGameMode);
    return;
  }
  if (in.B[0] != 1) return;
  if (Menu.Cursor == 0) {
    ListPage = (ListPage + 1) % 3;
    SwitchPage(mpPacks);
    return;
  }
  // Each pack has six numbers from 900 on. Pack 0 gives 900 to 905, and the second row of pack 1
  // gives 6 + 2 + 899 = 907. Pack 1 fills only five, so pack 2 begins at 912 and not 911.
  ChosenMission = 6 * ListPage + Menu.Cursor + 899;
  ListPage = 0;
  SwitchPage(mpBriefing);
}

void TForm1::PageGuide(const TMenuInput& in) {
  Menu.TitleId = 11;
  Menu.Layout = mlGuide;
  Menu.Count = 0;
  Menu.TextPage = 1;
  Menu.Footer[0].clear();
  if (in.B[0] != 1) return;
  // With no rows the stick cannot move the cursor, so it serves as the page counter: 0 is the
  // first picture, 1 the second, and 2 leaves the guide.
  ++Menu.Cursor;
  // Leaving is silent at this point because MenuFrame plays the same sound when the page changes.
  if (Menu.Cursor < 2) AssignWav(31, 0, false, false);
  if (Menu.Cursor == 1) LoadBitmapFile(WorkSurface, "bmp\\Qrefer3.bmp");
  if (Menu.Cursor >= 2) {
    Menu.TextPage = 0;
    SwitchPage(mpMain);
    // The guide replaced the tiled background with one 640 by 480 chip. This restores the tiles, 5
    // by 4 of 128 by 120, which cover the same area.
    BG.Create(5, 4, 128, 120);
    BG.DefineChip(0, &MenuTile, 0, 0, false);
  }
}

// ---- layouts ----

void TForm1::DrawMenuLayout() {
  switch (Menu.Layout) {
    case mlList:
    case mlText: DrawLayoutList(); break;
    case mlExit: DrawLayoutExit(); break;
    case mlPlane: DrawLayoutPlane(); break;
    case mlGuide: DrawLayoutGuide(); break;
    case mlUserList: DrawLayoutUserList(); break;
    case mlReplayList: DrawLayoutReplayList(); break;
    case mlKeys: DrawLayoutKeys(); break;
    case mlPilotList: DrawLayoutPilotList(); break;
    default: break;
  }
}

void TForm1::HideMenuSprites() {
  for (int r = 3201; r <= 3229; ++r) Sprite.Reg(r).Visible = false;
  RollAnim = 0;
  // Marks the layout as drawn. Without it MenuFrame would draw the page again, and pause the input
  // again, every frame.
  Menu.Drawn = 1;
}

void TForm1::ShowMenuTitle() {
  const int32_t id = std::clamp(Menu.TitleId, 0, kMenuItemCount - 1);
  const TMenuS& t = MenuItems[size_t(id)];
  TDDDDSprReg& r = Sprite.Reg(kTitleReg);
  r.Z = 0;
  // Centred on x 320: a picture 130 wide starts at 320 - 65 = 255.
  Show(r, 2530 + t.PicRow, 320 - t.PicWidth / 2, 40, t.PicWidth, kMenuRowHeight);
}

void TForm1::DrawLayoutList() {
  HideMenuSprites();
  DemoVariant = 0;
  Menu.Cursor = 0;
  Show(Sprite.Reg(kCursorReg), 2510, 195, 120 + 30 * Menu.Cursor, 32, 32);
  // This runs after the page's handler and wipes the text it has just written. Handlers therefore
  // fill their lines on every call, and the text shows from the next frame.
  for (std::string& l : Menu.Lines) l.clear();
  for (std::string& l : Menu.Footer) l.clear();
  ShowMenuTitle();
  for (int i = 0; i <= 9; ++i) {
    if (i >= Menu.Count) Sprite.Reg(kRowReg + i).Visible = false;
    const int32_t t = Menu.Items[size_t(i)];
    if (InRange(t, 0, kMenuItemCount - 1) && MenuItems[size_t(t)].ValueKind == 0) {
      Sprite.Reg(kStripReg + i).Visible = false;
      Sprite.Reg(kMarkerReg + i).Visible = false;
    }
  }
  // A text page needs only the title and the cursor from this layout.
  if (Menu.TextPage) return;
  for (int i = 0; i < std::min(Menu.Count, 10); ++i) {
    const int32_t t = Menu.Items[size_t(i)];
    if (!InRange(t, 0, kMenuItemCount - 1) || MenuItems[size_t(t)].PicWidth <= 0) continue;
    const TMenuS& m = MenuItems[size_t(t)];
    // Row pictures are shown at two thirds of their width, and the strip begins 40 pixels after
    // the row's end. A picture 310 wide becomes 206, runs from 220 to 426, and has its strip at
    // 466.
    const int w = 2 * m.PicWidth / 3;
    TDDDDSprReg& row = Sprite.Reg(kRowReg + i);
    row.Z = 0;
    Show(row, 2530 + m.PicRow, 220, 120 + 30 * i, w, 26);
    const int k = m.ValueKind;
    if (k > 0) {
      // Kept for PageOptions, which places the markers from it in later frames.
      Menu.Items[size_t(10 + i)] = w + 260;
      const TMenuS& strip = MenuItems[size_t(k == kMenuLanguageKind ? kMenuLanguageStrip : kMenuStripBase + k)];
      TDDDDSprReg& s = Sprite.Reg(kStripReg + i);
      s.Z = 0;
      Show(s, 2530 + strip.PicRow, Menu.Items[size_t(10 + i)], 120 + 30 * i, strip.PicWidth / 2, 26);
      TDDDDSprReg& mk = Sprite.Reg(kMarkerReg + i);
      mk.Z = 0;
      Show(mk, 2511, Menu.Items[size_t(10 + i)], 122 + 30 * i, k == kMenuLanguageKind ? kLanguageChoiceWidth : 30, 20);
    }
  }
}

void TForm1::DrawLayoutExit() {
  HideMenuSprites();
  // Leaving the program is preselected, matching the marker's place at the strip's start.
  ExitChoice = 0;
  ShowMenuTitle();
  const TMenuS& strip = MenuItems[kMenuExitStrip];
  TDDDDSprReg& s = Sprite.Reg(kRowReg);
  s.Z = 0;
  Show(s, 2530 + strip.PicRow, 255, 210, strip.PicWidth, kMenuRowHeight);
  TDDDDSprReg& mk = Sprite.Reg(kMarkerReg);
  mk.Z = 0;
  Show(mk, 2511, 255, 210, 60, 20);
  Sprite.Reg(kCursorReg).Visible = false;
  // PageExit moves the marker from this x, so it must equal the strip's: the two choices put it at
  // 255 and 325.
  Menu.Items[10] = 255;
}

void TForm1::DrawLayoutGuide() {
  HideMenuSprites();
  Sprite.Reg(kCursorReg).Visible = false;
  Sprite.Reg(kTitleReg).Visible = false;
  Menu.Cursor = 0;
  for (std::string& l : Menu.Lines) l.clear();
  for (std::string& l : Menu.Footer) l.clear();
  LoadBitmapFile(WorkSurface, "bmp\\Qrefer2.bmp");
  // A single chip as large as the screen takes the place of the tiles, and the scroll goes back to
  // 0 so that the picture sits exactly on the screen.
  BG.Create(1, 1, 640, 480);
  BG.DefineChip(0, &WorkSurface, 0, 0, false);
  BG.SetScroll(0, 0);
}

void TForm1::DrawLayoutUserList() {
  // Read once per visit of the page: turning its pages reads no file again.
  if (UserListStale) {
    ScanAppendFolder();
    FitUserMissionLines();
    UserListStale = false;
  }
  DrawLayoutList();
}

// ---- text of the page ----

TFont TForm1::MenuLineFont() {
  TFont f;
  f.Name = "ＭＳ ゴシック";
  // Latin letters at 13 points stand taller than the Japanese face's; a
  // point less gives lines of the same weight that fit the same boxes.
  f.Size = JapaneseTexts() ? 13 : 12;
  f.Color = 0xFFFFFF;
  return f;
}

void TForm1::DrawMenuLines() {
  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;
  const TFont f = Menu.Layout == mlReplayList ? ReplayListFont() : MenuLineFont();
  std::string text;  // one field at a time, in storage kept from field to field
  for (int i = 0; i <= 12; ++i) {
    const std::string& line = Menu.Lines[size_t(i)];
    if (line.empty()) continue;
    // Fields after a tab start at the page's columns.
    size_t at = 0;
    // The condition allows at to equal the line's length, so a line ending in a tab still gets its
    // empty last field. The break after the final field is what normally ends the loop.
    for (size_t field = 0; at <= line.size(); ++field) {
      const size_t tab = line.find('\t', at);
      // Field 1 takes the first tab column, and fields beyond the last column all use that last
      // one. The test for field 0 comes first so that the index never drops below zero.
      const int x = Menu.TextX + (field == 0 ? 0 : Menu.TabX[std::min(field, Menu.TabX.size()) - 1]);
      // Without a further tab the count is huge, and assign cuts it to the rest of the line.
      text.assign(line, at, tab - at);
      DrawTextFx(2, x, Menu.TextY + i * Menu.TextStep, c, 0, f, text);
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
  }
}

void TForm1::DrawMenuFooter() {
  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;
  TFont f;
  f.Name = "ＭＳ ゴシック";
  f.Size = 10;
  f.Color = 0x00FFFF;  // yellow
  // The options page's ninth row stands where the lines begin elsewhere.
  const int footerY = Menu.Page == mpOptions && Menu.Count > 8 ? 395 : 365;
  for (int i = 0; i < 7; ++i)
    if (!Menu.Footer[size_t(i)].empty()) DrawTextFx(2, 165, footerY + 14 * i, c, 0, f, Menu.Footer[size_t(i)]);
}

void TForm1::DrawMenuState() {
  // MenuFrame clears PreviewOn every frame, so the chart shows only as long as the page's handler
  // keeps setting it.
  if (PreviewOn == 1) DrawPlaneChart();
}

void TForm1::DrawMenuOverlays() {
  if (Menu.Layout == mlText) DrawBriefingHeader();
  if (Menu.Layout == mlKeys) DrawKeysTable();
  // The first line decides for all of them: a page that leaves Lines[0] or Footer[0] empty gets
  // none of that block drawn, even if later lines have text.
  if (!Menu.Lines[0].empty()) DrawMenuLines();
  if (!Menu.Footer[0].empty()) DrawMenuFooter();
}

}  // namespace orv

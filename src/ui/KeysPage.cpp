// The controls page: the five buttons and the four directions with their two
// keyboard keys and their pad input. Confirm on a row listens for the new key
// or button; the last row puts the defaults back.
#include <algorithm>

#include "app/ORVmain.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {

constexpr int kCursorReg = 0;
// The rows run below the menu's heading strip with a step of their own, so PageKeys and
// DrawLayoutKeys place the cursor from kTableX and RowY instead of the list pages' 30-pixel step.
constexpr int kTableX = 70;  // the rows' names
constexpr int kColumnX[kKeysColumns] = {250, 345, 440};
constexpr int kColumnW[kKeysColumns] = {88, 88, 160};
constexpr int kHeaderY = 96;

// What each row does, in the battle and in the menus.
constexpr const char* kRowNames[kKeysRows] = {
    TrMark("決定・機銃"), TrMark("取消・爆弾／ロール"), TrMark("カテゴリー"), TrMark("初期配置"), TrMark("練度"),
    TrMark("上"),         TrMark("下"),                 TrMark("左"),         TrMark("右"),       TrMark("初期設定に戻す")};

// The reset row stands 6 pixels further down to set it apart from the controls: row 8 is at 120 +
// 192 = 312 and row 9 at 126 + 216 = 342, a gap of 30 where the others have 24.
int RowY(int row) { return row < kKeysResetRow ? 120 + 24 * row : 126 + 24 * row; }

TRect Cell(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

}  // namespace

void TForm1::LoadKeysPicture() {
  // No blank frame for this one: it came after the pictures that cost one.
  // The shown language's archive has its own words when it has the entry.
  constexpr const char* kEntry = "keylogo.bmp";
  // An empty string means success. A failed Open therefore skips the read, and either error
  // reaches the one handler below.
  std::string e;
  if (LanguageArchive &&
      std::find(LanguageEntries.begin(), LanguageEntries.end(), std::string(kEntry)) != LanguageEntries.end()) {
    e = LanguageArchive->ReadPicture(kEntry, KeysPicSheet);
  } else {
    if (!Archive) Archive = std::make_unique<TArchive>();
    if (!Archive->IsOpen()) e = Archive->Open(ResolvePath(ProgramDir, "orv.qda"));
    if (e.empty()) e = Archive->ReadPicture(kEntry, KeysPicSheet);
  }
  // A missing picture does not stop the program: the sheet still gets the row's size, so the shape
  // cut from it has something to refer to, and the error is only reported.
  if (!e.empty()) {
    KeysPicSheet.Create(kMenuKeysWidth, kMenuRowHeight);
    Dev.System->Report(e);
  }
  KeysPicSheet.HasColorKey = true;
  KeysPicSheet.ColorKey = 0;
}

void TForm1::DefineKeysPicture() {
  // The menu shows a picture as shape 2530 plus the item's PicRow. This one is 2570, so the item's
  // PicRow has to be 40 for the row and the title to find it.
  Sprite.DefineShape(2530 + kMenuKeysItem, &KeysPicSheet, Cell(0, 0, kMenuKeysWidth, kMenuRowHeight));
}

// ---- the page ----

void TForm1::PageKeys(const TMenuInput& in) {
  // The page is in one of three states: listening, waiting for release, or reading menu input. The
  // order of the tests matters, because the first two must not see the cancel and confirm
  // handling.
  TKeysPage& k = KeysPage;
  Menu.TitleId = kMenuKeysItem;
  Menu.Layout = mlKeys;
  Menu.Count = kKeysRows;
  for (int i = 0; i <= 9; ++i) Menu.Items[size_t(i)] = 0;
  Menu.TextPage = 1;

  if (k.Listening) {
    ListenForKey();
  } else if (k.WaitRelease) {
    // The page polls for itself because ReadMenuEdges returns before its own poll as long as
    // MenuPause is kept above zero.
    Dev.Input->Poll();
    const TInputState& s = Dev.Input->State();
    if (s.X == 0 && s.Y == 0 && std::none_of(std::begin(s.Buttons), std::end(s.Buttons), [](bool b) { return b; })) {
      k.WaitRelease = false;
      // The confirm that began the listening is still recorded as held. Without this reset, a
      // press made before the next read would equal the old value and give no edge.
      PrevX = PrevY = 0;
      PrevButtons = {};
    }
  } else if (in.B[1] == 1) {
    // The state is cleared before the switch, and the return keeps the footer and cursor code
    // below from writing over the options page, which SwitchPage has already run.
    k = TKeysPage{};
    SwitchPage(mpOptions);
    return;
  } else {
    if (in.X != 0 && Menu.Cursor < kKeysResetRow && InRange(k.Column + in.X, 0, kKeysColumns - 1)) {
      k.Column += in.X;
      AssignWav(30, 0, false, false);
    }
    if (in.B[0] == 1 && Menu.Cursor == kKeysResetRow) {
      Controls = DefaultControls();
      ApplyControls();
      k.Notice = Tr("　　　初期設定に戻しました");
      AssignWav(31, 0, false, false);
    } else if (in.B[0] == 1 && InRange(Menu.Cursor, 0, kKeysResetRow - 1)) {
      // The counters start afresh each time, and capture is on only from this point until finish
      // turns it off.
      k.Listening = true;
      k.ListenFrames = 0;
      k.EscapeFrames = -1;
      k.Notice.clear();
      Dev.Input->SetCapture(true);
      AssignWav(31, 0, false, false);
    } else if (in.Y != 0 || in.X != 0) {
      k.Notice.clear();
    }
  }
  // While listening, and until its key is let go, the menu reads nothing.
  if (k.Listening || k.WaitRelease) MenuPause = std::max(MenuPause, 1);

  for (std::string& l : Menu.Footer) l.clear();
  if (k.Listening) {
    Menu.Footer[0] = Tr("　　　新しいキーかパッドのボタンを押してください");
    Menu.Footer[1] = Tr("　　　Escを1秒押し続けるか、5秒たつと取り消します");
  } else if (Menu.Cursor == kKeysResetRow) {
    Menu.Footer[0] = Tr("　　　キーとパッドの割り当てをすべて初期設定に戻します");
  } else {
    Menu.Footer[0] = Tr("　　　決定を押してから、新しいキーかパッドのボタンを押します");
    Menu.Footer[1] = Tr("　　　左右でキー１・キー２・パッドの欄を選びます");
  }
  // DrawMenuOverlays draws the footer only when its first line has text. Each branch above sets
  // that line, so the notice is shown too.
  Menu.Footer[3] = k.Notice;

  // MenuFrame has already put the cursor at a 30-pixel step, so it is moved to this table's rows:
  // row 3 gets 192 - 8 = 184 instead of 210.
  TDDDDSprReg& c = Sprite.Reg(kCursorReg);
  c.X = kTableX - 36;
  c.Y = RowY(std::clamp(Menu.Cursor, 0, kKeysRows - 1)) - 8;
}

void TForm1::ListenForKey() {
  TKeysPage& k = KeysPage;
  const int row = std::clamp(Menu.Cursor, 0, kKeysResetRow - 1);
  // Every end of the listening goes through this, so capture is released and the wait for release
  // begins whether a key was taken, cancelled or timed out.
  auto finish = [&](const std::string& notice, int sound) {
    k.Listening = false;
    k.EscapeFrames = -1;
    k.WaitRelease = true;
    k.Notice = notice;
    Dev.Input->SetCapture(false);
    AssignWav(sound, 0, false, false);
  };
  // Returns true when the press ended the listening.
  auto take = [&](TInputCode code) {
    const bool key = KindOf(code) == TInputKind::Key;
    // The kind of input pressed decides what is assigned, not the column. A keyboard key pressed
    // in the pad column goes to key slot 0, as that column's index 2 is no key slot.
    const TAssignResult r = key ? AssignKey(Controls, row, k.Column == kKeysPadColumn ? 0 : k.Column, code)
                                : AssignPad(Controls, row, code);
    const std::string name = InputLabel(code);
    switch (r.Kind) {
      // Reserved, WrongKind and Only leave the page listening, so the player can try another key
      // within the same time limit.
      case TAssignResult::Reserved: k.Notice = TrF("　　　「%s」は割り当てられません", name); return false;
      case TAssignResult::WrongKind: return false;
      case TAssignResult::Only:
        k.Notice = TrF("　　　「%s」は「%s」のただ一つのキーなので移せません", name, Tr(kRowNames[r.MovedFrom]));
        return false;
      case TAssignResult::Same: finish("", 31); return true;
      case TAssignResult::Assigned: break;
    }
    ApplyControls();
    std::string notice;
    if (r.MovedFrom >= 0 && r.Returned != kNoInput)
      notice = TrF("　　　「%s」を「%s」から移しました（そこへは「%s」）", name, Tr(kRowNames[r.MovedFrom]),
                   InputLabel(r.Returned));
    else if (r.MovedFrom >= 0)
      notice = TrF("　　　「%s」を「%s」から移しました", name, Tr(kRowNames[r.MovedFrom]));
    finish(notice, 31);
    return true;
  };

  // The first accepted press ends the listening, and later ones in the same batch are not looked
  // at.
  for (TInputCode code : Dev.Input->TakePresses()) {
    // Escape is a key like any other when it is let go again in time.
    if (code == kKeyEscape) {
      if (k.EscapeFrames < 0) k.EscapeFrames = 0;
      continue;
    }
    if (take(code)) return;
  }
  // Escape is decided late: let go before 60 frames it is offered as the new key, held that long
  // it cancels. If it is refused as a key, the count returns to -1 and listening goes on.
  if (k.EscapeFrames >= 0) {
    if (!Dev.Input->InputHeld(kKeyEscape)) {
      if (take(kKeyEscape)) return;
      k.EscapeFrames = -1;
    } else if (++k.EscapeFrames >= kKeysEscapeFrames) {
      finish(Tr("　　　取り消しました"), 32);
      return;
    }
  }
  if (++k.ListenFrames >= kKeysListenFrames) finish(Tr("　　　時間切れのため取り消しました"), 32);
}

// ---- drawing ----

void TForm1::DrawLayoutKeys() {
  HideMenuSprites();
  Menu.Cursor = 0;
  KeysPage.Column = 0;
  for (std::string& l : Menu.Lines) l.clear();
  for (std::string& l : Menu.Footer) l.clear();
  ShowMenuTitle();
  TDDDDSprReg& c = Sprite.Reg(kCursorReg);
  c.Shape = 2510;
  c.Frame = 0;
  c.X = kTableX - 36;
  c.Y = RowY(0) - 8;
  c.SetDisplaySize(32, 32);
  c.Visible = true;
}

void TForm1::DrawKeysTable() {
  const TKeysPage& k = KeysPage;
  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;
  TFont f;
  f.Name = "ＭＳ ゴシック";
  f.Size = 12;
  f.Color = 0xFFFFFF;
  TFont head = f;
  head.Color = 0xF0C890;  // pale blue
  const bool joystick = Dev.Input->PadKind() == TPadKind::Joystick;
  DrawTextFx(2, kTableX, kHeaderY, c, 0, head, Tr("操作"));
  DrawTextFx(2, kColumnX[0], kHeaderY, c, 0, head, Tr("キー１"));
  DrawTextFx(2, kColumnX[1], kHeaderY, c, 0, head, Tr("キー２"));
  DrawTextFx(2, kColumnX[2], kHeaderY, c, 0, head, joystick ? Tr("ジョイスティック") : Tr("パッド"));

  // The loop leaves after the reset row's name, before that row could be used as an index into
  // Controls.Rows.
  for (int row = 0; row < kKeysRows; ++row) {
    const int y = RowY(row);
    DrawTextFx(2, kTableX, y, c, 0, f, Tr(kRowNames[row]));
    if (row == kKeysResetRow) break;
    const TControlRow& r = Controls.Rows[size_t(row)];
    const TInputCode cells[kKeysColumns] = {r.Keys[0], r.Keys[1], joystick ? r.Joystick : r.Pad};
    for (int col = 0; col < kKeysColumns; ++col) {
      const bool chosen = row == Menu.Cursor && col == k.Column;
      std::string text = InputLabel(cells[col]);
      TFont cf = f;
      if (chosen) {
        cf.Color = 0x00FFFF;  // yellow
        // The cell that takes the new key blinks while the page listens.
        if (k.Listening) text = (FrameCount / 15) % 2 == 0 ? "？" : "";
        // The frame is drawn in both halves of the blink. Column 0's runs from 244 to 338 and
        // column 1's begins at 339, so neighbours do not overlap.
        c.PenColor = 0x00C0FF;
        c.PenStyle = TPenStyle::Solid;
        c.Rectangle(kColumnX[col] - 6, y - 3, kColumnX[col] + kColumnW[col], y + 19);
      }
      if (!text.empty()) DrawTextFx(2, kColumnX[col], y, c, 0, cf, text);
    }
  }
}

}  // namespace orv

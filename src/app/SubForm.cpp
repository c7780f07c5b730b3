#include "app/SubForm.h"

#include "app/ORVmain.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {
struct Box {
  int X, Y, W, H;
  bool Hit(int x, int y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
};
constexpr Box kPicture{0, 0, 238, 225};
constexpr Box kLabel2{0, 208, 233, 17};
constexpr Box kCheckBox1{0, 192, 233, 17};
constexpr Box kButton1{0, 224, 116, 26};
constexpr Box kButton2{122, 224, 116, 26};
constexpr const char* kLabel2Text = TrMark("(CRT周波数60Hz推奨、速いﾏｼﾝ向け)");
constexpr const char* kCheckBox1Text = TrMark("スムーズスクロールを有効にする");

TFont SystemFont() {
  TFont f;
  f.Name = "ＭＳ Ｐゴシック";
  f.Size = 9;
  return LanguageFont(f);
}

// A night sky with a climbing fighter, for when the artwork file is missing.
void DrawStandInArtwork(TDDDDSurface& s) {
  for (int y = 0; y < kPicture.H; ++y) {
    uint32_t g = uint32_t(20 + y * 60 / kPicture.H);
    s.FillRect({0, y, kPicture.W, y + 1}, (g / 2) << 16 | g << 8 | (g + 60));
  }
  TCanvas c(s);
  c.PenColor = 0x60C0E0;
  for (int i = 0; i < 40; ++i) {
    int x = 30 + i * 4, y = 160 - i * 3;
    c.MoveTo(x - 20, y + 6);
    c.LineTo(x + 12, y);
  }
}

// The focused button (the one Enter presses) is lit and ringed, so that it
// can be told from the other at a glance.
void DrawButton(TCanvas& c, const Box& b, const std::string& text, bool focused, bool enabled) {
  c.BrushStyle = TBrushStyle::Solid;
  c.BrushColor = focused ? 0xF4FCFF : 0xC8D0D4;
  c.PenColor = 0x808080;
  c.Rectangle(b.X, b.Y, b.X + b.W, b.Y + b.H);
  if (focused) {
    c.BrushStyle = TBrushStyle::Clear;
    c.PenColor = 0x0090FF;  // orange
    for (int i = 0; i < 3; ++i) c.Rectangle(b.X + i, b.Y + i, b.X + b.W - i, b.Y + b.H - i);
    c.PenColor = 0x404040;
    c.Rectangle(b.X + 3, b.Y + 3, b.X + b.W - 3, b.Y + b.H - 3);
  }
  c.BrushStyle = TBrushStyle::Clear;
  c.Font = SystemFont();
  c.Font.Bold = focused;
  c.Font.Color = enabled ? 0 : 0x808080;
  int w = c.TextWidth(text), h = c.TextHeight(text);
  c.TextOut(b.X + (b.W - w) / 2, b.Y + (b.H - h) / 2, text);
}
}  // namespace

// Label1 starts hidden, reading "0".
TForm2::TForm2(bool noFrameSkip, const TDDDDSurface* artwork)
    : Label1Visible(false), Label1Text("0"), InitialNoFrameSkip_(noFrameSkip), Artwork_(artwork) {}

void TForm2::FormActivate(int desktopBpp) {
  CheckBox1 = InitialNoFrameSkip_;
  // The dialog keeps its own title ("画面モード選択"); the program folder
  // said nothing to the player.
  Button1Enabled = true;
  if (desktopBpp != 16) Button2Text = Tr("ウィンドウ(非推奨)");
}

void TForm2::CheckBox1Click() { CheckBox1 = !CheckBox1; }

void TForm2::Paint(TDDDDSurface& s) {
  s.Fill(ColorToPixel(0xD4D0C8));
  if (Artwork_ && !Artwork_->Empty()) {
    s.StretchBlit({kPicture.X, kPicture.Y, kPicture.W, kPicture.H}, *Artwork_,
                  {0, 0, Artwork_->Width(), Artwork_->Height()}, false);
  } else {
    DrawStandInArtwork(s);
  }
  TCanvas c(s);
  c.Font = SystemFont();
  c.Font.Color = 0xFFFFFF;
  c.BrushStyle = TBrushStyle::Clear;
  // Check box: a small square and its caption.
  c.BrushStyle = TBrushStyle::Solid;
  c.BrushColor = 0xFFFFFF;
  c.PenColor = 0x404040;
  int bx = kCheckBox1.X + 2, by = kCheckBox1.Y + 2;
  c.Rectangle(bx, by, bx + 13, by + 13);
  if (CheckBox1) {
    c.PenColor = 0;
    for (int i = 0; i < 3; ++i) {
      c.MoveTo(bx + 3, by + 5 + i);
      c.LineTo(bx + 5, by + 7 + i);
      c.LineTo(bx + 10, by + 2 + i);
    }
  }
  c.BrushStyle = TBrushStyle::Clear;
  c.TextOut(bx + 18, kCheckBox1.Y + 2, Tr(kCheckBox1Text));
  int w = c.TextWidth(kLabel2Text);
  c.TextOut(kLabel2.X + kLabel2.W - w, kLabel2.Y + 2, Tr(kLabel2Text));
  DrawButton(c, kButton1, Button1Text, Focus_ == 0, Button1Enabled);
  DrawButton(c, kButton2, Button2Text, Focus_ == 1, true);
}

int TForm2::MouseDown(int x, int y) {
  if (kButton1.Hit(x, y) && Button1Enabled) return kFullScreen;
  if (kButton2.Hit(x, y)) return kWindow;
  if (kCheckBox1.Hit(x, y)) CheckBox1Click();
  return 0;
}

int TForm2::KeyDown(int key) {
  switch (key) {
    case VK_SPACE: CheckBox1Click(); return 0;
    case VK_RETURN: return Focus_ == 0 ? kFullScreen : kWindow;
    case VK_ESCAPE: return 2;
    case 0x25:  // left
    case 0x27:  // right
    case 0x09:  // tab
      Focus_ = 1 - Focus_;
      return 0;
    default: return 0;
  }
}

bool TForm1::RunScreenModeDialog() {
  if (PresetSmoothScroll) NoFrameSkip = true;
  int result;
  if (PresetScreenMode >= 0) {
    // Answered in advance: the dialog is neither loaded nor shown.
    result = PresetScreenMode == 1 ? TForm2::kFullScreen : TForm2::kWindow;
  } else {
    // A picture that is missing or damaged is reported like every other one;
    // the dialog then draws its stand-in.
    TDDDDSurface artwork;
    LoadBitmapFile(artwork, "bmp\\dialog.bmp");
    TForm2 form(NoFrameSkip, &artwork);
    if (LastEndedInWindow) form.FocusWindowButton();
    result = Dev.Dialogs->ShowModal(form);
    NoFrameSkip = form.CheckBox1;
  }
  if (result == TForm2::kFullScreen) {
    DisplayMode = 1;
    std::string e = Dev.Display->SetMode(TScreenMode::FullScreen);
    if (!e.empty()) Dev.System->Report(e);
  } else if (result == TForm2::kWindow) {
    DisplayMode = 0;
  } else {
    return false;
  }
  WriteNoFrameSkip();
  return true;
}

}  // namespace orv

/*
 * Draws text with outline, shadow or jitter effects, and reports mission errors on screen. The
 * title lines and the error notice both go through the same text routine, which leaves the
 * canvas's font and brush style as it found them. An error is recorded at once, then either
 * counted while a loading step runs or shown straight away.
 */
#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {
constexpr const char* kErrorLines[4] = {
    TrMark("ミッションファイルに不正な記述がありました。後で確認してください。"),
    TrMark("フルスクリーンでプレイしている場合はリターンキーを押してください"),
    TrMark("リターンキーを何十回押してもミッションに移らない場合は、[Ctrl]+[Alt]+[Del]でOSに復帰し、"),
    TrMark("ORVを一度終了させてから再起動してください。"),
};
}  // namespace

void TForm1::DrawTextFx(int effect, int x, int y, TCanvas& canvas, TColor effectColour, const TFont& font,
                        const std::string& text) {
  if (DrawnTexts) DrawnTexts->push_back({effect, x, y, font, text});
  TFont saved = std::move(canvas.Font);  // given back at the end: no copy of its name
  TBrushStyle savedBrush = canvas.BrushStyle;
  canvas.Font = LanguageFont(font);
  canvas.BrushStyle = TBrushStyle::Clear;
  // Puts the caller's colour back after each copy, so the main text drawn last keeps it.
  auto inColour = [&](int px, int py, TColor c) {
    canvas.Font.Color = c;
    canvas.TextOut(px, py, text);
    canvas.Font.Color = font.Color;
  };
  switch (effect) {
    case 1:
      // Eight copies, one pixel off in each direction, form an outline; the centre is skipped
      // because the text itself covers it.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx || dy) inColour(x + dx, y + dy, effectColour);
      canvas.TextOut(x, y, text);
      break;
    case 2:
      inColour(x + 1, y + 1, effectColour);
      canvas.TextOut(x, y, text);
      break;
    case 3: canvas.TextOut(x + Random(font.Size / 3), y, text); break;
    case 4: canvas.TextOut(x, y + Random(font.Size / 3), text); break;
    case 5: {
      // Separate statements fix the order of the two Random calls, which function arguments would
      // leave unspecified. At size 13 each gets 13 / 3 = 4.
      int jx = Random(font.Size / 3);
      int jy = Random(font.Size / 3);
      canvas.TextOut(x + jx, y + jy, text);
      break;
    }
    case 6:
      inColour(x - 1, y - 1, effectColour);
      canvas.TextOut(x, y, text);
      break;
    default: canvas.TextOut(x, y, text); break;
  }
  canvas.Font = std::move(saved);
  canvas.BrushStyle = savedBrush;
}

void TForm1::DrawTitleText(const std::string& version) {
  TCanvas c(BackBuffer);
  TFont f;
  f.Name = "HG正楷書体";
  f.Size = 13;
  f.Bold = true;
  f.Italic = true;
  f.Color = 0x00FFFF;  // yellow
  DrawTextFx(2, 280, 110, c, 0x808080, f, version);
  DrawTextFx(6, 20, 460, c, 0x808080, f, kCreditText);
}

void TForm1::ShowMissionError(const std::string& message) {
  MissionErrors.push_back(message);
  Dev.System->ShowCursor(true);
  if (ReportStepDepth > 0) {
    // Shown when the loading step ends, once for all its identical reports.
    auto [at, fresh] = StepReportIndex.try_emplace(message, StepReports.size());
    // A new message was indexed at the size before this append, so the index matches its entry.
    // Three identical reports leave one entry with count 3.
    if (fresh)
      StepReports.emplace_back(message, 1);
    else
      ++StepReports[at->second].second;
    return;
  }
  ShowMissionErrorBox(message);
}

void TForm1::ShowMissionErrorBox(const std::string& message) {
  TCanvas c(BackBuffer);
  TFont f;  // the canvas's default face
  f.Size = 11;
  f.Color = 0x00FFFF;
  // Effect 0 takes the default branch, so the effect colour is unused; the rows start at y 0, 16,
  // 32 and 48.
  for (int i = 0; i < 4; ++i) DrawTextFx(0, 20, 16 * i, c, 0, f, Tr(kErrorLines[i]));
  PresentBackBuffer();
  Dev.System->MessageBox(message, Tr("エラー"));
}

}  // namespace orv

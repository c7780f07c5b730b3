// The briefing page: the mission's header and its scrollable text, cut from
// the brief file (or a mission file's message) on the Shift-JIS form.
#include <algorithm>

#include "app/ORVmain.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Bytes 0xA1 to 0xDF are left out because Shift-JIS uses them for one-byte katakana, which count
// as whole characters.
bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// 1-based position of needle in hay, 0 when absent.
int32_t Pos(const std::string& needle, const std::string& hay) {
  const size_t p = hay.find(needle);
  return p == std::string::npos ? 0 : int32_t(p) + 1;
}

}  // namespace

// Returns the number of lines used, at least 1: with an empty section the loop still counts until
// taken passes 60 and then closes one blank line.
int32_t SplitBriefSection(const std::string& section, std::array<std::string, kBriefLines>& lines) {
  const int32_t n = int32_t(section.size());
  // Which bytes start a double-byte character, reading the section from its start.
  std::vector<uint8_t> lead(section.size(), 0);
  for (int32_t i = 0; i < n;) {
    if (IsLeadByte(uint8_t(section[size_t(i)])) && i + 1 < n) {
      lead[size_t(i)] = 1;
      i += 2;
    } else {
      ++i;
    }
  }
  // Positions count from 1; 0 addresses the first byte as well; past the end there is no byte.
  auto byteAt = [&](int32_t p) -> int { return p <= n && n > 0 ? uint8_t(section[size_t(std::max(p, 1) - 1)]) : -1; };
  auto leadAt = [&](int32_t p) { return p <= n && n > 0 && lead[size_t(std::max(p, 1) - 1)]; };
  const std::string indent = Utf8ToCp932("　");
  std::array<std::string, kBriefLines> raw;
  int32_t p = 0, line = 0, taken = 0;
  for (;;) {
    const int c = byteAt(p);
    const bool cLead = leadAt(p);
    if (c == '#')
      raw[size_t(line)] = indent;
    else if (c >= 0)
      raw[size_t(line)] += char(c);
    ++p;
    ++taken;
    // A line ends before a '#', or past 60 bytes once the last byte is no lead byte, so no pair is
    // split. '#' and 30 double-byte characters make 61 bytes and end there; without the '#', byte
    // 61 is a lead, so the line takes 62 bytes, 31 characters.
    if (byteAt(p) != '#' && (taken <= 60 || cLead)) continue;
    ++line;
    taken = 0;
    // The record holds 100 lines; text beyond them is not kept.
    if (p >= n || line >= kBriefLines) break;
  }
  // Writes the unused lines too, so none keeps text from an earlier section.
  for (int32_t i = 0; i < kBriefLines; ++i) lines[size_t(i)] = Cp932ToUtf8(raw[size_t(i)]);
  return line;
}

void TForm1::LoadBriefing(const std::string& code) {
  Brief.Scroll = 0;
  for (std::string& l : Brief.BriefLines) l.clear();
  std::string source;
  int32_t a = 0, b = 0;
  if (ChosenMission == 899) {
    source = Utf8ToCp932(SelectedAppend.Comment);
    b = int32_t(source.size());
  } else {
    source = Utf8ToCp932(BriefText);
    const std::string c = Utf8ToCp932(code);
    a = Pos("[" + c, source);
    b = Pos(c + "]", source);
  }
  if (a + b == 0) return;
  const int32_t n = b - a;
  const int32_t from = std::max(a, 1) - 1;
  Brief.Section = n > 0 && from < int32_t(source.size()) ? source.substr(size_t(from), size_t(n)) : std::string();
  Brief.LineCount = SplitBriefSection(Brief.Section, Brief.BriefLines);
}

void TForm1::Briefing(const TMenuInput& in) {
  Sprite.Reg(0).Visible = false;
  Sprite.Reg(3200).Visible = false;
  const TMissionData& m = ChosenMissionData();
  if (Menu.Drawn == 0) LoadBriefing(m.CodeName);
  for (int i = 0; i <= 13; ++i) {
    const int32_t k = Brief.Scroll + 1 + i;
    Menu.Lines[size_t(i)] = InRange(k, 0, kBriefLines - 1) ? Brief.BriefLines[size_t(k)] : std::string();
  }
  Menu.TextX = 40;
  Menu.TextY = 120;
  Menu.TextStep = 23;
  Menu.Footer[0] = "　";
  Menu.Footer[4] = "　　上下キーで説明文をスクロールできます";
  Menu.Footer[5] = "　　読み終わったらボタンを押してください";
  for (int i = 0; i <= 6; ++i) Menu.Items[size_t(i)] = 0;
  Menu.Page = mpBriefing;
  Menu.TitleId = 21;
  Menu.Layout = mlText;
  Menu.Count = 0;
  const int32_t s = Brief.Scroll + 2 * in.Y;
  // A step out of range is refused whole, not clamped. With 30 lines Scroll can reach 20, where
  // the page ends in blank rows. Lines were copied above, so a step shows at the next call.
  if (Brief.LineCount >= 14 && InRange(s, 0, Brief.LineCount - 10)) Brief.Scroll = s;
  if (in.B[0] == 1) {
    if (m.MissionFlags & PlaneSelectable)
      SwitchPage(mpPlaneChoice);
    else
      LaunchMission();
  } else if (in.B[1] == 1) {
    SwitchPage(mpGameMode);
  }
}

void TForm1::DrawBriefingHeader() {
  const TMissionData& m = ChosenMissionData();
  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;
  TFont title;
  title.Name = "HGP祥南行書体";
  title.Size = 24;
  title.Color = 0xFFFFFF;
  DrawTextFx(0, Menu.TextX, 25, c, 0, title, m.Title);
  TFont f;
  f.Name = "ＭＳ ゴシック";
  f.Size = 10;
  f.Color = 0xFFFFFF;
  const bool task = (m.MissionFlags & Training) != 0;
  if (!task)
    DrawTextFx(0, Menu.TextX, 60, c, 0, f, std::string("ミッションランク：") + kRankLetters[std::clamp(m.Rank, 0, 9)]);
  if (!m.CaptWin.empty()) DrawTextFx(0, Menu.TextX, 75, c, 0, f, (task ? "任務内容：" : "勝利条件：") + m.CaptWin);
  if (!m.CaptLose.empty()) DrawTextFx(0, Menu.TextX, 90, c, 0, f, "敗北条件：" + m.CaptLose);
  if (!m.Author.empty()) {
    // Long names move left.
    const int32_t bytes = int32_t(Utf8ToCp932(m.Author).size());
    // CP932 bytes stand for width, two for a full-width character and one for a half-width one:
    // four full-width characters are 8 bytes and start at x = 440.
    DrawTextFx(0, 520 - 10 * bytes, 460, c, 0, f, "ミッション制作：" + m.Author);
  }
}

}  // namespace orv

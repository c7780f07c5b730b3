// The briefing page: the mission's header and its scrollable text, cut from
// the brief file (or a mission file's message) on the Shift-JIS form.
#include <algorithm>

#include "app/ORVmain.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

// 1-based position of needle in hay, 0 when absent.
int32_t Pos(const std::string& needle, const std::string& hay) {
  const size_t p = hay.find(needle);
  return p == std::string::npos ? 0 : int32_t(p) + 1;
}

}  // namespace

int32_t SplitBriefSection(const std::string& section, std::array<std::string, kBriefLines>& lines) {
  const int32_t n = int32_t(section.size());
  // Which bytes start a double-byte character, reading the section from its start.
  std::vector<uint8_t> lead(section.size(), 0);
  for (int32_t i = 0; i < n;) {
    if (IsCp932LeadByte(uint8_t(section[size_t(i)])) && i + 1 < n) {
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
    if (byteAt(p) != '#' && (taken <= 60 || cLead)) continue;
    ++line;
    taken = 0;
    // The record holds 100 lines; text beyond them is not kept. A line that
    // ends just before the section's last byte leaves that byte to the next
    // line rather than dropping it (position n is still a byte).
    if (p > n || line >= kBriefLines) break;
  }
  for (int32_t i = 0; i < kBriefLines; ++i) lines[size_t(i)] = Cp932ToUtf8(raw[size_t(i)]);
  return line;
}

int32_t WrapBriefSection(const std::string& section, int32_t width,
                         const std::function<int32_t(const std::string&)>& measure,
                         std::array<std::string, kBriefLines>& lines) {
  for (std::string& l : lines) l.clear();
  // Paragraphs: the header, then the text after each "#".
  std::vector<std::string> paragraphs;
  size_t from = 0;
  for (;;) {
    const size_t hash = section.find('#', from);
    paragraphs.push_back(section.substr(from, hash == std::string::npos ? std::string::npos : hash - from));
    if (hash == std::string::npos) break;
    from = hash + 1;
  }
  int32_t line = 0;
  auto put = [&](const std::string& text) {
    if (line < kBriefLines) lines[size_t(line)] = text;
    ++line;
  };
  put(paragraphs[0]);
  for (size_t k = 1; k < paragraphs.size() && line < kBriefLines; ++k) {
    const std::string& p = paragraphs[k];
    std::string cur;
    size_t i = 0;
    bool any = false;
    while (i < p.size()) {
      // The next word and the spaces before it.
      size_t j = i;
      while (j < p.size() && p[j] == ' ') ++j;
      size_t e = j;
      while (e < p.size() && p[e] != ' ') e += Utf8CharBytes(p, e);
      const std::string spaces = p.substr(i, j - i), word = p.substr(j, e - j);
      if (measure(cur + spaces + word) <= width) {
        cur += spaces + word;
      } else if (!cur.empty() && measure(word) <= width) {
        put(cur);
        cur = word;
      } else {
        // A word longer than a line (or text without spaces) is cut.
        std::string rest = cur + spaces + word;
        cur.clear();
        size_t at = 0;
        while (at < rest.size()) {
          const size_t n = Utf8CharBytes(rest, at);
          if (!cur.empty() && measure(cur + rest.substr(at, n)) > width) {
            put(cur);
            cur.clear();
            if (rest[at] == ' ') {
              ++at;
              continue;
            }
          }
          cur += rest.substr(at, n);
          at += n;
        }
      }
      any = true;
      i = e;
    }
    if (any || cur.empty()) put(cur);
  }
  return std::min(line, int32_t(kBriefLines));
}

void TForm1::LoadBriefing(const std::string& code) {
  Brief.Scroll = 0;
  for (std::string& l : Brief.BriefLines) l.clear();
  std::string message;
  const std::string* source = &message;
  int32_t a = 0, b = 0;
  if (!JapaneseTexts()) {
    // A translation's brief file is UTF-8 and written with spaces: its lines
    // are wrapped where the drawn text reaches the briefing's width.
    source = ChosenMission == kAppendMission ? &SelectedAppend.Comment : &BriefText;
    if (ChosenMission == kAppendMission) {
      b = int32_t(source->size());
    } else {
      a = Pos("[" + code, *source);
      b = Pos(code + "]", *source);
    }
  } else if (ChosenMission == kAppendMission) {
    message = Utf8ToCp932(SelectedAppend.Comment);
    b = int32_t(message.size());
  } else {
    source = &BriefBytes();
    const std::string c = Utf8ToCp932(code);
    a = Pos("[" + c, *source);
    b = Pos(c + "]", *source);
  }
  if (a + b == 0) return;
  const int32_t n = b - a;
  const int32_t from = std::max(a, 1) - 1;
  Brief.Section = n > 0 && from < int32_t(source->size()) ? source->substr(size_t(from), size_t(n)) : std::string();
  if (JapaneseTexts()) {
    Brief.LineCount = SplitBriefSection(Brief.Section, Brief.BriefLines);
    return;
  }
  TCanvas measure(BackBuffer);
  measure.Font = LanguageFont(MenuLineFont());
  Brief.LineCount = WrapBriefSection(
      Brief.Section, kBriefTextWidth, [&](const std::string& t) { return measure.TextWidth(t); }, Brief.BriefLines);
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
  Menu.Footer[4] = Tr("　　上下キーで説明文をスクロールできます");
  Menu.Footer[5] = Tr("　　読み終わったらボタンを押してください");
  for (int i = 0; i <= 6; ++i) Menu.Items[size_t(i)] = 0;
  Menu.Page = mpBriefing;
  Menu.TitleId = 21;
  Menu.Layout = mlText;
  Menu.Count = 0;
  const int32_t s = Brief.Scroll + 2 * in.Y;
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
  // A mission file's texts are shown as its author wrote them.
  const bool own = ChosenMission == kAppendMission;
  auto text = [own](const std::string& t) -> const std::string& { return own ? t : Tr(t); };
  DrawTextFx(0, Menu.TextX, 25, c, 0, title, text(m.Title));
  TFont f;
  f.Name = "ＭＳ ゴシック";
  f.Size = 10;
  f.Color = 0xFFFFFF;
  const bool task = (m.MissionFlags & Training) != 0;
  if (!task)
    DrawTextFx(0, Menu.TextX, 60, c, 0, f, TrF("ミッションランク：%s", kRankLetters[std::clamp(m.Rank, 0, 9)]));
  if (!m.CaptWin.empty())
    DrawTextFx(0, Menu.TextX, 75, c, 0, f,
               task ? TrF("任務内容：%s", text(m.CaptWin)) : TrF("勝利条件：%s", text(m.CaptWin)));
  if (!m.CaptLose.empty()) DrawTextFx(0, Menu.TextX, 90, c, 0, f, TrF("敗北条件：%s", text(m.CaptLose)));
  if (!m.Author.empty()) {
    const std::string line = TrF("ミッション制作：%s", m.Author);
    // Long names move left: by their bytes in Japanese; in another language
    // the line ends where a short Japanese one would.
    int32_t x;
    if (JapaneseTexts()) {
      x = 520 - 10 * int32_t(Utf8ToCp932(m.Author).size());
    } else {
      c.Font = LanguageFont(f);
      x = kBriefAuthorRight - c.TextWidth(line);
    }
    DrawTextFx(0, x, 460, c, 0, f, line);
  }
}

}  // namespace orv

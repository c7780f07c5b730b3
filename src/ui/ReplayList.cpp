// The replay list page: the files of the replay folder, seven a page, newest
// first; choosing one launches it like a mission and the battle plays back.
#include <algorithm>
#include <array>
#include <vector>

#include "app/ORVmain.h"
#include "data/TypeNames.h"
#include "platform/Language.h"

namespace orv {

namespace {
constexpr int kRowsPerPage = 7;
// The rows are longer than a mission's name, so the text starts further left,
// in columns: date, mission, aircraft, outcome, length.
constexpr int kListX = 36;
constexpr std::array<int32_t, 4> kColumns{114, 324, 510, 552};  // from kListX
constexpr int kTitleWidth = kColumns[1] - kColumns[0] - 10, kPlaneWidth = kColumns[2] - kColumns[1] - 10;

// s cut to width pixels of the menu's list face, "…" ending a cut text.
std::string FitListText(TCanvas& c, const std::string& s, int width) {
  if (c.TextWidth(s) <= width) return s;
  std::vector<size_t> starts;  // the letters' first bytes
  for (size_t i = 0; i < s.size(); ++i)
    if ((uint8_t(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  for (size_t n = starts.size(); n-- > 0;) {
    const std::string cut = s.substr(0, starts[n]) + "…";
    if (c.TextWidth(cut) <= width) return cut;
  }
  return "…";
}
}  // namespace

void TForm1::PageReplays(const TMenuInput& in) {
  Menu.TitleId = 2;
  Menu.Layout = mlReplayList;
  Menu.Count = kRowsPerPage + 1;
  for (int i = 0; i <= 6; ++i) Menu.Items[size_t(i)] = 0;
  Menu.TextPage = 1;
  Menu.TextX = kListX;
  Menu.TabX = kColumns;
  const int32_t pages = std::max<int32_t>(1, (int32_t(ReplayList.size()) + kRowsPerPage - 1) / kRowsPerPage);
  if (!InRange(ListPage, 0, pages - 1)) ListPage = 0;
  Menu.Footer[0] = Tr("　　　リプレイを選択してください");
  // The player's own keys for the two buttons (X and Z unless changed).
  Menu.Footer[4] = TrF("　　　再生中：%sで終了、%sを押している間は4倍速", InputLabel(Controls.Rows[ctCancel].Keys[0]),
                       InputLabel(Controls.Rows[ctConfirm].Keys[0]));
  Menu.Lines[0] = TrF("<次のリプレイ一覧>(%s/%s)", ListPage + 1, pages);
  for (int i = 1; i <= kRowsPerPage; ++i) {
    const size_t at = size_t(kRowsPerPage * ListPage + i - 1);
    Menu.Lines[size_t(i)] = at < ReplayList.size() ? ReplayListLine(ReplayList[at]) : "";
  }
  if (in.B[1] == 1) {
    ListPage = 0;
    SwitchPage(mpMain);
    return;
  }
  if (in.B[0] != 1 || Launch > 0) return;
  if (Menu.Cursor == 0) {
    ListPage = (ListPage + 1) % pages;
    SwitchPage(mpReplays);
    return;
  }
  const size_t at = size_t(kRowsPerPage * ListPage + Menu.Cursor - 1);
  if (at >= ReplayList.size() || !ReplayList[at].Readable) return;
  TReplay r;
  if (!ReadReplayFile(ReplayFolder() + ReplayList[at].FileName, r).empty()) {
    // Changed since the list was read: shown as it is now, and not played.
    ReplayList[at].Readable = false;
    return;
  }
  StartReplay(r);
  // The playback ends on this page of the list again.
  ReplayState.BackToList = true;
  ReplayState.ListPage = ListPage;
  ListPage = 0;
  LaunchMission();
}

void TForm1::DrawLayoutReplayList() {
  const std::string folder = ReplayFolder();
  ReplayList = folder.empty() ? std::vector<TReplayListEntry>{} : ListReplays(folder);
  LabelReplays(ReplayList);
  // Long names are cut to their columns once, as the list is read.
  TCanvas c(BackBuffer);
  c.Font = LanguageFont(ReplayListFont());
  for (TReplayListEntry& e : ReplayList) {
    if (!e.Readable) continue;
    if (e.ShownTitle.empty()) e.ShownTitle = e.Title.empty() ? Tr("*無題*") : Tr(e.Title);
    e.ShownTitle = FitListText(c, e.ShownTitle, kTitleWidth);
    e.ShownPlane = FitListText(c, e.ShownPlane, kPlaneWidth);
  }
  DrawLayoutList();
  Sprite.Reg(0).X = kListX - 32;
}

TFont TForm1::ReplayListFont() {
  TFont f = MenuLineFont();
  // The replay list is set in columns: in Latin letters that needs a face
  // whose letters are all as wide.
  if (!JapaneseTexts()) {
    f.Name = kLatinColumnFace;
    f.Size = 11;
  }
  return f;
}

void TForm1::LabelReplays(std::vector<TReplayListEntry>& list) const {
  auto code = [this](int32_t fig) { return InRange(fig, 0, kFigRows - 1) ? Fig[size_t(fig)].Name : std::string(); };
  for (TReplayListEntry& e : list) {
    if (!e.Readable) continue;
    const TMissionData& m = MissionData[size_t(InRange(e.Mission, 0, kMissions - 1) ? e.Mission : 0)];
    e.Exercise = (m.MissionFlags & ExerciseCamps) != 0;
    // The aircraft by the names of the aircraft pages.
    e.ShownPlane = Tr(TypeTitle(e.Plane));
    if (e.Exercise) {
      // A demonstration has no title of its own: its two sides name it.
      e.ShownTitle = TrF("空戦演習 %s対%s", TypeLabel(code(e.PlayerFig)), TypeLabel(code(e.Side2Fig)));
      if (e.DemoVariant == 0) e.ShownPlane = Tr("（観戦）");  // watched from an unarmed neutral aircraft
    }
  }
}

void TForm1::DrawReplayBadge() {
  if (ReplayState.Mode != TReplaySession::TMode::Playing || GameState != gsBattle) return;
  // Bottom right, above the frame rate: what is showing, and the player's two keys.
  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;
  TFont big;
  big.Size = 14;
  big.Bold = true;
  big.Color = 0xFFFFFF;
  TFont small;
  small.Size = 10;
  small.Bold = true;
  small.Color = 0x00FFFF;  // yellow ($00BBGGRR)
  // The player's own keys for the two buttons (X and Z unless changed).
  const std::string title = Tr("リプレイ");
  const std::string keys = TrF("%s：終了　%s長押し：早送り", InputLabel(Controls.Rows[ctCancel].Keys[0]),
                               InputLabel(Controls.Rows[ctConfirm].Keys[0]));
  auto right = [&](const TFont& f, const std::string& t) {
    c.Font = LanguageFont(f);
    return 632 - c.TextWidth(t);
  };
  const int xTitle = right(big, title), xKeys = right(small, keys);
  DrawTextFx(1, xTitle, 410, c, 0, big, title);
  DrawTextFx(1, xKeys, 434, c, 0, small, keys);
}

}  // namespace orv

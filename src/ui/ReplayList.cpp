// The replay list page: the files of the replay folder, seven a page, newest
// first; choosing one launches it like a mission and the battle plays back.
#include <algorithm>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {
constexpr int kRowsPerPage = 7;
// The rows are longer than a mission's name, so the text starts further left.
constexpr int kListX = 100;
}  // namespace

void TForm1::PageReplays(const TMenuInput& in) {
  Menu.TitleId = 2;
  Menu.Layout = mlReplayList;
  Menu.Count = kRowsPerPage + 1;
  for (int i = 0; i <= 6; ++i) Menu.Items[size_t(i)] = 0;
  Menu.TextPage = 1;
  Menu.TextX = kListX;
  const int32_t pages = std::max<int32_t>(1, (int32_t(ReplayList.size()) + kRowsPerPage - 1) / kRowsPerPage);
  if (!InRange(ListPage, 0, pages - 1)) ListPage = 0;
  Menu.Footer[0] = Tr("　　　リプレイを選択してください");
  Menu.Footer[4] = Tr("　　　再生中：Xで終了、Zを押している間は4倍速");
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
  ListPage = 0;
  LaunchMission();
}

void TForm1::DrawLayoutReplayList() {
  const std::string folder = ReplayFolder();
  ReplayList = folder.empty() ? std::vector<TReplayListEntry>{} : ListReplays(folder);
  DrawLayoutList();
  Sprite.Reg(0).X = kListX - 32;
}

}  // namespace orv

// The campaign pages: the pilot choice, the two historical sides and the
// hypothetical pack flown in order, the single missions a pilot has reached;
// and the pilot's record kept after every battle flown for it.
#include <algorithm>
#include <functional>
#include <utility>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

const char* const kSlotNames[kPilotSlots] = {TrMark("１番機"), TrMark("２番機"), TrMark("３番機")};
// The single missions' picture, ミッション選択, also titles a campaign's missions.
constexpr int32_t kMissionsTitle = 6;
// A pilot's row holds a name of up to 16 columns and the record: it starts further left.
constexpr int kPilotListX = 150;

// Common start of the list pages; the caller fills Lines and Footer itself.
void SetTextPage(TMenuI& m, int32_t title, int32_t count) {
  m.TitleId = title;
  m.Layout = mlList;
  m.Count = count;
  for (int i = 0; i <= 6; ++i) m.Items[size_t(i)] = 0;
  m.TextPage = 1;
}

std::string PilotLine(const TPilot& p) {
  return TrF("%s　所持%sCr　ランク%s", p.Name, p.Credits, TForm1::kRankLetters[PilotRank(p.Credits)]);
}

// Changes the pilots' record on the disk and in the game alike: the file is
// read anew under its folder's lock and change made to what it holds, so that
// what another game in the folder wrote meanwhile stays.
void SavePilots(TForm1& f, const std::function<void(TPilotRecord&)>& change) {
  std::string damaged;
  TPilotRecord written;
  const std::string e = UpdatePilotRecord(f.PilotPath(), f.Pilots, change, written, damaged);
  if (!damaged.empty()) f.Dev.System->Report(damaged);
  if (!e.empty()) f.Dev.System->Report(e);
  f.Pilots = written;  // what was written, or would have been
}

}  // namespace

void TForm1::LoadPilots() {
  if (PilotsLoaded) return;
  PilotsLoaded = true;
  const std::string damaged = ReadPilotRecord(PilotPath(), Pilots);
  if (damaged.empty()) return;
  const std::string aside = SetAsideDamagedFile(PilotPath());
  Dev.System->Report(damaged + Tr("。") +
                     (aside.empty() ? Tr("新しい記録を始めます（元のファイルは移せませんでした）")
                                    : TrF("%s として残し、新しい記録を始めます", aside)));
}

// Null when no used slot is chosen; the campaign and mission pages then lead back to the pilot
// choice. The pointer goes into Pilots, so it sees later changes there.
const TPilot* TForm1::CurrentPilot() const {
  if (PilotSlot < 0 || PilotSlot >= kPilotSlots || !Pilots.Pilots[size_t(PilotSlot)].Used) return nullptr;
  return &Pilots.Pilots[size_t(PilotSlot)];
}

void TForm1::PagePilots(const TMenuInput& in) {
  LoadPilots();
  SetTextPage(Menu, kMenuPilotsTitle, kPilotSlots);
  Menu.Layout = mlPilotList;
  Menu.TextX = kPilotListX;
  const auto& names = PilotCallSigns();
  const int32_t n = int32_t(names.size());
  // The call signs offered in the shown language (a pilot keeps the name as read).
  auto offered = [&](int32_t s) { return Tr(names[size_t(NewPilotName[size_t(s)] % n)]); };
  // Return is the keyboard's own key for a name; the menu's buttons are letters too.
  const bool returnKey = std::exchange(ReturnKeyLatched, false);
  const bool typing = NameEntrySlot >= 0;
  if (typing) {
    // The cursor stays on the slot being named.
    Menu.Cursor = NameEntrySlot;
    Sprite.Reg(0).Y = 120 + 30 * Menu.Cursor;
  }
  const int32_t slot = std::clamp(Menu.Cursor, 0, kPilotSlots - 1);
  TPilot& chosen = Pilots.Pilots[size_t(slot)];
  bool create = false;
  if (typing) {
    // The letters up to Return or Escape; Return takes a name that is not blank.
    const std::string typed = Dev.Input->TakeText();
    const size_t end = typed.find_first_of(std::string{kTextDone, kTextCancel});
    NameEntry = TypeIntoPilotName(NameEntry, typed.substr(0, end));
    if (end != std::string::npos && typed[end] == kTextCancel)
      StopNameEntry();
    else if (end != std::string::npos)
      create = !TrimPilotName(NameEntry).empty();
  }
  if (in.X != 0 && !chosen.Used) {
    // An empty slot offers the call signs in turn; while typing, one replaces the name.
    NewPilotName[size_t(slot)] = (NewPilotName[size_t(slot)] + in.X + n) % n;
    if (NameEntrySlot >= 0) NameEntry = offered(slot);
    AssignWav(30, 0, false, false);
  }
  if (!typing && returnKey && !chosen.Used) {
    NameEntrySlot = slot;
    NameEntry = offered(slot);
    Dev.Input->SetTextEntry(true);
    AssignWav(30, 0, false, false);
  }
  const bool caret = (FrameCount / 20) % 2 == 0;
  for (int s = 0; s < kPilotSlots; ++s) {
    const TPilot& p = Pilots.Pilots[size_t(s)];
    std::string line;
    if (p.Used)
      line = PilotLine(p) + TrF("　出撃%s回", p.Flown);
    else if (s == NameEntrySlot)
      line = TrF("（空き）新しいパイロット「%s%s」", NameEntry, caret ? "_" : " ");
    else
      line = TrF("（空き）新しいパイロット「%s」", offered(s));
    Menu.Lines[size_t(s)] = TrF("%s：%s", Tr(kSlotNames[s]), line);
  }
  if (NameEntrySlot >= 0) {
    Menu.Footer[0] = Tr("　　　名前を入力してください（全角8文字・半角16文字まで）");
    Menu.Footer[1] = Tr("　　　Returnキーで決定、Escキーで取り消し、左右キーで候補の名前");
  } else {
    Menu.Footer[0] = Tr("　　　パイロットを選択してください");
    Menu.Footer[1] = Tr("　　　空いた番機では左右キーで名前を選べます");
    Menu.Footer[2] = Tr("　　　Returnキーで名前を入力できます");
  }
  // While a name is typed the buttons are letters of it.
  if (typing && !create) return;
  if (!create) {
    if (in.B[1] == 1) {
      SwitchPage(mpGameMode);
      return;
    }
    if (in.B[0] != 1) return;
  }
  if (!chosen.Used) {
    TPilot fresh;
    fresh.Used = true;
    fresh.Name = create ? TrimPilotName(NameEntry) : offered(slot);
    StopNameEntry();
    chosen = fresh;
    // Another game in the folder may have filled the slot meanwhile: its
    // pilot is kept and flown.
    SavePilots(*this, [&](TPilotRecord& r) {
      if (!r.Pilots[size_t(slot)].Used) r.Pilots[size_t(slot)] = fresh;
    });
  }
  PilotSlot = slot;
  ListPage = 0;
  SwitchPage(PilotNext);
}

void TForm1::DrawLayoutPilotList() {
  DrawLayoutList();
  Sprite.Reg(0).X = kPilotListX - 32;
}

void TForm1::StopNameEntry() {
  NameEntrySlot = -1;
  NameEntry.clear();
  Dev.Input->SetTextEntry(false);
}

void TForm1::PageCampaigns(const TMenuInput& in) {
  SetTextPage(Menu, kMenuCampaignsTitle, kCampaigns);
  const TPilot* p = CurrentPilot();
  if (!p) {
    SwitchPage(mpPilots);
    return;
  }
  for (int c = 0; c < kCampaigns; ++c)
    Menu.Lines[size_t(c)] = TrF("%s　%s／%s", Tr(CampaignName(c)), CampaignWins(*p, c), CampaignMissions(c).size()) +
                            (CampaignUnlocked(*p, c) ? "" : Tr("　（両サイド制覇で解放）"));
  Menu.Footer[0] = TrF("　　　%s", PilotLine(*p));
  Menu.Footer[1] = Tr("　　　キャンペーンを選択してください");
  if (in.B[1] == 1) {
    SwitchPage(mpPilots);
    return;
  }
  if (in.B[0] != 1 || !CampaignUnlocked(*p, Menu.Cursor)) return;
  CampaignNo = Menu.Cursor;
  SwitchPage(mpCampaignMissions);
}

void TForm1::PageCampaignMissions(const TMenuInput& in) {
  const TPilot* p = CurrentPilot();
  const std::vector<int32_t>& list = CampaignMissions(CampaignNo);
  SetTextPage(Menu, kMissionsTitle, int32_t(list.size()));
  if (!p) {
    SwitchPage(mpPilots);
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const TMissionState st = MissionStateFor(*p, CampaignNo, int32_t(i));
    auto it = p->Missions.find(list[i]);
    const bool flown = it != p->Missions.end() && it->second.Attempts > 0;
    Menu.Lines[i] = Tr(st == TMissionState::Won    ? TrMark("済　")
                       : st == TMissionState::Open ? TrMark("次　")
                                                   : TrMark("－　")) +
                    Tr(MissionData[size_t(list[i])].Title) +
                    (flown ? TrF("　最高%sCr", it->second.Best) : std::string());
  }
  Menu.Footer[0] = TrF("　　　%s", PilotLine(*p));
  Menu.Footer[1] = Tr("　　　済：勝利　次：出撃できる作戦　－：未到達");
  if (in.B[1] == 1) {
    SwitchPage(mpCampaigns);
    return;
  }
  if (in.B[0] != 1 || MissionStateFor(*p, CampaignNo, Menu.Cursor) == TMissionState::Locked) return;
  CampaignPlay = 1;
  ChosenMission = list[size_t(std::clamp(Menu.Cursor, 0, int32_t(list.size()) - 1))];
  SwitchPage(mpBriefing);
}

void TForm1::PageSingleMissions(const TMenuInput& in) {
  const TPilot* p = CurrentPilot();
  if (!p) {
    SetTextPage(Menu, kMissionsTitle, 1);
    SwitchPage(mpPilots);
    return;
  }
  // One pack a page: the missions the pilot has reached in it.
  const int32_t pack = std::clamp(ListPage, 0, kCampaigns - 1);
  std::vector<int32_t> reached;
  const std::vector<int32_t>& list = CampaignMissions(pack);
  for (size_t i = 0; i < list.size(); ++i)
    if (MissionStateFor(*p, pack, int32_t(i)) != TMissionState::Locked) reached.push_back(list[i]);
  SetTextPage(Menu, kMissionsTitle, 1 + int32_t(reached.size()));
  Menu.Lines[0] = TrF("＜次のミッションパック＞（%s）", Tr(CampaignName(pack)));
  for (size_t i = 0; i < 6; ++i) {
    std::string line;
    if (i < reached.size()) {
      auto it = p->Missions.find(reached[i]);
      line = Tr(MissionData[size_t(reached[i])].Title);
      if (it != p->Missions.end() && it->second.Attempts > 0) line += TrF("　最高%sCr", it->second.Best);
    }
    Menu.Lines[i + 1] = line;
  }
  Menu.Footer[0] = TrF("　　　%s", PilotLine(*p));
  Menu.Footer[1] = Tr("　　　たどり着いた作戦を単独で飛べます（キャンペーンは進みません）");
  if (in.B[1] == 1) {
    ListPage = 0;
    SwitchPage(mpPilots);
    return;
  }
  if (in.B[0] != 1) return;
  if (Menu.Cursor == 0) {
    ListPage = (pack + 1) % kCampaigns;
    SwitchPage(mpSingleMissions);
    return;
  }
  const int32_t row = Menu.Cursor - 1;
  if (row < 0 || row >= int32_t(reached.size())) return;
  CampaignPlay = 2;
  ChosenMission = reached[size_t(row)];
  ListPage = 0;
  SwitchPage(mpBriefing);
}

TForm1::TPilotOutlook TForm1::PilotOutlook(const TResultValues& r) const {
  TPilotOutlook o;
  const TPilot* p = CurrentPilot();
  if (!p) return o;
  o.Credits = std::max(0, p->Credits + r.Total);
  // A best is news only when there was one to beat, and only a gain: a
  // first flight, or a loss smaller than the last, is no best to show.
  auto it = p->Missions.find(MissionNo);
  o.NewBest = it != p->Missions.end() && it->second.Attempts > 0 && r.Total > 0 && r.Total > it->second.Best;
  return o;
}

void TForm1::RecordPilotBattle() {
  const int32_t play = CampaignPlay;
  CampaignPlay = 0;
  if (play == 0 || !CurrentPilot()) return;
  const TResultValues r = ComputeResults();
  const bool won = Outcome == 1, lost = Act[0].HP <= 0;
  const int32_t slot = PilotSlot, mission = MissionNo, solo = SoloKills, shared = SharedKills;
  const TPilot mine = *CurrentPilot();
  // The battle is added to the record as it is on the disk now, so that a
  // battle another game in the folder recorded meanwhile counts too.
  SavePilots(*this, [&](TPilotRecord& rec) {
    TPilot& p = rec.Pilots[size_t(slot)];
    if (!p.Used) p = mine;
    p.Credits = std::max(0, p.Credits + r.Total);
    ++p.Flown;
    if (won) ++p.Won;
    p.SoloKills += solo;
    p.SharedKills += shared;
    if (lost) ++p.Lost;
    TPilotMission& m = p.Missions[mission];
    // The record keeps the best total of every mission flown, a loss too.
    if (m.Attempts == 0 || r.Total > m.Best) m.Best = r.Total;
    ++m.Attempts;
    // A single mission counts in the bests, not in the campaign's progress.
    if (won && play == 1) ++m.Wins;
  });
}

}  // namespace orv

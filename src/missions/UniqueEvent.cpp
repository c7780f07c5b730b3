// Mission-specific events, run once a second of battle time for missions
// flagged with scripted events.
#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {
constexpr int32_t kEventGreen = 65280;  // $0000FF00
}

void TForm1::RunScriptedEvent() {
  switch (MissionNo) {
    case 906: DunkirkEvent(); break;
    default: break;  // no other mission has an event
  }
}

// The French rear guard drives to the harbour and embarks; once the third
// troop-ship convoy is lost, the trucks still ashore are stranded.
void TForm1::DunkirkEvent() {
  if (Combat.EventState == 2) return;
  if (Camp[2].EnemyTargets.Empty() && Camp[1].TargetsEscaped == 0) {
    Combat.EventState = 2;
    NewMessage(Tr("輸送船団第三陣、全滅！"), kEventGreen, true);
  }
  for (int k = 0; k <= MaxAct && k < kActors; ++k) {
    TAct& a = Act[size_t(k)];
    if (!a.Factors.Has(TActFactorM::UnDoneUE)) continue;
    if (Combat.EventState == 2) {
      a.Factors.Exclude(TActFactorM::UnDoneUE);
      a.Factors.Exclude(TActFactorM::Escaper);
      a.ZoneLeft = a.X - 320;
      a.ZoneRight = a.X + 10;
    } else if (a.VX == 0) {
      if (Combat.EventState == 0) NewMessage(Tr("仏軍後衛部隊、乗船開始！"), kEventGreen, true);
      Combat.EventState = 1;
      a.Factors.Exclude(TActFactorM::UnDoneUE);
      a.Mode = amHeld;
      Sprite.Reg(k).Visible = false;
      Sprite.Reg(300 + k).Visible = false;
      Sprite.Reg(600 + k).Visible = false;
      Camp[2].EnemySurface.Exclude(k);
    }
  }
}

}  // namespace orv

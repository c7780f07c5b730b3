#include "app/ORVmain.h"

namespace orv {

void TForm1::DrawResultScreen() {}

void TForm1::ClearResultCounters() {
  SoloKills = 0;
  SharedKills = 0;
  Combat.FriendlyDamage = 0;
  Combat.SurfaceDamage = 0;
  DebugVar.ShotsFired = 0;
  DebugVar.ShotsHit = 0;
  DebugVar.FriendlyHits = 0;
}

}  // namespace orv

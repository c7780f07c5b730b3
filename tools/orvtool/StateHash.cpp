// The whole battle state as one number: every field of every actor, camp,
// shot, smoke puff, effect, cloud and sprite register, the messages and the
// random generator. Two builds that run a battle alike give the same numbers
// frame by frame; the first frame whose number differs is where they part.
// The replay checksum holds only what a replay must match, this holds
// everything, so that a change meant to alter nothing can be held to it.
#include <cstring>
#include <string_view>

#include "orvtool/Tool.h"

namespace orv::tool {

namespace {

// An order-dependent running hash: every value is folded through Add into one 64-bit state, so the
// same values in another order give another number. Inserting, dropping or moving a call therefore
// changes all later numbers, and only builds that make the same calls in the same order can be
// compared.
class THasher {
 public:
  void Add(uint64_t v) {
    // Multiplying by an odd constant loses nothing modulo 2^64, so two different states given the
    // same value stay different. The product carries changes only towards the high bits, and the
    // shift on the next line brings them back down to the low ones.
    H_ = (H_ ^ v) * 0x9E3779B97F4A7C15ull;
    H_ ^= H_ >> 29;
  }
  // Negative values are sign-extended first, so -1 goes in as 64 one bits whether its field was 32
  // or 64 bits wide.
  void Int(int64_t v) { Add(uint64_t(v)); }
  // The value bits of an extended-precision number (not its padding).
  void Real(long double v) {
    // The copies below read bytes 0 to 9: eight of mantissa, then two of sign and exponent.
    // Hashing the whole object instead would take in padding bytes that can differ between equal
    // numbers.
    static_assert(sizeof(long double) >= 10);
    uint64_t mantissa = 0;
    uint16_t exponent = 0;
    std::memcpy(&mantissa, &v, 8);
    std::memcpy(&exponent, reinterpret_cast<const char*>(&v) + 8, 2);
    Add(mantissa);
    Add(exponent);
  }
  // The bits are compared, not the numeric value: 0.0 and -0.0 count as different, and there is no
  // tolerance for rounding.
  void Real(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    Add(bits);
  }
  void Text(std::string_view s) {
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Bytes(const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    // Copying through memcpy lets the data start at any alignment. Twelve bytes make one full word
    // here and leave four for the tail.
    for (; n >= 8; n -= 8, c += 8) {
      uint64_t w = 0;
      std::memcpy(&w, c, 8);
      Add(w);
    }
    // The tail holds 0 to 7 bytes and is filled up with zeros. Its count goes into the top byte,
    // which so short a tail leaves free on a little-endian machine, so a tail ending in zero bytes
    // differs from a shorter one. A word is added even when nothing is left.
    uint64_t w = 0;
    std::memcpy(&w, c, n);
    Add(w ^ (uint64_t(n) << 56));
  }
  template <size_t N>
  void Ints(const std::array<int32_t, N>& a) {
    Bytes(a.data(), sizeof(int32_t) * N);
  }
  void Set(const TActorSet& s) { Bytes(s.Bytes().data(), s.Bytes().size()); }
  void Vertex(const TD3DTLVertex& v) {
    for (float x : {v.sx, v.sy, v.sz, v.rhw, v.tu, v.tv}) Real(x);
    Add(v.color);
    Add(v.specular);
  }
  uint64_t Value() const { return H_; }

 private:
  // The start must not be zero: from a zero state, adding zero gives zero again, so leading zero
  // fields would leave no trace.
  uint64_t H_ = 0xcbf29ce484222325ull;
};

// Serves both the slots of Act and the copy in Combat.LastLost. The fields are listed by hand, so
// a new field of TAct has to be added here, or a difference in it stays unseen until it spreads to
// a listed one.
void AddActor(THasher& h, const TAct& a) {
  h.Text(a.Name);
  // The casts give the braced list a single element type, which the loop needs in order to
  // compile.
  for (int64_t v : {int64_t(a.FigIndex),
                    int64_t(a.PicRow),
                    int64_t(a.Mode),
                    int64_t(a.AIClass),
                    int64_t(a.Wreck),
                    int64_t(a.X),
                    int64_t(a.Y),
                    int64_t(a.VX),
                    int64_t(a.VY),
                    int64_t(a.Speed),
                    int64_t(a.SpeedY),
                    int64_t(a.TopSpeed),
                    int64_t(a.StickX),
                    int64_t(a.StickY),
                    int64_t(a.GroundY),
                    int64_t(a.StepX),
                    int64_t(a.HP),
                    int64_t(a.RollPower),
                    int64_t(a.MaxHP),
                    int64_t(a.RollPowerMax),
                    int64_t(a.SmokeHP),
                    int64_t(a.Fuel),
                    int64_t(a.Rounds),
                    int64_t(a.SubCount),
                    int64_t(a.SubWeapon),
                    int64_t(a.DeathTimer),
                    int64_t(a.RollTimer),
                    int64_t(a.ArrowFlag),
                    int64_t(a.Camp),
                    int64_t(a.Skill),
                    int64_t(a.Target),
                    int64_t(a.GunTarget),
                    int64_t(a.PassFlag),
                    int64_t(a.Attackers),
                    int64_t(a.BreakOff),
                    int64_t(a.Threat),
                    int64_t(a.AttackPhase),
                    int64_t(a.RetreatDir),
                    int64_t(a.RetreatFree),
                    int64_t(a.CanCatch),
                    int64_t(a.CanOutgun),
                    int64_t(a.CanOutAccel),
                    int64_t(a.TargetOnSurface),
                    int64_t(a.TargetIsAttacker),
                    int64_t(a.PlayerDamage),
                    int64_t(a.EnemyNear),
                    int64_t(a.Stalled),
                    int64_t(a.Engaged),
                    int64_t(a.Idle),
                    int64_t(a.ZoneLeft),
                    int64_t(a.ZoneRight),
                    int64_t(a.FireReq),
                    int64_t(a.DropReq),
                    int64_t(a.RollReq),
                    int64_t(a.JettisonReq),
                    int64_t(a.RollStep),
                    int64_t(a.RollCost),
                    int64_t(a.KillScore),
                    int64_t(a.EscapeScore),
                    int64_t(a.Factors.Bits()),
                    int64_t(a.Facing),
                    int64_t(a.Quirk),
                    int64_t(a.Wave),
                    int64_t(a.Base)})
    h.Int(v);
  h.Ints(a.RelX);
  h.Ints(a.RelY);
  h.Ints(a.Cooldown);
  // Angles go in unrounded, so a calculation that differs only in its last bit already shows.
  h.Real(a.AimAngle.Degrees());
  h.Real(a.GunAngle.Degrees());
  h.Set(a.Aboard);
}

void AddCamp(THasher& h, const TCamp& k) {
  // These fields share one type and need no casts; a field of another type added to the list would
  // need one.
  for (int64_t v : {k.FightersCommitted, k.FightersPresent,
                    k.FightersFree,      k.FightersEscaped,
                    k.BombersCommitted,  k.BombersPresent,
                    k.BombersFree,       k.BombersEscaped,
                    k.SurfaceCommitted,  k.SurfacePresent,
                    k.SurfaceEscaped,    k.VehiclesCommitted,
                    k.VehiclesPresent,   k.VehiclesEscaped,
                    k.ShipsCommitted,    k.ShipsPresent,
                    k.ShipsEscaped,      k.HeadsCommitted,
                    k.HeadsPresent,      k.HeadsEscaped,
                    k.TargetsEscaped,    k.UnitsTotal,
                    k.UnitsDestroyed,    k.FighterQuota,
                    k.BomberQuota,       k.Color})
    h.Int(v);
  // Pointers keep the list from copying each set.
  for (const TActorSet* s : {&k.EnemyFighters, &k.EnemyBombers, &k.EnemySurface, &k.EnemyVehicles, &k.EnemyShips,
                             &k.EnemyHeads, &k.EnemyEmbarked, &k.EnemyHeld, &k.EnemyTargets})
    h.Set(*s);
  h.Add(k.Factors.Bits());
  h.Add(k.EscFactors.Bits());
  h.Text(k.Name);
  h.Add(k.NextWave);
  h.Add(k.WaveCount);
  // The loop covers the whole of Waves and does not stop at WaveCount.
  for (const TCampWave& w : k.Waves) {
    h.Int(w.Time);
    h.Text(w.Comment);
  }
}

}  // namespace

// Each call starts a fresh hasher and only reads the form, so a frame's number depends on that
// frame's state alone. Two runs that part and later reach the same state again show equal numbers
// from there on.
uint64_t BattleStateHash(const TForm1& f) {
  THasher h;
  for (int64_t v :
       {int64_t(f.RandSeed), int64_t(f.FrameCount), int64_t(f.GameState), int64_t(f.BattleOver), int64_t(f.ResultTick),
        int64_t(f.Outcome), int64_t(f.MaxAct), int64_t(f.LiveShots), int64_t(f.LiveEffects), int64_t(f.SoloKills),
        int64_t(f.SharedKills), f.MessagesLogged, int64_t(f.CamOffsetY), int64_t(f.ViewOriginY), int64_t(f.ViewDeltaY),
        int64_t(f.GroundShift), int64_t(f.TrafficNear), int64_t(f.Button1Held)})
    h.Int(v);
  h.Set(f.DeployedSet);
  h.Set(f.DeployQueue);
  // Every slot is hashed, not just those up to MaxAct, so leftovers in unused slots count too.
  for (const TAct& a : f.Act) AddActor(h, a);
  for (const TCamp& k : f.Camp) AddCamp(h, k);

  const TCombat& c = f.Combat;
  for (const TMessage& m : c.Messages) {
    h.Text(m.Text);
    h.Int(m.Color);
    h.Int(m.PostedAt);
    h.Int(m.Blink);
  }
  for (int64_t v : {int64_t(c.EventState), int64_t(c.FriendlyDamage), int64_t(c.SurfaceDamage),
                    int64_t(c.LandSectorCount), int64_t(c.DestinationPassed), int64_t(c.Easy)})
    h.Int(v);
  AddActor(h, c.LastLost);
  // MessagesLogged can exceed the size of the log, so the index is capped. With 3 messages logged,
  // entries 0 to 2 are read. The count itself was hashed above, so one message more still shows
  // once the log is full.
  const int64_t logged = f.MessagesLogged < TForm1::kMessageLogSize ? f.MessagesLogged : TForm1::kMessageLogSize;
  for (int64_t i = 0; i < logged; ++i) {
    const auto& e = f.MessageLog[size_t(i)];
    h.Int(e.Frame);
    h.Int(e.Color);
    h.Int(e.Blink);
    h.Int(e.Announcement);
    h.Bytes(e.Text.data(), e.Text.size());
  }

  for (const TShot& s : f.Shot) {
    for (int64_t v : {s.Weapon, s.VX, s.VY, s.Life, s.Camp, s.Owner}) h.Int(v);
    // Vertices are hashed beside the integer fields, so a slip in the computed positions or
    // colours shows even when those fields agree.
    for (const TD3DTLVertex& v : s.Trail) h.Vertex(v);
  }
  for (const TSmoke& s : f.Smoke) {
    for (int64_t v : {s.X, s.Y, s.Active, s.DriftY, s.Life}) h.Int(v);
    for (const TD3DTLVertex& v : s.V) h.Vertex(v);
  }
  for (const TEffect& e : f.Effect)
    for (int64_t v : {e.Kind, e.DriftX, e.DriftY, e.Life}) h.Int(v);
  for (const TCloud& k : f.Cloud) {
    for (int64_t v : {k.X, k.Y, k.Depth, k.Width, k.Height, k.Texture, k.Phase}) h.Int(v);
    for (const TD3DTLVertex& v : k.V) h.Vertex(v);
  }
  for (const auto& l : f.SpeedLines) {
    for (int64_t v : {l.X, l.Y, l.Depth, l.ColorIndex}) h.Int(v);
    for (const TD3DTLVertex& v : l.V) h.Vertex(v);
  }
  // Registers are taken by number whether visible or not, so a change in a hidden sprite is
  // noticed as well.
  for (int i = 0; i < kSpriteRegisters; ++i) {
    const TDDDDSprReg& r = f.Sprite.Reg(i);
    for (int64_t v : {int64_t(r.Shape), int64_t(r.Frame), int64_t(r.FirstFrame), int64_t(r.LastFrame),
                      int64_t(r.PingPong), int64_t(r.X), int64_t(r.Y), int64_t(r.Z), int64_t(r.Visible),
                      int64_t(r.Stretched), int64_t(r.DispWidth), int64_t(r.DispHeight), int64_t(r.Alpha)})
      h.Int(v);
  }
  return h.Value();
}

}  // namespace orv::tool

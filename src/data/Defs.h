// Records, set types and constants shared by every part of the game.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "data/TangentAngle.h"

namespace orv {

// A set over the members of an enum, stored as bits in declaration order.
template <typename E, int N>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  // Members may come in any order or repeat, since each one only sets its own bit; an empty list
  // gives the empty set.
  constexpr TEnumSet(std::initializer_list<E> members) {
    for (E m : members) Include(m);
  }
  constexpr bool Has(E m) const { return (Bits_ >> int(m)) & 1u; }
  // The shift works on a 32-bit word, so a member's value must stay below 32. Including a member
  // twice changes nothing.
  constexpr void Include(E m) { Bits_ |= 1u << int(m); }
  constexpr void Exclude(E m) { Bits_ &= ~(1u << int(m)); }
  constexpr bool Empty() const { return Bits_ == 0; }
  constexpr uint32_t Bits() const { return Bits_; }
  // Bits at N and above are dropped, so equal sets have equal words and the defaulted comparison
  // holds. For N = 6 the mask is (1 << 6) - 1 = 63. N of 32 or more takes the full mask, because
  // shifting a 32-bit value by 32 is undefined.
  static constexpr TEnumSet FromBits(uint32_t b) {
    TEnumSet s;
    s.Bits_ = b & ((N >= 32) ? 0xFFFFFFFFu : ((1u << N) - 1));
    return s;
  }
  constexpr TEnumSet operator+(TEnumSet o) const { return FromBits(Bits_ | o.Bits_); }
  constexpr TEnumSet operator*(TEnumSet o) const { return FromBits(Bits_ & o.Bits_); }
  constexpr TEnumSet operator-(TEnumSet o) const { return FromBits(Bits_ & ~o.Bits_); }
  constexpr bool operator==(const TEnumSet&) const = default;
  static constexpr int Count = N;

 private:
  uint32_t Bits_ = 0;
};

// A member's position is its bit number: BombAbout is bit 0, ICOnly bit 24. Inserting or moving a
// member changes the meaning of any stored Bits() value, and the 25 in the alias and in
// kActFactorNames must follow the number of members.
enum class TActFactorM : uint8_t {
  BombAbout, Nogun, Nobomb, Noshot, EID, PreferDF, UnDoneUE, Repaired, NoTargNoMove, NoStrafe,
  InitOnBase, Escaper, Destination, Target, ZoneDefense, GoDestined, PinPointBomb, StandInLine,
  Unload, Embark, runout, LessFuel, freeze, HalfHP, ICOnly
};
using TActFactor = TEnumSet<TActFactorM, 25>;

// The same rule of positions holds here: TemporaryVoid is bit 0 and NoEnemyUnrelease bit 16, which
// makes 17 members for the alias and for kCampFactorNames.
enum class TcampFactorM : uint8_t {
  TemporaryVoid, NoEnemyFighter, NoEnemyBomber, NoEnemyFleet, NoEnemyTank, NoEnemyHead,
  NoEnemyEmbark, SplashAllTarget, MoreHead, OrCheck, SplashOne, Splash80Per, Splash50Per,
  PassDestined, PCheckEnable, TargetEscape, NoEnemyUnrelease
};
using TcampFactor = TEnumSet<TcampFactorM, 17>;

enum class TCampEscFactorM : uint8_t { NoL, NoR, Succeed, fail, HTF, NoBase };
using TCampEscFactor = TEnumSet<TCampEscFactorM, 6>;

// Member names in declaration order, for reports and tools.
extern const char* const kActFactorNames[25];
extern const char* const kCampFactorNames[17];
extern const char* const kCampEscFactorNames[6];

// A set of actor indices 0..255: bit k of byte k div 8 is actor k.
class TActorSet {
 public:
  // The range test comes first and short-circuits, so an index such as -1 or 256 answers false
  // without touching the array. Actor 77 is byte 77 >> 3 = 9, bit 77 & 7 = 5.
  bool Has(int k) const { return k >= 0 && k < 256 && ((Bytes_[k >> 3] >> (k & 7)) & 1); }
  void Include(int k) {
    if (k >= 0 && k < 256) Bytes_[k >> 3] |= uint8_t(1u << (k & 7));
  }
  // The complement is computed as an int, so the cast brings it back to one byte before masking;
  // an index out of range is ignored.
  void Exclude(int k) {
    if (k >= 0 && k < 256) Bytes_[k >> 3] &= uint8_t(~(1u << (k & 7)));
  }
  void Clear() { Bytes_.fill(0); }
  bool Empty() const {
    for (uint8_t b : Bytes_)
      if (b) return false;
    return true;
  }
  int Count() const {
    int n = 0;
    // Adds up the set bits of each of the 32 bytes, so a full set counts 256.
    for (uint8_t b : Bytes_) n += std::bitset<8>(b).count();
    return n;
  }
  const std::array<uint8_t, 32>& Bytes() const { return Bytes_; }
  bool operator==(const TActorSet&) const = default;

 private:
  std::array<uint8_t, 32> Bytes_{};
};

// Game states.
enum : int32_t {
  gsTitle = 2,
  gsMenuSetup = 5,
  gsMenu = 6,
  gsBattleSetup = 19,
  gsBattle = 20,
  gsBattleExit = 22,
  gsTransition = 99,
};

// Actor modes.
enum : int32_t {
  amHeld = -1,
  amGone = 0,
  amFlying = 1,
  amOnField = 2,
  amOnDeck = 3,
  amSurface = 4,
  amFalling = 5,
  amExploding = 6,
  amLeaving = 7,
};

// TActorSet and the RelX and RelY arrays of TAct spell out 256 themselves; a change here has to be
// carried over to them.
constexpr int kActors = 256;
// This is also the last index of a 256-entry table and passes the range test of TActorSet, so code
// must compare with it before using a target as an index.
constexpr int kNoTarget = 255;
constexpr int kCamps = 10;

// A default-made record is zero or empty apart from a few fields: Target is kNoTarget, Facing and
// Wave are 1. RelX and RelY alone take 2048 bytes, so pass it by reference where no copy is
// wanted.
struct TAct {
  std::string Name;
  int32_t FigIndex = 0;
  int32_t PicRow = 0;
  int32_t Mode = 0;
  int32_t AIClass = 0;
  uint8_t Wreck = 0;
  int32_t X = 0, Y = 0;
  int32_t VX = 0, VY = 0;
  int32_t Speed = 0, SpeedY = 0;
  int32_t TopSpeed = 0;
  int32_t StickX = 0, StickY = 0;
  int32_t GroundY = 0;
  int32_t StepX = 0;
  int32_t HP = 0;
  int32_t RollPower = 0;
  int32_t MaxHP = 0;
  int32_t RollPowerMax = 0;
  int32_t SmokeHP = 0;
  int32_t Fuel = 0;
  int32_t Rounds = 0;
  int32_t SubCount = 0;
  int32_t SubWeapon = 0;
  int32_t DeathTimer = 0;
  int32_t RollTimer = 0;
  std::array<int32_t, 256> RelX{};
  std::array<int32_t, 256> RelY{};
  std::array<int32_t, 5> Cooldown{};
  uint8_t ArrowFlag = 0;
  int32_t Camp = 0;
  int32_t Skill = 0;
  int32_t Target = kNoTarget;
  int32_t GunTarget = 0;
  int32_t PassFlag = 0;
  int32_t Attackers = 0;
  int32_t BreakOff = 0;
  int32_t Threat = 0;
  int32_t AttackPhase = 0;
  int32_t RetreatDir = 0;
  int32_t RetreatFree = 0;
  bool CanCatch = false, CanOutgun = false, CanOutAccel = false, TargetOnSurface = false,
       TargetIsAttacker = false;
  int32_t PlayerDamage = 0;
  bool EnemyNear = false;
  bool Stalled = false;
  bool Engaged = false;
  bool Idle = false;
  int32_t ZoneLeft = 0, ZoneRight = 0;
  bool FireReq = false, DropReq = false, RollReq = false, JettisonReq = false;
  int32_t RollStep = 0;
  int32_t RollCost = 0;
  int32_t KillScore = 0;
  int32_t EscapeScore = 0;
  TActFactor Factors;
  int8_t Facing = 1;
  uint8_t Quirk = 0;
  TTangentAngle AimAngle;
  TTangentAngle GunAngle;
  uint8_t Wave = 1;
  TActorSet Aboard;
  uint8_t Base = 0;
};

struct TCampWave {
  int32_t Time = 0;
  std::string Comment;
};

struct TCamp {
  int32_t FightersCommitted = 0, FightersPresent = 0, FightersFree = 0, FightersEscaped = 0;
  int32_t BombersCommitted = 0, BombersPresent = 0, BombersFree = 0, BombersEscaped = 0;
  int32_t SurfaceCommitted = 0, SurfacePresent = 0, SurfaceEscaped = 0;
  int32_t VehiclesCommitted = 0, VehiclesPresent = 0, VehiclesEscaped = 0;
  int32_t ShipsCommitted = 0, ShipsPresent = 0, ShipsEscaped = 0;
  int32_t HeadsCommitted = 0, HeadsPresent = 0, HeadsEscaped = 0;
  int32_t TargetsEscaped = 0;
  int32_t UnitsTotal = 0;
  int32_t UnitsDestroyed = 0;
  int32_t FighterQuota = 0;
  int32_t BomberQuota = 0;
  // Nothing in the type keeps these sets apart, so one actor index may stand in several at once.
  TActorSet EnemyFighters, EnemyBombers, EnemySurface, EnemyVehicles, EnemyShips, EnemyHeads,
      EnemyEmbarked, EnemyHeld, EnemyTargets;
  TcampFactor Factors;
  TCampEscFactor EscFactors;
  std::string Name;
  int32_t Color = 0;
  uint8_t NextWave = 1;
  uint8_t WaveCount = 1;
  std::array<TCampWave, 9> Waves;
};

struct TMessage {
  std::string Text;
  int32_t Color = 0;  // $00BBGGRR
  int32_t PostedAt = 0;
  bool Blink = false;
};

struct TDebugVar {
  int32_t ShotsFired = 0;
  int32_t ShotsHit = 0;
  int32_t FriendlyHits = 0;
  int32_t ShownFps = 0;
};

}  // namespace orv

namespace orv {

// World tables are sized for maps of at most 20 letters plus three margin
// blocks on each side. Index = position + the table's offset.
constexpr int kMaxMapLetters = 20;
constexpr int kBlockWidth = 1920;
// A block holds 1920 / 160 = 12 sectors, the 12 used in the sector constants below. BlockSectorToX
// counts blocks and sectors from 1, while these tables count from 0: its block 2, sector 3 is x =
// 2240, sector 14 from the origin, stored at [14 + 36] = [50].
constexpr int kSectorWidth = 160;
constexpr int kStripOffset = 5760;                                   // strip pixel p at [p + 5760]
// 20 x 1920 + 11520 = 49920 entries; on the widest map the last pixel, 44159, lands at [49919].
constexpr int kStripSize = kMaxMapLetters * kBlockWidth + 2 * 5760;  // -5760 .. W+5759
constexpr int kSectorOffset = 3 * 12;                                // block -3 sector 0 at [0]
// 26 blocks of 12 give 312 entries; with 20 letters, block 22 sector 11 is the last, at [311].
constexpr int kSectorCount = (kMaxMapLetters + 6) * 12;
constexpr int kSilhouetteOffset = 18;                                // slot -18 at [0]
// Six slots per block, so the three margin blocks on each side take 18 each: slots -18 to 137 on
// the widest map, 156 entries.
constexpr int kSilhouetteCount = 6 * kMaxMapLetters + 36;
constexpr int kRunOffset = 1320;                                     // x -1320 at [0]
// The margin is narrower than the strip's: x runs from -1320 to 39721 on the widest map, so a
// position valid for the strip may lie outside this table.
constexpr int kRunCount = kMaxMapLetters * kBlockWidth + 1320 + 1322;

struct TTerrainRun {
  int32_t Start = 0, End = 0;
};

// The terrain tables are held inline; TerrainRuns alone has 41042 entries of 8 bytes, about 320
// KB. Avoid local variables and copies of this type.
struct TCombat {
  std::array<TMessage, 8> Messages;
  int32_t EventState = 0;
  int32_t FriendlyDamage = 0;
  int32_t SurfaceDamage = 0;
  std::array<int8_t, kSilhouetteCount> SilhouetteMap{};
  std::array<int8_t, kStripSize> TerrainStrip{};
  std::array<TTerrainRun, kRunCount> TerrainRuns{};
  std::array<int8_t, kSectorCount> SectorTerrain{};
  int32_t LandSectorCount = 0;
  bool DestinationPassed = false;
  TAct LastLost;
  uint8_t Easy = 1;
};

}  // namespace orv

namespace orv {

// MissionFlags bits.
enum : int16_t {
  // Each value is a separate bit, so flags are combined with | and tested with &.
  ExerciseCamps = 1,
  PlaneSelectable = 2,
  ScriptedEvents = 16,
  Training = 128,
};

struct TSkinEntry {
  int32_t Skin = 0;
  uint8_t Mirrored = 0;
};

constexpr int kMissions = 1000;
// The mission read from a mission file (its texts are the author's, never translated).
constexpr int kAppendMission = 899;
constexpr int kSkinEntries = kMaxMapLetters + 6;  // blocks -3 .. N+2

struct TMissionData {
  std::string CodeName;
  int32_t MapWidth = 0;
  int32_t SkyIndex = 0;
  // size() counts UTF-8 bytes, not CP932 bytes: a hiragana letter takes three here and two there,
  // so convert before applying a byte position.
  std::string Map;  // UTF-8 in memory; the byte rules apply to its CP932 form
  std::array<TSkinEntry, kSkinEntries> Skins{};  // [block + 3]
  int16_t MissionFlags = 0;
  int32_t Rank = 0;
  int32_t Reward = 0;
  uint8_t MissionType = 0;
  std::string DfPlane;
  std::string Title;
  std::string CaptWin;
  std::string CaptLose;
  std::string Author;
};

struct TGRShape {
  int32_t Index = 0;
  std::string Name;
  // Twelve is also the number of sectors in a block.
  std::string Pattern;  // 12 class digits, left to right
};

}  // namespace orv

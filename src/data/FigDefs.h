// The unit-type table (TFig) and the weapon table (TBulS) with its hit matrix.
// Both are filled once at start-up and only read afterwards.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orv {

constexpr int kFigRows = 401;
constexpr int kBulRows = 36;

// Row bands of the unit-type table.
constexpr int kFirstBomberRow = 100;
constexpr int kFirstSurfaceRow = 200;
constexpr int kFirstSpecialRow = 300;

// Weapon-table rows of the secondary weapons.
constexpr int kAircraftBombRow = 30;  // "APBomb", every aircraft type
constexpr int kBomberBombRow = 31;    // "NBomb", the heavy bombers

// One weapon: gun, cannon, shell or bomb.
struct TBulS {
  std::string Name;
  int32_t ShapeNo = 0;       // projectile picture: shape 2270 + ShapeNo
  int32_t IconNo = 0;        // ordnance icon: shape 2450 + IconNo
  int32_t SoundNo = 0;       // sound slot played on firing
  int32_t MuzzleSpeed = 0;   // pixels per frame
  int32_t ArcClimb = 0;      // shells: initial climb (VY = -10 x ArcClimb)
  int32_t ArcClimbNear = 0;  // shells: base climb for near targets
  int32_t Reload = 0;        // frames between two shots of one slot
  int32_t Power = 0;         // damage figure
  int32_t Life = 0;          // frames the projectile lives
  int32_t TrailWidth = 0;    // half thickness of the tracer
  int32_t SizeUnit = 0;      // sprite length is 8 x SizeUnit
  int32_t Kind = 0;          // TBulKind
  uint8_t Falls = 0;         // 1 = VY grows by 7 every frame
  uint32_t TrailColor1 = 0;  // $AARRGGBB, alpha $22
  uint32_t TrailColor2 = 0;
  int32_t NearRange = 0;  // shells: below this distance the near arc is used
  int32_t MaxRange = 0;   // surface guns: reach in pixels
  uint8_t Flags = 0;      // kBulFlag*

  bool operator==(const TBulS&) const = default;
};

// Values of TBulS::Kind; also the row of the hit matrix.
enum TBulKind : int32_t { bkFixedGun = 0, bkAimedGun = 1, bkShell = 2, bkBomb = 3 };

constexpr uint8_t kBulFlagFallDamage = 0x08;  // damage from fall speed instead of Power
constexpr uint8_t kBulFlagNoTracer = 0x10;
constexpr uint8_t kBulFlagFiresUp = 0x20;

// Hit matrix: HitMatrix[Kind * 6 + relation + ground], relation 0 own camp,
// 2 the other camp, 4 neutral; ground 0 in the air (Mode 1, 5), 1 otherwise.
constexpr int kHitColumns = 6;
constexpr int kHitOwn = 0, kHitEnemy = 2, kHitNeutral = 4;

// One unit type: aircraft, bomber, vehicle, ship, gun, building, airfield or tree.
struct TFig {
  std::string Name;  // as missions write it; matched ignoring letter case
  std::string Code;  // nation, class, free letter, two-digit order number
  int32_t PicRow = 0;
  int32_t MaxSpeed = 0;
  int32_t StallSpeed = 0;
  int32_t AltitudeLoss = 0;  // derived from AltClass
  int32_t AltClass = 0;      // 0..5, 5 best
  int32_t PicWidth = 0;      // surface types: width of one picture frame
  int32_t Width = 0;
  int32_t Height = 0;  // surface types: height of one picture frame
  int32_t Accel = 0;
  int32_t ClimbAccel = 0;     // derived
  int32_t RecoveryAccel = 0;  // derived
  int32_t HP = 0;
  int32_t SmokeHP = 0;
  int32_t FuelCapacity = 0;
  int32_t Armor = 0;
  int32_t RepairUnit = 0;
  int32_t Tier = 0;
  std::array<int32_t, 4> Guns{};  // weapon rows of the gun slots; 0 = empty
  int32_t Rounds = 0;
  int32_t SubCount = 0;
  std::array<std::string, 2> WeaponText;
  std::array<int32_t, 10> FirePower{};  // derived
  int32_t GraphicKind = 0;              // surface types: 1 two frames, 2 three, 7 eight
  int32_t AIClass = 0;
  bool DiveOK = false;       // derived
  bool IsAircraft = false;   // derived
  int32_t Category = 0;      // TFigCategory
  int32_t HalfWidth = 0;     // derived
  int32_t HalfHeight = 0;    // derived
  uint16_t Traits = 0;       // kTrait*
  uint8_t SubWeapon = 0;     // derived
  int32_t MaxPower = 0;      // derived
  int32_t GunRange = 0;      // derived
  int32_t PullUpTime = 0;    // derived
  int32_t PullUpExtra = 0;   // derived
  int32_t PullUpHeight = 0;  // derived
  int32_t Layer = 0;         // derived

  bool operator==(const TFig&) const = default;
};

// Values of TFig::Category; 2 and above are surface units.
enum TFigCategory : int32_t { fcFighter = 0, fcBomber = 1, fcStatic = 3, fcAirfield = 4, fcAAGun = 6, fcVehicle = 7 };

// Values of TFig::AIClass.
enum TFigAIClass : int32_t {
  acFighter = 0,   // aircraft
  acAttacker = 3,  // aircraft
  acNone = 0,      // surface
  acAAGun = 1,     // surface
  acUnit = 2       // surface
};

// TFig::Traits bits.
constexpr uint16_t kTraitAttacker = 1u << 0;  // bombs into ground attacks; DiveOK, AIClass 3
constexpr uint16_t kTraitVehicle = 1u << 2;   // vehicle or infantry: can be carried
constexpr uint16_t kTraitShip = 1u << 3;
constexpr uint16_t kTraitWaterCraft = 1u << 4;  // not a ship, but must stand on water
constexpr uint16_t kTraitAirBase = 1u << 5;     // aircraft start from and land on it
constexpr uint16_t kTraitHead = 1u << 6;        // headquarters or capital ship
constexpr uint16_t kTraitUpwardGuns = 1u << 7;
constexpr uint16_t kTraitCargo = 1u << 8;   // carriers, tankers, troop ships, supply truck
constexpr uint16_t kTraitArmed = 1u << 10;  // anti-aircraft fire
constexpr uint16_t kTraitNoRadar = 1u << 11;
constexpr uint16_t kTraitTransport = 1u << 12;  // can carry vehicles
constexpr uint16_t kTraitNeutral = 1u << 13;    // belongs to no camp

// The constant columns of the table rows (FigRows.cpp, SurfaceRows.cpp,
// WeaponRows.cpp); InitFigTable and InitWeaponTable put them in place.
struct TFigRowData {
  int Row;
  const char* Name;
  const char* Code;
  int32_t PicRow, MaxSpeed, StallSpeed, AltClass, Width, Accel, HP, FuelCapacity, Armor, RepairUnit, Tier;
  std::array<int32_t, 4> Guns;
  int32_t Rounds, SubCount;
  const char* WeaponText1;
  const char* WeaponText2;
  uint16_t Traits;
};

struct TSurfaceRowData {
  int Row;
  const char* Name;
  int32_t PicRow, MaxSpeed, StallSpeed, PicWidth, Width, Height, Accel, HP, Armor;
  std::array<int32_t, 4> Guns;
  int32_t Rounds, GraphicKind, AIClass, Category;
  uint16_t Traits;
};

struct TBulRowData {
  int Row;
  const char* Name;
  int32_t ShapeNo, SoundNo, MuzzleSpeed, ArcClimb, ArcClimbNear, Reload, Power, Life, TrailWidth, SizeUnit, Kind;
  uint8_t Falls;
  uint32_t TrailColor1, TrailColor2;
  int32_t NearRange, MaxRange;
  uint8_t Flags;
};

constexpr int kAircraftRowCount = 74;  // rows 0..67 and 100..105
constexpr int kSurfaceRowCount = 50;   // rows 200..248 and 300
constexpr int kBulDataRowCount = 20;   // rows 1..18, 30, 31
extern const std::array<TFigRowData, kAircraftRowCount> kAircraftRowData;
extern const std::array<TSurfaceRowData, kSurfaceRowCount> kSurfaceRowData;
extern const std::array<TBulRowData, kBulDataRowCount> kWeaponRowData;

}  // namespace orv

// The game object: owns the devices it was given, every table of the game and
// every operation on them. Operations are grouped by the file that defines them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Replay.h"
#include "data/Defs.h"
#include "data/FigDefs.h"
#include "data/Functions.h"
#include "missions/AppendMis.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"
#include "platform/ChipBG.h"
#include "platform/Controls.h"
#include "platform/Devices.h"
#include "platform/Ini.h"
#include "platform/Files.h"
#include "platform/Raster3D.h"
#include "platform/Sprite.h"
#include "platform/Surface.h"
#include "ui/KeysPage.h"
#include "ui/MenuItems.h"
#include "ui/MenuState.h"
#include "ui/Pilot.h"
#include "battle/Shot.h"
#include "ui/SceneRecords.h"

namespace orv {

constexpr const char* kVersionText = "-Version 0.70-";
constexpr const char* kCreditText = "(C) 2026 Orvanta developers";

// One pre-transformed lit vertex.
inline TD3DTLVertex MakeTLVertex(uint32_t diffuse, uint32_t specular, float x, float y, float z, float rhw,
                                 float tu, float tv) {
  return TD3DTLVertex{x, y, z, rhw, diffuse, specular, tu, tv};
}

class TForm1 : public IEventSink {
 public:
  explicit TForm1(TDevices devices);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  TDevices Dev;
  // Set when the program must end (start-up failed, the dialog was closed,
  // the window was closed or the menu's exit page was chosen).
  bool Terminated = false;

  // ---- shared helpers (data/Functions.h, app/ORVmain.cpp) ----
  TRandom Rng;
  uint32_t& RandSeed = Rng.RandSeed;
  int32_t Random(int32_t n) { return Rng.Random(n); }
  // Randomize seeds from the clock unless a fixed seed was given (tests, tools).
  bool SeedFixed = false;
  uint32_t FixedSeed = 0;
  void Randomize();
  void DriftStreaks(int speed, const std::array<int32_t, 101>& depths);

  // ---- display kit ----
  TDDDDSurface BackBuffer{640, 480};
  TD3DDevice D3D;
  TDDDDSprite Sprite;
  TDDDDBG BG;
  void SetAdditiveBlend();
  // A copy of the picture on screen: key events arrive after the back buffer
  // was cleared for the next frame, so snapshots are taken from here.
  TDDDDSurface LastPresented;
  void PresentBackBuffer();
  // Clears the back buffer, presents it and clears it again (one blank frame).
  void PresentBlankFrame();

  // ---- surfaces and textures (app/Assets.cpp) ----
  TDDDDSurface PlaneSheet1, PlaneSheet2, BomberSheet, DustSheet, SmokePic, PortraitSheet, DiagramPic,
      NumberSheet, TitlePic, MenuTile, MenuPicSheet, WorkSurface, SkySurface, EffectSheet, GR2Sheet,
      GR3Sheet, GR8Sheet, HudPanel, GaugeFrame, SilhouetteSheet, StatusFrame;
  std::array<TDDDDTexture, 12> SkinTex;
  TDDDDTexture AirportTex, SmokeTex;
  std::array<TDDDDTexture, 2> CloudTex;
  // Loads an entry of the data archive into surface; reports failures through the system.
  void LoadArchiveImage(TDDDDSurface& surface, const std::string& name);
  // Loads a bitmap file (ProgramDir + relative) into surface; reports failures.
  void LoadBitmapFile(TDDDDSurface& surface, const std::string& relative);
  std::unique_ptr<TArchive> Archive;
  struct TSpeedLine {
    int32_t X = 0, Y = 0, Depth = 1, ColorIndex = 1;
    std::array<TD3DTLVertex, 2> V{};
  };
  std::array<TSpeedLine, 30> SpeedLines;

  // ---- game loop and state machine (app/ORVmain.cpp) ----
  int32_t GameState = 0;
  int32_t NextState = 0;
  int32_t FrameCount = 0;
  int32_t TransitionTick = 0;
  std::string CurrentBgm;
  int32_t MissionNo = 0;
  int32_t DisplayMode = 0;
  std::array<int32_t, 101> CloudDepth{};
  uint8_t MusicAtStart = 0;
  int32_t BattleOver = 0;
  int32_t ResultTick = 0;
  uint8_t MenuAssetsLoaded = 0;
  uint8_t FrameSkip = 1;
  int32_t TitleTick = 0;
  // Set by RunFrame: whether this frame's back buffer was presented.
  bool PresentedThisFrame = false;
  // Off (tools only): frames do all their work, random draws of the drawing
  // code included, but no pixel is drawn or presented.
  bool DrawPixels = true;
  void RunFrame();
  void StartTransition(const std::string& musicName, int32_t nextState, uint8_t musicAtStart);
  void RunTransition(uint8_t musicAtStart);
  void TitleHandler();
  void MenuSetup();
  void BattleSetupState();
  void BattleExitState();

  // ---- frame pacing (app/Pacing.cpp) ----
  int64_t TicksPerMs = 1;
  int64_t PaceNow = 0, PaceLast = 0, PaceElapsed = 0, PacePrevElapsed = 0, PaceSmoothed = 0;
  std::array<std::array<int64_t, 3>, 2> PaceTable{{{16, 18, 60}, {16, 25, 60}}};
  int32_t& ShownFps = DebugVar.ShownFps;
  void PaceFrame();
  void SetSkipThreshold();  // row 0's skip-2 threshold from FSkipThresh

  // ---- options and the screen-mode dialog (app/Options.cpp, app/SubForm.cpp) ----
  int32_t ABLEND = 0, SeVol = 2, BGMVol = 0, AutoRec = 1, Force60Loop = 0, EasyMode = 1, RevControl = 1;
  bool NoFrameSkip = false;
  int32_t FSkipThresh = 55;
  std::string OptionsPath() const;
  void ReadOptions();
  void WriteOptions();
  void WriteNoFrameSkip();
  void WriteWindowPlacement();  // when the window closes, if the display knows where it is
  // Runs the dialog; false when it was closed without choosing a mode.
  bool RunScreenModeDialog();

  // ---- input, global keys and snapshots (app/Keys.cpp) ----
  bool TagsOn = true;
  bool DebugOverlay = false;
  void FormKeyDown(int key, bool ctrl) override;
  void FormClose() override;
  void SetDisplayMode(int mode);
  std::string SaveSnapshot();  // returns the path written, "" on failure

  // ---- sound and music (app/Sound.cpp) ----
  void AssignWav(int slot, int pan, bool quiet, bool freeOnly);
  void PlayCurrentBgm();
  void LoadWaves();
  static const char* WaveFile(int slot);  // nullptr for unused slots

  // ---- start-up (app/Startup.cpp) ----
  std::string BriefText;
  std::string ProgramDir;
  // Where the options, snapshots, replays and the pilot's record are read and
  // written: ProgramDir when that folder is writable, else the player's data
  // folder, made on the first write. Empty: ProgramDir (tools and tests that
  // set ProgramDir alone).
  std::string WriteDir;
  std::string WriteFolder() const { return WriteDir.empty() ? ProgramDir : WriteDir; }
  // Makes the player's data folder when it is missing; "" or the reason.
  std::string MakeWriteFolder() const;
  std::string BriefPath;  // where the brief file was found
  // The screen-mode dialog's answer given in advance (the command line):
  // -1 asks, 0 window, 1 full screen; the smooth-scroll box ticked either way.
  int PresetScreenMode = -1;
  bool PresetSmoothScroll = false;
  // The window section of the options file says the game last ended in a
  // window: the screen-mode dialog offers the window first.
  bool LastEndedInWindow = false;
  std::array<std::string, 40> AssetName;
  // Returns false when the game cannot start (the reason went to a message box).
  bool DDDD1Init();
  // The data tables of start-up: weapons, unit types, names, codes, catalogue, skins.
  void InitGameTables();
  std::array<std::string, 4> SkyNames;
  std::array<std::string, 12> SkinFiles;
  std::array<TColor, 3> SmokeColors{};
  void FillAssetTables();  // AssetName, SkyNames, SkinFiles, SmokeColors

  // ---- unit-type and weapon tables (data/FigDefs.cpp) ----
  void InitWeaponTable();
  void InitFigTable();
  void BuildAircraftCatalogue();  // data/Catalogue.cpp
  void FillMenuItems();           // ui/MenuItems.cpp

  // ---- title and error screens (ui/Title.cpp) ----
  void DrawTitleText(const std::string& version);
  void ShowMissionError(const std::string& message);
  // Mission faults shown so far (for tools; the player sees the message box).
  std::vector<std::string> MissionErrors;

  // ---- mission reports of one loading step (ui/ReportSteps.cpp) ----
  // While a step is open (battle set-up, the tables of start-up) the mission
  // reports are gathered; when it closes, each different text is shown once,
  // in the order they first came, with "×N" on a line of its own when it came
  // N times. Steps nest; the outermost one shows the boxes.
  void BeginReportStep();
  void EndReportStep();
  struct TReportStep {
    explicit TReportStep(TForm1& f) : F(f) { F.BeginReportStep(); }
    ~TReportStep() { F.EndReportStep(); }
    TReportStep(const TReportStep&) = delete;
    TReportStep& operator=(const TReportStep&) = delete;
    TForm1& F;
  };
  int32_t ReportStepDepth = 0;
  std::vector<std::pair<std::string, int32_t>> StepReports;  // text, times
  std::unordered_map<std::string, size_t> StepReportIndex;
  void ShowMissionErrorBox(const std::string& text);  // ui/Title.cpp: the four lines, then the box

  // ---- the user-mission list (ui/UserMissionList.cpp) ----
  // The list is read when its page is entered, not when it turns its pages.
  bool UserListStale = true;
  // Cuts the rows' lines (AppendList Line) to the width left of the screen's edge, with "…".
  void FitUserMissionLines();
  void DrawTextFx(int effect, int x, int y, TCanvas& canvas, TColor effectColour, const TFont& font,
                  const std::string& text);
  // While set, every text DrawTextFx draws is also noted here, so that a
  // screen's words and numbers can be read back as drawn (tools, tests).
  struct TDrawnText {
    int Effect = 0, X = 0, Y = 0;
    TFont Font;
    std::string Text;
  };
  std::vector<TDrawnText>* DrawnTexts = nullptr;

  // ---- battle tables (data/Tables.cpp) ----
  std::array<TFig, kFigRows> Fig;
  std::array<TBulS, kBulRows> Bul;
  std::array<int32_t, 24> HitMatrix{};
  std::array<TAct, kActors> Act;
  std::array<TCamp, kCamps> Camp;
  TCombat Combat;
  TDebugVar DebugVar;
  int32_t LiveShots = 0;
  int32_t LiveEffects = 0;
  int32_t MaxAct = 0;
  int32_t CurAct = 0;
  TActorSet DeployedSet, DeployQueue;
  void ResetBattleTables();

  // ---- mission catalogue and dispatch (missions/MisLoader.cpp) ----
  std::array<TMissionData, kMissions> MissionData;
  int32_t CurCamp = 1, CurLevel = 3, CurWave = 1;
  void DispatchMission();
  void BuildCatalogue();
  // True while the battle set-up state runs (placement reports and random
  // placement only happen then).
  bool InBattleSetup() const { return GameState == gsBattleSetup; }

  // ---- map strings and terrain (missions/Mapreader.cpp) ----
  std::array<TGRShape, 12> SkinShapes;
  void InitSkinShapes();
  void ReadMap(TMissionData& mission);
  void BuildTerrainRuns();
  // Class digit under position x; positions beyond the strip read as sea.
  int32_t TerrainAt(int32_t x) const;
  // The terrain run at x, x clamped to the current map's run range.
  TTerrainRun TerrainRunAt(int32_t x) const;
  // Width of the current mission's map (0 when MissionNo is no mission).
  int32_t CurMapWidth() const;
  // The map letters of the last ReadMap after its repairs (UTF-8, blocks 0..N-1).
  std::string MapLetters;

  // ---- placement toolkit (missions/AutoSet.cpp) ----
  int32_t FindFreeActor();
  int32_t PlaceUnitByName(const std::string& typeName);  // the slot filled, or -1
  void PlaceUnits(const std::string& typeName, int32_t count, int32_t x, TActFactor factors);
  void minibase(int32_t x);
  void minibase2(int32_t x);
  void modbase(int32_t x);
  void modbase2(int32_t x);
  void largebase(int32_t x);
  void supplybase(int32_t x);
  void armybase(int32_t x);
  void armybase2(int32_t x);
  void jhouse(int32_t count, int32_t x);
  void ehouse(int32_t count, int32_t x);
  void city(int32_t count, int32_t x);
  void taskforce1(int32_t x, TActFactor factors);
  void taskforce2(int32_t x, TActFactor factors);
  void taskforce3(int32_t x, TActFactor factors);
  void EmbarkUnits(const std::string& typeName, int32_t countPerTransport, TActFactor factors);
  void PlaceRandomTrees(int32_t count);
  void FixWaterLand(int32_t actor);
  void SeatAircraftOnBases();
  // Row of the unit-type table whose Name equals name ignoring case (rows 0..399), or -1.
  int32_t FindFig(const std::string& name) const;

  // ---- battle frame (battle/BattleFrame.cpp) ----
  // BattleFrame is declared with the hooks below.
  int32_t FireMode = 0;     // per actor: 0 fixed guns, 1 aimed guns, 2 all (set by the surface AI)
  uint8_t TrafficNear = 0;  // another flying actor is within 200 px of the player
  // Tools only: actor 0 is flown by the computer's fighter logic instead of the input.
  bool PlayerAutopilot = false;
  void ActorModeStep(int32_t i);    // the per-mode step of actor i (CurAct = i)
  void ActorCommonStep(int32_t i);  // the shared step of modes 1..7
  void FinishExplosion(int32_t i);  // mode 6 after 12 frames
  void ReleaseWaves();
  void PilotStep(int32_t i);        // target choice and behaviour of a computer aircraft

  // ---- flight model and player controls (battle/Flight.cpp) ----
  void ReadPlayerInput();
  void FlyStep();
  void UpdateRoll();
  void SetBomberShape();
  void TouchGround();
  void TryDeckLanding();
  void SetDown(int32_t line, int32_t mode);
  void OutOfFuel();
  void CheckMapEdge();
  uint8_t Button1Held = 0;  // press latch of input button 1: one drop or roll per press
  // Drawn height of actor k's body (the unit's resting offset from a line is half of it).
  int32_t BodyHeight(int32_t k) const;

  // ---- weapons and projectiles (battle/Weapons.cpp) ----
  std::array<TShot, kShots> Shot;
  void FireGuns(int32_t mode);
  void ReleaseSecondary();
  void TickCooldowns();
  void MoveShots();
  void ResolveShotHits(int32_t k);
  struct TTargetAttribute {
    bool CanHit = false;
    int32_t Divisor = 1;
  };
  TTargetAttribute CheckTargetAttribute(int32_t shot, int32_t target);
  int32_t FindFreeShot() const;  // first free record below 300, or -1
  void FreeShot(int32_t k);      // record k free, its sprite hidden
  // A battle sound from a source whose sprite is at sourceX (panned against the player).
  void BattleSound(int32_t slot, int32_t sourceX, bool quiet, bool freeOnly);

  // ---- damage, destruction and kill reports (battle/Damage.cpp) ----
  void ApplyHit(int32_t shot, int32_t target);
  void CreditKill(int32_t target, bool byPlayer);
  void HitGround(int32_t line);
  void ScatterDeck();
  void ReportLoss(int32_t escaped);
  // Enemy aircraft credited to the player alone and jointly (cleared with the result counters).
  int32_t SoloKills = 0, SharedKills = 0;
  std::string LossText;     // kept buffer of the loss report being composed
  std::string LossPattern;  // ... and of its Japanese sentence, the key of its translation

  // ---- fighter AI (battle/AIFighter.cpp; FighterAI in battle/AIDogfight.cpp) ----
  void CheckEnemyNear();
  void PickFighterTarget();
  void FighterAI();
  void HoldAltitude();
  void AimCheck();
  void FireLineCheck();
  void PlayerThreat();
  void DecideRetreat();
  void CancelRetreat();

  // ---- attacker, bomber and surface AI (battle/AISurface.cpp; the aircraft in battle/AIAttack.cpp) ----
  void PickStrikeTarget();
  void FighterBomberAI();
  void BomberAI();
  void PickShipTarget();
  void SurfaceAI();
  void AAGunAI();
  void ShipAI();
  void TurretCheck();
  void PickGunTarget();
  void SurfaceMove();
  void UnloadTroops();

  // ---- battle outcome (battle/Outcome.cpp) ----
  int32_t Outcome = 0;
  void CheckOutcome();
  void CheckDestination();
  void RecountCamps();

  // ---- message line (battle/Messages.cpp) ----
  // Every line posted in the battle, for tools and tests: a fixed ring that
  // keeps the newest entries (no allocation while posting).
  struct TMessageLogEntry {
    int32_t Frame = 0;
    int32_t Color = 0;
    bool Blink = false;
    bool Announcement = false;  // NewMessage2
    std::array<char, 160> Text{};  // UTF-8, cut at a character boundary
  };
  static constexpr int kMessageLogSize = 512;
  std::array<TMessageLogEntry, kMessageLogSize> MessageLog{};
  int64_t MessagesLogged = 0;  // posted since the log was cleared; the ring holds the last kMessageLogSize
  void ClearMessageLog() { MessagesLogged = 0; }
  void LogMessage(const std::string& text, int32_t color, bool blink, bool announcement);
  void NewMessage(const std::string& text, int32_t color, bool blink);
  void NewMessage2(const std::string& text, int32_t color, bool blink);

  // ---- scripted events (missions/UniqueEvent.cpp) ----
  void RunScriptedEvent();
  void DunkirkEvent();

  // ---- battle scene bookkeeping (ui/Scene.cpp) ----
  int32_t CamOffsetY = 0, ViewOriginY = 480, ViewDeltaY = 0, GroundShift = 0;
  std::array<TSmoke, kSmokes> Smoke;
  std::array<TEffect, kEffects> Effect;
  std::array<TCloud, kClouds> Cloud;
  void GetRX(int32_t k);
  void UpdateCameraY();
  void PlaceTag();
  void PlaceGroundTag();
  void EmitSmoke(bool atPoint, int32_t x, int32_t y);
  void SpawnEffect(int32_t kind, int32_t x, int32_t size, int32_t side, int32_t baseY);
  void UpdateEffects();
  void UpdateTracer(int32_t i);
  // Body-shape rules of actor k's register k:
  // every frame of a facing fighter type, after its roll counter has stepped (flight model);
  void SetFighterFrame(int32_t k);
  // every frame of a facing heavy aircraft (flight model);
  void SetHeavyFrame(int32_t k);
  // every frame of a facing ground vehicle of the three-frame family (surface movement);
  void SetVehicleFrame(int32_t k);
  // when k's destruction is complete: wreck frame one layer down, or hidden for an aircraft;
  // tag, radar dot and arrow hidden.
  void SetWreckFrame(int32_t k);
  // Polygon drawing of the battle view (ui/SceneDraw.cpp).
  void DrawGroundStrip(int32_t a);
  void DrawRunways();
  void DrawClouds();
  void DrawSpeedLines();

  // ---- HUD, gauges and radar (ui/Hud.cpp) ----
  void UpdateHud();
  void PlaceRadarDot();
  void PlaceArrow();
  void DrawSight();
  void DrawMessages();
  // Segments of the player's speed bar: top speed / 40, at most 18.
  int32_t SpeedBarSegments() const;

  // ---- the player's aircraft over the instrument panel (ui/PlayerWindow.cpp) ----
  static constexpr int kPanelRegister = 1400;  // the panel picture
  static constexpr int kPictureWidth = 640;
  static constexpr int kPanelBand = 120;  // rows of the instruments: the panel and the status box
  // The scene under the instruments and what the aircraft covers, while it is among them.
  TDDDDSurface PanelScene{kPictureWidth, kPanelBand}, PanelCoverA{kPictureWidth, kPanelBand},
      PanelCoverB{kPictureWidth, kPanelBand};
  // The part of the instruments' band around the player's aircraft, its tag and
  // its ordnance icon in a battle; empty when they are not among the instruments.
  TRect PlayerPanelWindow() const;
  // The sprite pool, the instruments drawn see-through around the player's aircraft.
  void DrawSprites();

  // ---- menu choices read by the mission builders (ui/Menu.cpp) ----
  // [0], [1] aircraft counts of the two demo sides; [10], [11] their start
  // placement (0 formation, 1 random); [20], [21] their skill 0..4; [30] the chosen mission.
  std::array<int32_t, 32> PlaneSel{};
  int32_t& ChosenMission = PlaneSel[30];
  int32_t PlayerFig = 0;  // unit type chosen for the player
  int32_t Side2Fig = 0;   // unit type of the second demo side
  uint8_t DemoVariant = 0;
  int32_t Launch = 0;
  int32_t LaunchTimer = 0;

  // ---- the menu page machine (ui/Menu.cpp, ui/MenuPlanes.cpp) ----
  TMenuI Menu;
  int32_t ExitChoice = 0;
  uint8_t PreviewOn = 0;  // the aircraft chart is drawn this frame
  int32_t PickCat = 0, PickIdx = 0, PickFig = 0;
  int32_t SavedPickCat = 0, SavedPickIdx = 0;  // remembered for the next visit of an aircraft page
  int32_t ListPage = 0;  // page of a list, or side of the demo picker
  int32_t RollAnim = 0;
  std::array<int32_t, 11> Ratings{};  // RatePlane's ten ratings (0 unused)
  // Previous input samples: x, y and the five buttons.
  int32_t PrevX = 0, PrevY = 0;
  std::array<int32_t, 5> PrevButtons{};
  TMenuInput MenuEdges;  // the edges of the current menu frame
  // After a redraw the menu ignores its input for a few frames (a short pause
  // that keeps the window responsive).
  static constexpr int32_t kMenuPauseFrames = 6;  // 90 ms at 60 frames a second, rounded up
  int32_t MenuPause = 0;
  void MenuFrame();
  // Reads the input and returns the frame's edges (step 3 to 5 of a menu frame).
  TMenuInput ReadMenuEdges();
  void RunMenuPage(const TMenuInput& in);
  void SwitchPage(int32_t page);  // Drawn := 0 and the new page built without input
  void PageMain(const TMenuInput& in);
  void PageGameMode(const TMenuInput& in);
  void PageOptions(const TMenuInput& in);
  void PageExit(const TMenuInput& in);
  void PageUserMissions(const TMenuInput& in);
  void PageTutorials(const TMenuInput& in);
  void PageDemo(const TMenuInput& in);
  void PagePacks(const TMenuInput& in);
  void PageGuide(const TMenuInput& in);
  void PagePlaneData(const TMenuInput& in);
  void PagePlaneChoice(const TMenuInput& in);
  void DrawMenuLayout();
  void DrawLayoutList();
  void DrawLayoutExit();
  void DrawLayoutPlane();
  void DrawLayoutGuide();
  void DrawLayoutUserList();
  void ShowMenuTitle();
  void HideMenuSprites();
  void DrawMenuLines();
  void DrawMenuFooter();
  void BrowsePlanes(const TMenuInput& in);
  void RatePlane(int32_t t);
  void DrawPlaneChart();
  // The catalogue entry of a category and position (kCatalogueEnd past the end).
  int32_t CatalogueEntry(int32_t cat, int32_t idx) const;
  int32_t CatalogueCount(int32_t cat) const;
  void ShowPlaneCounter();
  void ShowRestriction();  // register 3219 by the chosen mission's rank
  void ShowPlaneGrade();   // register 3215 by the shown type's grade
  // The chosen mission's record (mission 0 when ChosenMission is no mission).
  const TMissionData& ChosenMissionData() const;
  // Control alone held on the keyboard (the shift state of the last input read).
  bool ControlAlone() const;
  void LaunchMission();  // Launch 1, LaunchTimer 115, engine sound

  // ---- campaign and the pilot's record (ui/Campaign.cpp) ----
  TPilotRecord Pilots;
  bool PilotsLoaded = false;
  int32_t PilotSlot = -1;   // the chosen pilot
  int32_t PilotNext = 0;    // the page after the pilot choice: mpCampaigns or mpSingleMissions
  int32_t CampaignNo = 0;   // the campaign on its page
  int32_t CampaignPlay = 0; // 1: the battle counts for the campaign; 2: a single mission of the pilot; 0: neither
  std::array<int32_t, kPilotSlots> NewPilotName{0, 1, 2};  // call sign offered for an empty slot
  // The name being typed for an empty slot (NameEntrySlot, -1 while none is),
  // and Return seen by the key handler since the page last looked.
  int32_t NameEntrySlot = -1;
  std::string NameEntry;
  bool ReturnKeyLatched = false;
  void StopNameEntry();
  void DrawLayoutPilotList();
  std::string PilotPath() const { return WriteFolder() + "Pilot.orv"; }
  void LoadPilots();  // on the first visit; a damaged file is reported and set aside
  const TPilot* CurrentPilot() const;
  void PagePilots(const TMenuInput& in);
  void PageCampaigns(const TMenuInput& in);
  void PageCampaignMissions(const TMenuInput& in);
  void PageSingleMissions(const TMenuInput& in);
  // The pilot's balance and whether the mission's best falls, were the battle left now.
  struct TPilotOutlook {
    int32_t Credits = 0;
    bool NewBest = false;
  };
  TPilotOutlook PilotOutlook(const TResultValues& r) const;
  void RecordPilotBattle();  // at the exit of a pilot's battle: tallies, credits, bests; the file written

  // ---- briefing (ui/Briefing.cpp) ----
  TBrief Brief;
  static constexpr const char* kRankLetters[10] = {"E", "D", "C", "C+", "B", "B+", "A", "A+", "S", "--"};
  void LoadBriefing(const std::string& code);
  void Briefing(const TMenuInput& in);  // page 50
  void DrawBriefingHeader();

  // ---- result screen (ui/Results.cpp) ----
  TResultValues ComputeResults() const;

  // ---- built-in mission builders (missions/mission1.cpp, mission2.cpp, TutoMis.cpp, TestMis.cpp) ----
  void TEST0();
  void TEST1();
  void TEST2();
  void TEST3();
  void TEST4();
  void TEST5();
  void TEST6();
  void TEST7();
  void TEST8();
  void TEST9();
  void TEST11();
  void TEST12();
  void TEST13();
  void TEST14();
  void TUTO1();
  void TUTO2();
  void TUTO3();
  void TUTO4();
  void TUTO5();
  void TUTO6();
  void TUTO7();
  void BenchmarkA();  // mission 10
  void BenchmarkB();  // mission 13
  void TestScene();   // mission 998
  void FreeBattle();  // mission 999
  // Name of the type picked on the plane-selection page; "" when PlayerFig is no row.
  std::string ChosenPlaneName() const;

  // ---- mission files (missions/AppendMis.cpp) ----
  std::array<TAppend, kAppendRows> AppendList;  // rows 1..99
  TAppend SelectedAppend;
  void ScanAppendFolder();
  void SelectAppendFile(int32_t row);  // reads the file's header into mission 899
  void LoadAppendMission();            // the builder of mission 899
  // The keyword lists of a mission file; mismatches are reported.
  TActFactor ParseFactor(const std::string& section, const std::string& text);
  TcampFactor ParseWinCond(const std::string& section, const std::string& text);
  TCampEscFactor ParseEscape(const std::string& section, const std::string& text);

  // ---- battle setup and deployment (missions/Deploy.cpp) ----
  void Deploy(int32_t k);
  void NameToHimself(int32_t k);

  // ---- unit-type derived columns and the aircraft catalogue (data/FigDefs.cpp, data/Catalogue.cpp) ----
  // The derived columns of every unit type from its constants and the weapon
  // table (the second half of InitFigTable).
  void DeriveFigColumns();
  // Aircraft types by nation ("JAGBSEZ") and class ("FB"), in order of the
  // code's two-digit number; each list ends with 100.
  static constexpr const char* kCatalogueNations = "JAGBSEZ";
  static constexpr const char* kCatalogueClasses = "FB";
  static constexpr int32_t kCatalogueEnd = 100;
  std::array<std::array<std::array<int32_t, 100>, 2>, 7> PlaneCatalogue{};
  std::array<std::array<int32_t, 2>, 7> PlaneCatalogueCount{};

  // ---- replays (app/Replay.cpp, app/ReplaySession.cpp; the list page in ui/ReplayList.cpp) ----
  // Every battle is recorded; at its exit the game keeps the file (tools that
  // write a replay only when asked turn this off).
  bool SaveReplays = true;
  TReplaySession ReplayState;
  std::vector<TReplayListEntry> ReplayList;  // the list page's files
  std::string ReplayFolder() const;          // "replay/" beside the options file, "" without a folder
  void StartReplay(const TReplay& r);        // played from the next battle set-up on
  bool ReplayPlaying() const;                // chosen or playing
  // Ends a recording still running (as cut); the last recording made, false when none.
  bool TakeRecording(TReplay& out);
  // One frame of RunFrame; shown false: a frame of fast playback, with no pacing, drawing or present.
  void RunOneFrame(bool shown);
  void ReplayFrameStart(bool shown);     // before pacing: a set-up starts a recording or the chosen replay
  void ReplayBeforeHandler();            // before the state handler: the exit ends it
  void ReplayFrameEnd();                 // after the frame: the checksum every 60 frames
  bool ReplayFastForward() const;        // playback with confirm held
  bool ReplayIgnoresKey(int key) const;  // F5 is the recording's during a playback
  void ReplayLogKey(int key);
  void ReplayMismatch(int32_t frame);
  void BeginRecording();
  void FinishRecording();
  void SaveBattleReplay(const TReplay& r);
  void BeginPlayback();
  void SelectReplayMissionFile();
  void FinishPlayback();
  void EndPlayback();  // the player's settings back, the device's input again
  void AbandonReplay();
  void PageReplays(const TMenuInput& in);
  void DrawLayoutReplayList();
  // The rows' names: the aircraft as the aircraft pages name it, a
  // demonstration named by its two sides, whether the battle was an exercise.
  void LabelReplays(std::vector<TReplayListEntry>& list) const;
  void DrawReplayBadge();  // "リプレイ" and the player's keys while one plays
  static TFont ReplayListFont();  // the face of the list's rows, which their columns are fitted to

  // ---- the language of the texts (app/Language.cpp) ----
  // The Language key of the options file ("" follows the environment) and the
  // command line's --lang ("" none); Language is the one shown.
  std::string LanguageOption, PresetLanguage;
  std::string Language = "ja";
  std::string LanguageChosen;  // what ChooseTextLanguage last chose, "" before
  std::vector<std::string> Languages{"ja"};  // the game's own and every compiled catalogue
  // The pictures with words of the shown language, and their entry names.
  std::unique_ptr<TArchive> LanguageArchive;
  std::vector<std::string> LanguageEntries;
  // At start-up, after the options: the language from the command line, the
  // options file or the environment; its texts, pictures and brief file.
  void ChooseTextLanguage();
  // Makes lang the shown language (unknown ones are refused): its texts,
  // its brief file and, once the menu has its pictures, those too.
  void SetLanguage(const std::string& lang);
  // Where the shown language keeps its own files ("lang/en/"), "" for Japanese.
  std::string LanguageFolder() const;
  // ProgramDir + relative, from the language's folder when it has that file.
  std::string LanguageFile(const std::string& relative) const;
  void LoadBriefText();  // the shown language's brief file into BriefText
  // The pictures with words loaded so far, again from the shown language's
  // archive (the shapes keep their surfaces, so every sprite shows the new words).
  void ReloadWordPictures();
  TDDDDSurface LanguagePicSheet;  // the options page's language row and its strip
  void LoadLanguagePicture();
  void DefineLanguagePicture();
  // The font of the menu's text lines (lists, data lines, briefing text).
  static TFont MenuLineFont();
  // Briefing lines of a language written with spaces are wrapped at this
  // drawn width (as wide as the Japanese 61-byte lines); the author's line
  // ends at kBriefAuthorRight.
  static constexpr int32_t kBriefTextWidth = 520;
  static constexpr int32_t kBriefAuthorRight = 624;

  // ---- the folder shared with other games (app/SharedFolder.cpp) ----
  // Held for the whole run, so that a game started later in the same folder
  // learns that this one runs there.
  TFolderPresence FolderPresence;
  // At start-up: tells the player once when another game already runs in the
  // write folder, and removes the temporaries that killed writes left there.
  void JoinWriteFolder();

  // ---- load failures said once (app/Assets.cpp) ----
  // One cause that stops many files (an archive that does not open, a folder
  // of pictures or waves that is missing or no folder) is said once, not once
  // for every file it stops.
  std::set<std::string> LoadFaultsSaid_;
  void ReportLoadFault(const std::string& text);  // each text once in a run
  // Whether the folder of file is there to read from; when it is not, that
  // is said once for the folder (unless quiet) and false returned.
  bool FileFolderUsable(const std::string& file, bool quiet = false);

  // ---- the brief file (app/BriefFile.cpp) ----
  // Reads the brief file into BriefText, from the working folder, else the
  // program's; what is wrong with it is reported. False when there is none
  // to read (the reason went to a message box).
  bool ReadBriefFile();
  // Says what ReadBriefFile found wrong, once the language of the texts is
  // chosen, and the missions whose briefing the brief file lacks.
  void CheckBriefSections();
  std::vector<std::function<std::string()>> BriefNotes_;
  // The Shift-JIS form of BriefText, which the briefing cuts its sections
  // from: converted once for each BriefText, not for every briefing.
  const std::string& BriefBytes();
  std::string BriefBytes_, BriefBytesOf_;

  // ---- menu item table (ui/MenuItems.cpp) ----
  TMenuItems MenuItems{};

  // ---- the player's keys and pad buttons (app/KeyOptions.cpp; the page in ui/KeysPage.cpp) ----
  TControlTable Controls = DefaultControls();
  bool KeysSectionRead = false;              // the options file has a [KEYS] section: it is written back at exit
  void ReadKeyOptions(const TIniFile& ini);  // the defaults when missing or damaged
  void AddKeyOptions(std::vector<TIniValue>& values) const;  // nothing while the defaults stand unasked
  void ApplyControls();                                      // the table to the input device
  TKeysPage KeysPage;
  TDDDDSurface KeysPicSheet;  // the controls row's picture
  void LoadKeysPicture();     // at the first menu set-up
  void DefineKeysPicture();   // its shape, with the other menu pictures
  void PageKeys(const TMenuInput& in);
  void ListenForKey();
  void DrawLayoutKeys();
  void DrawKeysTable();

  // ---- the battle pause (app/Pause.cpp) ----
  // P, Pause or the pad's Start in a battle, or the window losing the
  // keyboard: no battle frame runs until the key is pressed again.
  bool Paused = false;
  bool WindowActive = true;
  TDDDDSurface PausedPicture;  // the battle as the pause found it
  bool CanPause() const;
  void PauseBattle();
  void ResumeBattle();
  void RunPausedFrame();
  void DrawPauseOverlay();
  void FormFocus(bool active) override;

  // ---- hooks filled by the menus, missions and battle ----
  void MenuHandler();          // ui/Menu.cpp
  void PrepareBattle();        // missions/Deploy.cpp
  void DeployAll();            // missions/Deploy.cpp: Deploy 0..255, SeatAircraftOnBases
  int32_t MissionMusicType();  // missions/Deploy.cpp: the mission's MissionType
  bool MissionDisablesEasy();  // missions/Deploy.cpp: Training / ExerciseCamps / type 3
  void BattleFrame();          // battle/BattleFrame.cpp
  void SetUpHud();             // ui/Hud.cpp
  void InitClouds();           // ui/Scene.cpp
  void PlaceSilhouettes();     // ui/Scene.cpp
  void DrawBattleScene();      // ui/SceneDraw.cpp: ground strip, runways, clouds or speed lines
  void DrawTracers();          // ui/SceneDraw.cpp
  void DrawSmoke();            // ui/SceneDraw.cpp
  void ClearEffectTables();    // ui/Scene.cpp: every shot, smoke and effect slot free
  void DrawResultScreen();     // ui/Results.cpp
  // The dark plate behind the result screen's tables, as drawn last (the
  // message lines keep clear of it while the screen shows).
  TRect ResultPlate{};
  void ClearResultCounters();  // ui/Results.cpp
  void DrawStatus();           // ui/Hud.cpp
  void DrawBattleOverlays();   // ui/Hud.cpp: sight and messages
  void DrawMenuState();        // ui/Menu.cpp: chart preview
  void DrawMenuOverlays();     // ui/Menu.cpp: header, lines and footer
  void CreateMenuAssets();     // app/Assets.cpp
  void CreateBattleAssets();   // app/Assets.cpp
  void LoadStartupAssets();    // app/Assets.cpp: textures, sheets, shapes, registers
  // app/Assets.cpp: the first pictures read ahead, once, as soon as their names are known
  void StartPictureReadAhead();
  bool PicturesReadAhead = false;
  void LoadTitlePicture();     // app/Assets.cpp: the title picture as chip 0
  void MenuSetupShapes();      // ui/Menu.cpp: item shapes, cursor, first page number
  void MenuFirstPage();        // ui/Menu.cpp: the main page once without input, Launch := 0

 private:
  void ProcessMessages();
};

}  // namespace orv

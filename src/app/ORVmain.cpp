#include "app/ORVmain.h"

#include <filesystem>

namespace orv {

TForm1::TForm1(TDevices devices) : Dev(devices) {
  D3D.SetTarget(&BackBuffer);
  ResetBattleTables();
}

TForm1::~TForm1() {
  // The display goes back to a window when the game object goes away.
  if (Dev.Display && DisplayMode != 0) Dev.Display->SetMode(TScreenMode::Window);
  // A replay left unfinished (the window closed) leaves no copy of its mission file.
  if (!ReplayState.TempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(ReplayState.TempDir, ec);
  }
}

void TForm1::Randomize() {
  if (SeedFixed) {
    RandSeed = FixedSeed;
    return;
  }
  auto t = Dev.System->TimeOfDayUtc();
  RandSeed = SeedFromTime(t.Hour, t.Minute, t.Second, t.Milli);
}

void TForm1::DriftStreaks(int speed, const std::array<int32_t, 101>& depths) {
  for (int i = 0; i < 30; ++i) {
    TDDDDSprReg& r = Sprite.Reg(3100 + i);
    int d = depths[size_t(i)];
    if (d == 0) d = 1;  // a depth of 0 would divide by zero; streaks always get 1..4
    r.X += (-speed) / (20 * d);
    r.SetDisplaySize(speed / (50 * d), r.Stretched ? r.DispHeight : 1);
    if (r.DispHeight <= 0) r.DispHeight = 1;
    if (Random(10) == 9) {
      if (speed > 0 && r.X < 0) {
        r.X = 640;
        r.Y = Random(400);
      } else if (speed < 0 && r.X > 640) {
        r.X = 0;
        r.Y = Random(400);
      }
    }
  }
}

void TForm1::SetAdditiveBlend() {
  D3D.SetColorOp(TStageOp::Modulate);
  D3D.SetAlphaOp(TStageOp::Modulate);
  D3D.SetAlphaBlendEnable(true);
  D3D.SetSrcBlend(TBlend::One);
  D3D.SetDestBlend(TBlend::One);
}

void TForm1::PresentBackBuffer() {
  Dev.Display->Present(BackBuffer);
  // Same size every frame, so the copy reuses its storage.
  LastPresented = BackBuffer;
}

void TForm1::PresentBlankFrame() {
  BackBuffer.Fill(0);
  PresentBackBuffer();
  BackBuffer.Fill(0);
}

void TForm1::ProcessMessages() { Dev.Display->ProcessMessages(*this); }

void TForm1::RunFrame() {
  // A battle that begins while the window is away waits for the player.
  if (!WindowActive) PauseBattle();
  // A paused battle runs no frame at all; leaving it (F5) ends the pause.
  if (Paused) {
    if (GameState == gsBattle) {
      RunPausedFrame();
      return;
    }
    ResumeBattle();
  }
  // A replay with confirm held runs three more frames before the shown one;
  // the drawing code still draws its random numbers, so nothing else changes.
  for (int extra = 0; extra < 3 && ReplayFastForward(); ++extra) {
    const bool draw = DrawPixels;
    DrawPixels = false;
    RunOneFrame(false);
    DrawPixels = draw;
  }
  RunOneFrame(true);
}

void TForm1::RunOneFrame(bool shown) {
  // The 3-D target is the back buffer itself, so one clear serves both.
  if (DrawPixels) BackBuffer.Fill(0);
  D3D.SetTarget(DrawPixels ? &BackBuffer : nullptr);
  ReplayFrameStart(shown);
  if (shown) PaceFrame();
  ReplayBeforeHandler();

  switch (GameState) {
    case gsTitle: TitleHandler(); break;
    case gsMenuSetup: MenuSetup(); break;
    case gsMenu: MenuHandler(); break;
    case gsBattleSetup: BattleSetupState(); break;
    case gsBattle: BattleFrame(); break;
    case gsBattleExit: BattleExitState(); break;
    default: break;
  }

  if (DrawPixels && !BG.Empty()) BG.Draw(BackBuffer);

  switch (GameState) {
    case gsMenu: DrawMenuState(); break;
    case gsBattle:
      DrawBattleScene();
      PlaceSilhouettes();
      DrawTracers();
      break;
    case gsTransition: RunTransition(MusicAtStart); break;
    default: break;
  }

  if (DrawPixels) DrawSprites();
  DrawSmoke();
  if (BattleOver == 1) DrawResultScreen();
  // The text overlays draw no random numbers, so leaving them out keeps the
  // generator's sequence.
  if (DrawPixels) {
    DrawStatus();
    switch (GameState) {
      case gsTitle: DrawTitleText(kVersionText); break;
      case gsMenu: DrawMenuOverlays(); break;
      case gsBattle: DrawBattleOverlays(); break;
      default: break;
    }
  }

  if (shown) {
    PresentedThisFrame = FrameSkip != 0 && FrameCount % FrameSkip == 0;
    if (PresentedThisFrame && DrawPixels) PresentBackBuffer();
  }
  ReplayFrameEnd();
}

void TForm1::StartTransition(const std::string& musicName, int32_t nextState, uint8_t musicAtStart) {
  for (int i = 0; i < 240; ++i) {
    TDDDDSprReg& r = Sprite.Reg(3300 + i);
    r.Shape = 2200;
    r.Frame = 0;
    r.X = 0;
    r.Y = 2 * i;
    r.SetDisplaySize(640, 2);
    r.Z = 16;
    r.Visible = true;
  }
  NextState = nextState;
  TransitionTick = 0;
  MusicAtStart = musicAtStart;
  CurrentBgm = musicName;
}

void TForm1::RunTransition(uint8_t musicAtStart) {
  if (TransitionTick == 0 && musicAtStart == 1) PlayCurrentBgm();
  if (NextState == gsBattle) DrawBattleScene();
  for (int i = 0; i < 240; ++i) {
    TDDDDSprReg& r = Sprite.Reg(3300 + i);
    if (Random(5) > 1) r.DispWidth -= 12;
  }
  ++TransitionTick;
  if (TransitionTick >= 90) {
    for (int i = 0; i < 240; ++i) Sprite.Reg(3300 + i).Visible = false;
    GameState = NextState;
    if (musicAtStart == 0) PlayCurrentBgm();
  }
}

void TForm1::TitleHandler() {
  BG.SetCell(0, 0, 0);
  ++TitleTick;
  DriftStreaks(500, CloudDepth);
  Dev.Input->Poll();
  if (Dev.Input->State().Buttons[0]) {
    GameState = gsMenuSetup;
    TitleTick = 0;
  }
}

void TForm1::MenuSetup() {
  if (MenuAssetsLoaded == 0) {
    StartTransition("bgm2", gsMenu, 1);
    TitlePic.Free();
    CreateMenuAssets();
    PresentBlankFrame();
  }
  BG.Create(5, 4, 128, 120);
  BG.DefineChip(0, &MenuTile, 0, 0, false);
  MenuSetupShapes();
  DriftStreaks(0, CloudDepth);
  Dev.System->Sleep(320);
  MenuFirstPage();
  GameState = gsTransition;
}

void TForm1::BattleSetupState() {
  // The mission's reports are shown when the set-up is done, identical ones once.
  TReportStep reports(*this);
  // Every actor record starts as in a fresh game: what a slot kept from an
  // earlier battle (facings, gun targets, skills ...) must not reach this one,
  // or a battle would depend on the battles flown before it.
  for (TAct& a : Act) a = TAct{};
  ResetBattleTables();
  Outcome = 0;
  // The message line starts empty in every battle.
  for (TMessage& m : Combat.Messages) m = TMessage{};
  ClearMessageLog();
  if (MenuAssetsLoaded == 0) CreateBattleAssets();
  for (int r : {1400, 1401, 1402, 1403, 1445}) Sprite.Reg(r).Visible = true;
  PrepareBattle();

  const char* piece;
  switch (MissionMusicType()) {
    case 1: piece = "bgm3"; break;
    case 2:
    case 3: piece = "bgm4"; break;
    default: piece = Random(2) == 0 ? "bgm1" : "bgm3"; break;
  }
  StartTransition(piece, gsBattle, 0);

  Combat.Easy = uint8_t(EasyMode);
  if (MissionDisablesEasy()) Combat.Easy = 1;
  for (int c : {1, 2}) {
    Camp[size_t(c)].NextWave = 1;
    Camp[size_t(c)].UnitsTotal = 0;
  }
  DeployAll();
  SetUpHud();
  FrameCount = 0;
  for (int col = 0; col < 40; ++col) BG.SetCell(col, 0, 1);

  GameState = gsBattle;
  BattleFrame();
  if (ABLEND == 0) InitClouds();
  PlaceSilhouettes();
  GameState = gsTransition;
}

void TForm1::BattleExitState() {
  RecordPilotBattle();
  ClearResultCounters();
  FrameCount = 0;
  BattleOver = 0;
  ResultTick = 0;
  MenuAssetsLoaded = 1;
  LiveShots = 0;
  LiveEffects = 0;

  GameState = gsMenuSetup;
  StartTransition("bgm2", gsMenu, 1);

  for (int i = 0; i < kSpriteRegisters; ++i) {
    TDDDDSprReg& r = Sprite.Reg(i);
    if (!(r.IShape() == 2200 && Sprite.DisplayWidth(i) >= 640)) r.Visible = false;
  }
  for (int i = 3100; i <= 3129; ++i) Sprite.Reg(i).Visible = true;
  DriftStreaks(0, CloudDepth);
  ResetBattleTables();
  ClearEffectTables();
  for (int i = 0; i < 256; ++i) Sprite.Reg(i).Frame = 0;

  for (int i = 0; i <= 6; ++i) Combat.Messages[size_t(i)].Text.clear();
  Combat.EventState = 0;
  Combat.FriendlyDamage = 0;
  Combat.SurfaceDamage = 0;
  Combat.LandSectorCount = 0;
  Combat.DestinationPassed = false;
  Combat.LastLost.Mode = 0;
  Combat.LastLost.Camp = 0;
  DeployQueue.Clear();  // nothing queued in an abandoned battle reaches the next one
}

}  // namespace orv

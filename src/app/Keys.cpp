
#include "app/ORVmain.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {
// snap0.bmp .. snap9999.bmp
constexpr int kSnapshotNames = 10000;
}  // namespace

void TForm1::FormKeyDown(int key, bool /*ctrl*/) {
  switch (key) {
    case VK_F1:
      if (GameState == gsBattle) TagsOn = !TagsOn;
      break;
    case VK_F2: DebugOverlay = !DebugOverlay; break;
    case VK_F4: SetDisplayMode((DisplayMode + 1) % 3); break;
    case kKeyToggleFullScreen: SetDisplayMode(DisplayMode == 0 ? 1 : 0); break;
    case VK_F3: SaveSnapshot(); break;
    // The pause key goes on from the pause it made, and from one the window made.
    case VK_P:
    case VK_PAUSE:
      if (Paused)
        ResumeBattle();
      else
        PauseBattle();
      break;
    case VK_RETURN:
      if (GameState == gsMenu && Menu.Page == mpPilots) ReturnKeyLatched = true;  // its name entry
      break;
    case VK_F5:
      // During a replay only the recording's own F5 leaves the battle.
      if (GameState == gsBattle && !ReplayIgnoresKey(key)) {
        GameState = gsBattleExit;
        ReplayLogKey(key);
      }
      break;
    default: break;
  }
}

void TForm1::FormClose() {
  // Only the window's place is kept: closing the window is no exit page, and
  // the options chosen since the start stay unwritten as they always have.
  if (!Terminated) WriteWindowPlacement();
  Terminated = true;
}

void TForm1::SetDisplayMode(int mode) {
  DisplayMode = mode;
  std::string e;
  switch (mode) {
    case 0:
      e = Dev.Display->SetMode(TScreenMode::Window);
      Dev.System->ShowCursor(true);
      break;
    case 1:
      e = Dev.Display->SetMode(TScreenMode::FullScreen);
      Dev.System->ShowCursor(false);
      break;
    case 2:
      if (Dev.Display->HasMode(640, 480, 16, 6000)) e = Dev.Display->SetMode(TScreenMode::FullScreen60);
      break;
    default: break;
  }
  if (!e.empty()) Dev.System->Report(e);
}

std::string TForm1::SaveSnapshot() {
  const std::string base = WriteFolder();
  std::string folder = ResolvePath(base, "snapshot");
  // The player's data folder gets its snapshot folder on the first F3; a
  // portable folder has had one since it was made.
  if (base != ProgramDir && !DirectoryExists(folder)) {
    std::string e = MakeWriteFolder();
    if (e.empty()) e = MakeFolders(folder);
    if (!e.empty()) {
      Dev.System->Report(TrF("スナップショットを保存できません: %s", e));
      return {};
    }
  }
  if (!DirectoryExists(folder)) {
    Dev.System->Report(TrF("スナップショットを保存できません: フォルダ %s がありません", folder));
    return {};
  }
  // What the player sees; before the first present that is the back buffer.
  const TDDDDSurface& shown = LastPresented.Empty() ? BackBuffer : LastPresented;
  std::vector<uint8_t> bmp;
  std::string e = shown.EncodeBMP24(bmp);
  std::string path;
  // The first free number: written whole under a temporary name and put in
  // place without replacing anything, so a full disk leaves no half picture
  // and a snapshot of another game in the same folder is never overwritten.
  if (e.empty())
    e = WriteNewFile([&](int n) { return ResolvePath(folder, "snap" + std::to_string(n) + ".bmp"); }, kSnapshotNames,
                     std::string(bmp.begin(), bmp.end()), path);
  if (!e.empty()) {
    Dev.System->Report(TrF("スナップショットを保存できません: %s", e));
    return {};
  }
  return path;
}

}  // namespace orv

#include "app/ORVmain.h"
#include "platform/Files.h"

namespace orv {

void TForm1::FormKeyDown(int key, bool /*ctrl*/) {
  switch (key) {
    case VK_F1:
      if (GameState == gsBattle) TagsOn = !TagsOn;
      break;
    case VK_F2: DebugOverlay = !DebugOverlay; break;
    case VK_F4: SetDisplayMode((DisplayMode + 1) % 3); break;
    case kKeyToggleFullScreen: SetDisplayMode(DisplayMode == 0 ? 1 : 0); break;
    case VK_F3: SaveSnapshot(); break;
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

void TForm1::FormClose() { Terminated = true; }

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
  std::string folder = ResolvePath(ProgramDir, "snapshot");
  std::string path;
  for (int n = 0;; ++n) {
    path = ResolvePath(ProgramDir, "snapshot\\snap" + std::to_string(n) + ".bmp");
    if (!FileExists(path) || n >= 9999) break;
  }
  if (!DirectoryExists(folder)) {
    Dev.System->Report("スナップショットを保存できません: フォルダ " + folder + " がありません");
    return {};
  }
  // What the player sees; before the first present that is the back buffer.
  const TDDDDSurface& shown = LastPresented.Empty() ? BackBuffer : LastPresented;
  std::string e = shown.SaveBMP24(path);
  if (!e.empty()) {
    Dev.System->Report(e);
    return {};
  }
  return path;
}

}  // namespace orv

// A game in the menu state on the headless backend, driven frame by frame
// with held inputs, as the player's keyboard would drive it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv::test {

// Buttons of the menu's input.
enum TMenuButton { kConfirm = 0, kCancel = 1, kCategory = 2, kPlacement = 3, kSkill = 4 };

// Sound numbers of the menu.
constexpr int kCursorSound = 30, kSelectSound = 31, kCancelSound = 32, kEngineSound = 35;

inline TInputState Held(int x, int y, std::initializer_list<int> buttons = {}, bool ctrl = false) {
  TInputState s;
  s.X = x;
  s.Y = y;
  for (int b : buttons) s.Buttons[b] = true;
  s.Ctrl = ctrl;
  return s;
}
inline TInputState Button(int b, bool ctrl = false) { return Held(0, 0, {b}, ctrl); }
inline const TInputState kUp = Held(0, -1), kDown = Held(0, 1), kLeft = Held(-1, 0), kRight = Held(1, 0);

// Edges handed to a page handler called directly.
inline TMenuInput Edges(int x, int y, std::initializer_list<int> buttons = {}) {
  TMenuInput in;
  in.X = x;
  in.Y = y;
  for (int b : buttons) in.B[size_t(b)] = 1;
  return in;
}

struct TMenuGame {
  explicit TMenuGame(const std::string& dir = "/nonexistent/") : g(dir) {
    // The menu's waves, each ending at once so that a channel is always free.
    for (int s : {kCursorSound, kSelectSound, kCancelSound, kEngineSound}) H.SetWaveLengthMs(s, 0);
    F.MenuSetupShapes();
    F.MenuFirstPage();
    F.GameState = gsMenu;
    H.TakeSounds();
    H.TakeMusic();
  }
  TTestGame g;
  TForm1& F = g.F;
  THeadless& H = g.H;

  void Frame(const TInputState& s = {}) {
    H.SetHeld(s);
    F.MenuFrame();
  }
  // Released frames until the menu reads its input again (a redraw's pause included).
  void Settle() {
    for (int i = 0; i <= TForm1::kMenuPauseFrames; ++i) Frame();
  }
  // One press: a frame with s held, then released.
  void Press(const TInputState& s, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Frame(s);
      Settle();
    }
  }
  // Builds a page as a page switch does, draws it and forgets the sounds.
  void Open(int32_t page) {
    F.SwitchPage(page);
    Settle();
    H.TakeSounds();
    H.TakeMusic();
  }
  // Moves the cursor to row (from wherever it is).
  void Row(int32_t row) {
    for (int i = 0; i < 20 && F.Menu.Cursor < row; ++i) Press(kDown);
    for (int i = 0; i < 20 && F.Menu.Cursor > row; ++i) Press(kUp);
    H.TakeSounds();
  }
  // Makes the input device report s (for handlers called directly).
  void Report(const TInputState& s) {
    H.SetHeld(s);
    F.Dev.Input->Poll();
  }
  std::vector<int> Sounds() {
    std::vector<int> slots;
    for (const TSoundCall& c : H.TakeSounds()) slots.push_back(c.Slot);
    return slots;
  }
};

struct MenuTest : ::testing::Test {
  TMenuGame m;
  TForm1& F = m.F;
  THeadless& H = m.H;
};

// A menu whose program folder is a fresh temporary folder, removed afterwards.
struct MenuDirTest : ::testing::Test {
  std::string Dir = MakeTempDir();
  TMenuGame m{Dir};
  TForm1& F = m.F;
  THeadless& H = m.H;
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

}  // namespace orv::test

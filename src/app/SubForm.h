// The screen-mode dialog shown once at start-up.
#pragma once
#include <string>

#include "platform/Devices.h"
#include "platform/Language.h"
#include "platform/Surface.h"

namespace orv {

class TForm2 : public IModalForm {
 public:
  // Modal results of the two buttons.
  static constexpr int kFullScreen = 6;
  static constexpr int kWindow = 7;

  // artwork may be empty: a drawn picture stands in.
  TForm2(bool noFrameSkip, const TDDDDSurface* artwork);

  bool CheckBox1 = false;
  bool Label1Visible = false;
  std::string Label1Text;
  std::string Button1Text = Tr("フルスクリーン");
  std::string Button2Text = Tr("ウィンドウ");
  bool Button1Enabled = true;
  std::string Title = Tr("画面モード選択");

  // The button Return presses at first: the window when the game last ended in one.
  void FocusWindowButton() { Focus_ = 1; }

  void FormActivate(int desktopBpp);
  void CheckBox1Click();

  int ClientWidth() const override { return 238; }
  int ClientHeight() const override { return 250; }
  std::string Caption() const override { return Title; }
  void Activate(int desktopBpp) override { FormActivate(desktopBpp); }
  void Paint(TDDDDSurface& surface) override;
  int MouseDown(int x, int y) override;
  int KeyDown(int key) override;

 private:
  bool InitialNoFrameSkip_;
  const TDDDDSurface* Artwork_;
  int Focus_ = 0;  // 0 Button1, 1 Button2
};

}  // namespace orv

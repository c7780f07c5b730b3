// Text and line drawing on a surface, in the manner of a GUI canvas.
#pragma once
#include <string>

#include "platform/PixelPath.h"
#include "platform/Surface.h"

namespace orv {

// Windows face names the game asks for are mapped to installed fonts
// (IPA Gothic / Mincho, a brush face for the calligraphic ones) by fontconfig.
struct TFont {
  std::string Name = "ＭＳ Ｐゴシック";
  int Size = 9;  // points at 96 dpi: pixel height = Size * 96 / 72
  bool Bold = false;
  bool Italic = false;
  TColor Color = 0;  // $00BBGGRR
  // Bold and italic from the family's own bold and italic faces where it has
  // them (Latin faces), instead of thickening and slanting the regular one.
  bool RealStyles = false;
};

// The face of a Japanese face name in the current text language: the font
// itself for Japanese; for a language written in Latin letters a titling face
// (bold italic serif) in place of the calligraphic brush faces and a clear
// sans for the rest, with their own bold and italic.
TFont LanguageFont(TFont font);
constexpr const char* kLatinTitleFace = "C059";
constexpr const char* kLatinTextFace = "Nimbus Sans";
constexpr const char* kLatinColumnFace = "Nimbus Mono PS";

enum class TPenStyle { Solid, Dot };
enum class TBrushStyle { Solid, Clear };

class TCanvas {
 public:
  explicit TCanvas(TDDDDSurface& target) : Target_(&target) {}
  TFont Font;
  TColor PenColor = 0;
  TPenStyle PenStyle = TPenStyle::Solid;
  TColor BrushColor = 0xFFFFFF;
  TBrushStyle BrushStyle = TBrushStyle::Solid;

  // Draws UTF-8 text with its top-left at (x, y) in Font; with a solid brush
  // the text's cell is filled with BrushColor first.
  void TextOut(int x, int y, const std::string& utf8);
  int TextWidth(const std::string& utf8);
  int TextHeight(const std::string& utf8);
  // A move starts the dot pattern afresh, so a dotted figure looks the same
  // whatever was drawn before it.
  void MoveTo(int x, int y) {
    PenX_ = x;
    PenY_ = y;
    DotPhase_ = 0;
  }
  // Line from the pen position to (x, y), end point excluded; the pen moves there;
  // a dotted pen carries its pattern on into the next LineTo.
  void LineTo(int x, int y);
  // Outline in the pen, inside filled with the brush unless clear; right and bottom excluded.
  void Rectangle(int left, int top, int right, int bottom);
  TDDDDSurface& Target() { return *Target_; }
  // The instruction set of the text loop (the same pixels on every path).
  void SetPixelPath(TPixelPath p) { Path_ = SupportedPixelPath(p); }
  TPixelPath PixelPath() const { return Path_; }

 private:
  TDDDDSurface* Target_;
  TPixelPath Path_ = BestPixelPath();
  int PenX_ = 0, PenY_ = 0;
  int DotPhase_ = 0;
};

// Path of the installed font file that stands in for a face name ("" if none).
std::string ResolveFontFile(const std::string& faceName, bool bold, bool italic);

}  // namespace orv

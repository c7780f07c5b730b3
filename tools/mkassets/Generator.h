// The asset generator's parts: each writes a group of the game's files.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Paint.h"
#include "app/ORVmain.h"

namespace orv::gen {

// Where the generated files go. Archive entries are collected and written as
// orv.qda at the end; other files are written at once.
class TOutput {
 public:
  explicit TOutput(std::string dir) : Dir_(std::move(dir)) {}
  const std::string& Dir() const { return Dir_; }
  void ArchiveBmp(const std::string& name, const TDDDDSurface& s);
  // rel uses '/' separators: "bmp/Sk_Sea.bmp".
  void FileBmp(const std::string& rel, const TDDDDSurface& s);
  void File(const std::string& rel, const std::vector<uint8_t>& bytes);
  void File(const std::string& rel, const std::string& bytes);
  void Fail(const std::string& message) { Errors.push_back(message); }
  std::string WriteArchive();
  std::vector<std::string> Errors;

 private:
  std::string Dir_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Entries_;
};

// Pictures that the screen guides and the title reuse.
TDDDDSurface HudPanelPicture();
TDDDDSurface GaugePicture();
TDDDDSurface NumberPicture();
TDDDDSurface StatusPicture();
TDDDDSurface SmallShapesPicture();
TDDDDSurface SkinPicture(int index);
TDDDDSurface SkyPicture(int index);
// Frame f (0..15) of aircraft row r, 32 x 32, black clear.
TDDDDSurface PlaneFrame(int row, int frame);
// An aircraft of row r drawn into paint from a free angle; returns false for no such row.
bool DrawPlaneView(int row, TPaint& paint, float yaw, float roll, float pitch, float cx, float cy, float length);
// The intact picture of a surface unit, facing right, at its display size.
TDDDDSurface SurfaceUnitPicture(const std::string& name, int w, int h);
// Text pictures of the menus.
void MenuTextFace(TDDDDSurface& s, int x, int y, const std::string& text, int size);
// A list entry's picture (MenuArt.cpp): chrome letters over a gold rule, worked for the list's reduction.
TDDDDSurface MenuItemPicture(int width, const std::string& text);

// Bytes of the 24-bit bitmap file of s.
std::vector<uint8_t> BmpBytes(const TDDDDSurface& s, const std::string& scratch);

// The game's own tables (unit types, menu items) drive the pictures.
void MakeAircraftArt(const TForm1& f, TOutput& out);    // plane.bmp, plane2.bmp, bomber.bmp, planelogo.bmp
void MakeGroundUnitArt(const TForm1& f, TOutput& out);  // GR_2pat.bmp, GR_3pat.bmp, GR_8pat.bmp
void MakePortraitArt(TOutput& out);                     // planelogo.bmp: the aircraft pages' portraits
void MakeTerrainArt(TOutput& out);                      // skins, runway, skies, clouds, smoke, silhouettes, explosions
void MakeHudArt(TOutput& out);                          // HUD panel, gauge, digits, status frame, small shapes
void MakeMenuArt(const TForm1& f, TOutput& out);        // menu pictures, tile, chart, title, dialog, guides
void MakeKeysArt(TOutput& out);                         // the controls row's picture
void MakeSounds(TOutput& out);
void MakeMusic(TOutput& out);
void MakeTexts(const TForm1& f, TOutput& out);  // brief.orv and the sample mission files
// The pictures with words, in the current text language (a translation's
// lang/LANG/orv.qda and lang/LANG/bmp/): menu entries and strips, the chart
// labels, the title, the dialog's picture, the screen guide, the HUD's
// labels and banners, the controls entry.
void MakeWordArt(const TForm1& f, TOutput& out);

}  // namespace orv::gen

// The three surface-unit sheets, laid out exactly as the game cuts them: the
// unit-type rows 200..248 in order, each row of a picture kind a strip of
// frames PicWidth x Height, stacked in the sheet of that kind.
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "Ground.h"
#include "data/Functions.h"

namespace orv::gen {

namespace {

constexpr int kSS = 4;

// Jagged line across the picture at about height y (picture pixels).
std::vector<TPt> JaggedTop(float w, float y, float amp, uint32_t seed) {
  std::vector<TPt> pts{{-1, -1}, {w + 1, -1}};
  const int n = std::max(4, int(w / 3));
  for (int i = n; i >= 0; --i) {
    float x = w * float(i) / float(n);
    pts.push_back({x, y + (Hash01(i, 1, seed) - 0.5f) * 2 * amp});
  }
  return pts;
}

void Hole(TPaint& p, float cx, float cy, float r, uint32_t seed) {
  std::vector<TPt> pts;
  for (int i = 0; i < 9; ++i) {
    float a = 6.2831853f * float(i) / 9.0f, rr = r * (0.6f + 0.6f * Hash01(i, 7, seed));
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  p.ErasePoly(pts);
}

struct TFrameSpec {
  std::string Name;
  float W, H;  // display size
  int PicWidth;
  uint32_t Seed;
};

TDraw MakeDraw(TPaint& pt, const TFrameSpec& f) {
  TDraw d(pt, float(f.PicWidth) / f.W, 1);
  d.Width = f.W;
  d.Seed = f.Seed;
  return d;
}

TDDDDSurface Finish(TPaint& pt) {
  TDDDDSurface s = pt.Resolve(0.45f);
  DarkenRim(s, {0, 0, s.Width(), s.Height()}, 0.75f);
  return s;
}

TDDDDSurface Intact(const TFrameSpec& f, bool mirror) {
  TPaint pt(f.PicWidth, int(f.H), kSS);
  TDraw d = MakeDraw(pt, f);
  d.Mirror = mirror;
  DrawSurfaceUnit(d, f.Name, f.W, f.H);
  return Finish(pt);
}

TDDDDSurface Gun(const TFrameSpec& f, float angle, bool burnt) {
  TPaint pt(f.PicWidth, int(f.H), kSS);
  TDraw d = MakeDraw(pt, f);
  d.Burnt = burnt;
  DrawAAGun(d, f.W, f.H, angle);
  if (burnt) {
    Hole(pt, float(f.PicWidth) * 0.62f, f.H * 0.35f, f.H * 0.16f, f.Seed);
    Hole(pt, float(f.PicWidth) * 0.3f, f.H * 0.12f, f.H * 0.14f, f.Seed + 3);
  }
  return Finish(pt);
}

// A burnt-out airfield: scorched ground, craters and the ribs of a hangar.
TDDDDSurface AirfieldWreck(const TFrameSpec& f) {
  TPaint pt(f.PicWidth, int(f.H), kSS);
  TDraw d = MakeDraw(pt, f);
  const float w = f.W, h = f.H;
  for (int i = 0; i < 9; ++i) {
    float cx = w * (0.06f + 0.11f * float(i)) + Hash01(i, 2, f.Seed) * 8, rx = 8 + Hash01(i, 3, f.Seed) * 10;
    d.Ellipse(cx, h - 2.5f, rx, 2.5f, Hex(0x2C2620));
    d.Ellipse(cx, h - 3.0f, rx * 0.5f, 1.3f, Hex(0x141210));
  }
  for (int i = 0; i < 5; ++i) {
    float x = w * 0.62f + float(i) * 6;
    d.Line(x, h - 1, x + 3, h - 9 - float(i % 2) * 3, 1.0f, Hex(0x3A3430));
  }
  d.Line(w * 0.6f, h - 8, w * 0.86f, h - 10, 0.8f, Hex(0x3A3430));
  for (int i = 0; i < 14; ++i)
    d.Rect(w * Hash01(i, 5, f.Seed), h - 2 - Hash01(i, 6, f.Seed) * 3, w * Hash01(i, 5, f.Seed) + 2, h - 1,
           i % 4 == 0 ? Hex(0xD06A28) : Hex(0x3C342C));
  return Finish(pt);
}

TDDDDSurface Wreck(const TFrameSpec& f, bool vehicle) {
  if (SameTextIgnoreCase(f.Name, "AirPort")) return AirfieldWreck(f);
  TPaint pt(f.PicWidth, int(f.H), kSS);
  TDraw d = MakeDraw(pt, f);
  d.Burnt = true;
  const float pw = float(f.PicWidth), h = f.H;
  if (IsVessel(f.Name)) {
    // Down by the bow and settling, the superstructure shot away.
    d.Tilt = 0.07f;
    d.PivotX = f.W * 0.3f;
    d.PivotY = h;
    d.DropY = h * 0.12f;
    DrawSurfaceUnit(d, f.Name, f.W, h);
    pt.ErasePoly(JaggedTop(pw, h * 0.45f, h * 0.1f, f.Seed));
    for (int i = 0; i < 3; ++i) Hole(pt, pw * (0.3f + 0.2f * float(i)), h * 0.6f, h * 0.08f, f.Seed + uint32_t(i));
  } else if (f.Name.rfind("tree", 0) == 0) {
    // A charred trunk with a few bare branches.
    d.Rect(f.W * 0.46f, h * 0.35f, f.W * 0.55f, h, Hex(0x3A2E24));
    d.Line(f.W * 0.5f, h * 0.5f, f.W * 0.3f, h * 0.3f, 1.0f, Hex(0x3A2E24));
    d.Line(f.W * 0.52f, h * 0.45f, f.W * 0.72f, h * 0.28f, 1.0f, Hex(0x3A2E24));
    d.Ellipse(f.W * 0.5f, h - 1.5f, f.W * 0.3f, 1.5f, Hex(0x2A2420));
  } else if (vehicle) {
    d.Tilt = -0.05f;
    d.PivotX = f.W * 0.5f;
    d.PivotY = h;
    DrawSurfaceUnit(d, f.Name, f.W, h);
    Hole(pt, pw * 0.45f, h * 0.55f, h * 0.09f, f.Seed);
    Hole(pt, pw * 0.7f, h * 0.62f, h * 0.06f, f.Seed + 9);
  } else {
    // Collapsed: the upper part gone, rubble at the foot.
    DrawSurfaceUnit(d, f.Name, f.W, h);
    float top = h;
    for (int y = 0; y < int(h) && top == h; ++y)
      for (int x = 0; x < int(pw); ++x)
        if (pt.Coverage(x, y) > 0.4f) {
          top = float(y);
          break;
        }
    pt.ErasePoly(JaggedTop(pw, top + (h - top) * 0.5f, (h - top) * 0.12f, f.Seed));
    for (int i = 0; i < 6; ++i)
      d.Ellipse(f.W * (0.15f + 0.14f * float(i)), h - 1.5f, f.W * 0.1f, 2.5f + Hash01(i, 4, f.Seed) * 2, Hex(0x4A423A));
  }
  return Finish(pt);
}

}  // namespace

TDDDDSurface SurfaceUnitPicture(const std::string& name, int w, int h) {
  TFrameSpec fs{name, float(w), float(h), w, 1};
  return Intact(fs, false);
}

void MakeGroundUnitArt(const TForm1& f, TOutput& out) {
  // The airfield's intact frame starts at x 192 (its frames are 192 wide), so
  // the two-frame sheet is twice that wide; the loader takes the file's size.
  TDDDDSurface two(384, 1200), three(640, 960), eight(320, 128);
  struct TJob {
    int Kind, Y;
    TFrameSpec Frame;
  };
  std::vector<TJob> jobs;
  int y1 = 0, y2 = 0, y7 = 0;
  for (int row = 200; row <= 248; ++row) {
    const TFig& t = f.Fig[size_t(row)];
    if (t.GraphicKind != 1 && t.GraphicKind != 2 && t.GraphicKind != 7) continue;
    if (t.PicWidth <= 0 || t.Height <= 0) continue;
    int& y = t.GraphicKind == 1 ? y1 : t.GraphicKind == 2 ? y2 : y7;
    TFrameSpec fs{t.Name, float(t.Width > 0 ? t.Width : t.PicWidth), float(t.Height), t.PicWidth,
                    uint32_t(row) * 7919u};
    jobs.push_back({t.GraphicKind, y, fs});
    y += t.Height;
  }
  if (y1 > two.Height() || y2 > three.Height() || y7 > eight.Height())
    out.Fail("the surface units do not fit their sheets");

  std::vector<std::vector<TDDDDSurface>> frames(jobs.size());
  ParallelFor(int(jobs.size()), [&](int j) {
    const TJob& job = jobs[size_t(j)];
    std::vector<TDDDDSurface>& fr = frames[size_t(j)];
    switch (job.Kind) {
      case 1:
        fr.push_back(Wreck(job.Frame, false));
        fr.push_back(Intact(job.Frame, false));
        break;
      case 2:
        fr.push_back(Wreck(job.Frame, !IsVessel(job.Frame.Name)));
        fr.push_back(Intact(job.Frame, false));
        fr.push_back(Intact(job.Frame, true));
        break;
      default:
        fr.push_back(Gun(job.Frame, 40, true));
        // Frames 1..7: the barrel from low on the left, through upright, to low on the right.
        for (int i = 1; i <= 7; ++i) fr.push_back(Gun(job.Frame, float(i - 4) * 26.0f, false));
        break;
    }
  });
  for (size_t j = 0; j < jobs.size(); ++j) {
    TDDDDSurface& sheet = jobs[j].Kind == 1 ? two : jobs[j].Kind == 2 ? three : eight;
    for (size_t i = 0; i < frames[j].size(); ++i) Paste(sheet, frames[j][i], int(i) * jobs[j].Frame.PicWidth, jobs[j].Y);
  }
  out.ArchiveBmp("GR_2pat.bmp", two);
  out.ArchiveBmp("GR_3pat.bmp", three);
  out.ArchiveBmp("GR_8pat.bmp", eight);
}

}  // namespace orv::gen

// The battlefield's backdrops: terrain skins, the runway, four skies, clouds,
// smoke, distant silhouettes and explosions.
#include <algorithm>
#include <array>
#include <cmath>

#include "Generator.h"

namespace orv::gen {

namespace {

// ---- terrain skins -------------------------------------------------------------
// Every skin is a row of twelve sectors of one terrain class each. The colour of
// a texel depends only on its class and position, and the patterns repeat
// every 256 texels, so any two skins join without a seam where their edge
// sectors are of the same class, mirrored or not.

constexpr int kSkinW = 256, kSkinH = 128;
constexpr float kSector = kSkinW / 12.0f;

const char* const kPatterns[12] = {"000000000000", "333333333333", "023333333320", "000111111123",
                                   "444444444444", "555555555555", "000023333333", "324444444423",
                                   "325555555523", "333324444444", "333325555555", "000023320000"};

TRGB Haze(TRGB c, float v) { return Mix(Hex(0x9AAAB8), c, 0.55f + 0.45f * v); }

TRGB ClassColour(int cls, float x, float v) {
  // x in texels (period 256), v from 0 (far) to 1 (near).
  const float fy = v * 10;
  switch (cls) {
    case 0: {  // open sea: long swells, brighter crests
      float n = FbmX(x * 8 / 256, fy * 1.6f, 8, 3, 11);
      float crest = Smooth(0.62f, 0.75f, FbmX(x * 16 / 256, fy * 3, 16, 2, 13));
      TRGB c = Mix(Hex(0x1E4A6E), Hex(0x2E6A8E), n);
      c = Mix(c, Hex(0x8EB8CC), crest * 0.5f);
      return Haze(c, v);
    }
    case 1: {  // harbour water: calmer and greener
      float n = FbmX(x * 10 / 256, fy * 2, 10, 3, 17);
      return Haze(Mix(Hex(0x24505A), Hex(0x34666A), n), v);
    }
    case 2: {  // beach
      float n = FbmX(x * 16 / 256, fy * 2, 16, 3, 19);
      return Haze(Mix(Hex(0xC8B486), Hex(0xE0CFA0), n), v);
    }
    case 3: {  // farmland: a patchwork of fields and woods, hedges between them
      const int row = int(std::floor(fy * 0.9f));
      const float fx = x * 12 / 256 + Hash01(row, 0, 21) * 12;
      const int cell = int(std::floor(fx)) % 12;
      const float f = fx - std::floor(fx);
      static const uint32_t kFields[] = {0x4E7A36, 0x6A8C3E, 0x3E6A30, 0x86964A, 0x5A8238, 0x2E5A2C, 0x748A44};
      TRGB c = Hex(kFields[int(Hash01(cell, row, 23) * 7) % 7]);
      const float rowF = fy * 0.9f - std::floor(fy * 0.9f);
      if (f < 0.05f || rowF < 0.08f) c = Hex(0x2E4A26);
      float n = FbmX(x * 32 / 256, fy * 3, 32, 2, 29);
      c = Scale(c, 0.9f + 0.2f * n);
      return Haze(c, v);
    }
    case 4: {  // town: rows of roofs with streets running toward the viewer
      const float fx = x * 24 / 256;
      const float f = fx - std::floor(fx);
      const int block = int(std::floor(fx)) % 24;
      const int row = int(std::floor(fy * 1.2f));
      if (f < 0.16f) return Haze(Hex(0x8C887E), v);  // street
      if (std::fmod(fy * 1.2f, 1.0f) < 0.14f) return Haze(Hex(0x86827A), v);
      float tone = Hash01(block, row, 31);
      static const uint32_t kRoofs[] = {0x6E4E40, 0x5E5E60, 0x74584A, 0x686A6C, 0x7A5444, 0x56585C};
      TRGB c = Hex(kRoofs[int(tone * 6) % 6]);
      // Each roof lit on one slope, shaded on the other.
      return Haze(Scale(c, f < 0.58f ? 1.1f : 0.82f), v);
    }
    case 5: {  // desert: dunes
      float n = FbmX(x * 6 / 256, fy * 1.2f, 6, 3, 37);
      float ripple = 0.5f + 0.5f * std::sin(fy * 9 + n * 8);
      TRGB c = Mix(Hex(0xB89A62), Hex(0xD8BC80), n);
      return Haze(Scale(c, 0.92f + 0.1f * ripple), v);
    }
  }
  return Hex(0x808080);
}

int ClassAt(const char* pattern, float x) {
  int j = std::clamp(int(std::floor(x / kSector)), 0, 11);
  return pattern[j] - '0';
}

TDDDDSurface Skin(int index) {
  const char* pat = kPatterns[index];
  TDDDDSurface s(kSkinW, kSkinH);
  for (int ty = 0; ty < kSkinH; ++ty) {
    const float v = (float(ty) + 0.5f) / kSkinH;
    for (int tx = 0; tx < kSkinW; ++tx) {
      const float x = float(tx) + 0.5f;
      // Class boundaries wander with depth, so coasts and town edges are not ruler-straight.
      const float wobble = (FbmX(float(index) * 3.1f, v * 5, 0, 3, 41 + uint32_t(index)) - 0.5f) * 9;
      const float xs = (x > 17 && x < kSkinW - 17) ? x + wobble : x;
      const int cls = ClassAt(pat, xs);
      TRGB c = ClassColour(cls, x, v);
      // Surf where water meets the shore, a quay wall where harbour water does.
      const int left = ClassAt(pat, xs - 2.5f), right = ClassAt(pat, xs + 2.5f);
      if ((cls <= 1 && (left == 2 || right == 2)) || (cls == 2 && (left <= 1 || right <= 1)))
        c = Mix(c, Hex(cls == 1 || left == 1 || right == 1 ? 0x9A9A94 : 0xE8EEEE), 0.75f);
      s.SetPixel(tx, ty, OpaquePixel(c));
    }
  }
  return s;
}

// ---- runway ------------------------------------------------------------------

TDDDDSurface Runway() {
  TDDDDSurface s(256, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 256; ++x) {
      float n = Fbm(float(x) / 6, float(y) / 3, 2, 51);
      TRGB c = Mix(Hex(0x5E605C), Hex(0x74766E), n);
      if (y < 3 || y > 28)
        c = Mix(Hex(0x4E7030), Hex(0x628A3A), n);  // grass verges
      else if (y == 3 || y == 28)
        c = Hex(0xD8D8CC);  // edge lines
      else if (y >= 15 && y <= 16 && (x / 12) % 2 == 0 && x > 24 && x < 232)
        c = Hex(0xE8E8DC);
      else if ((x < 18 || x > 237) && (y % 5) < 3 && y > 5 && y < 26)
        c = Hex(0xE0E0D4);  // thresholds
      s.SetPixel(x, y, OpaquePixel(c));
    }
  return s;
}

// ---- skies ---------------------------------------------------------------------

TDDDDSurface Sky(const std::vector<std::pair<float, uint32_t>>& stops) {
  TDDDDSurface s(16, 960);
  for (int y = 0; y < 960; ++y) {
    float t = float(y) / 959.0f;
    size_t k = 0;
    while (k + 2 < stops.size() && t > stops[k + 1].first) ++k;
    float u = Clamp01((t - stops[k].first) / (stops[k + 1].first - stops[k].first));
    TRGB c = Mix(Hex(stops[k].second), Hex(stops[k + 1].second), u * u * (3 - 2 * u));
    for (int x = 0; x < 16; ++x) {
      // A light ordered dither hides the banding of a slow gradient.
      float d = (float((x * 5 + y * 3) % 4) - 1.5f) * 0.6f;
      s.SetPixel(x, y, OpaquePixel(Add(c, {d, d, d})));
    }
  }
  // The battle keys the sky by its first pixel: that pixel gets a colour
  // found nowhere else in the picture, so nothing else turns transparent.
  s.SetPixel(0, 0, 0x000001);
  return s;
}

// ---- clouds and smoke ----------------------------------------------------------

// A cumulus: a few round puffs on a flat base, their edges frayed by noise,
// lit from above. Black is clear: the picture is added to the sky.
TDDDDSurface Cloud(uint32_t seed, int puffs) {
  struct TPuff {
    float X, Y, R;
  };
  std::vector<TPuff> p;
  for (int i = 0; i < puffs; ++i) {
    float t = (float(i) + 0.5f) / float(puffs);
    float r = 19 + 20 * std::sin(3.14159f * t) + 8 * Hash01(i, 1, seed);
    p.push_back({16 + 96 * t + (Hash01(i, 2, seed) - 0.5f) * 10, 100 - r * 0.5f, r});
  }
  TDDDDSurface s(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float n = Fbm(float(x) / 10, float(y) / 10, 4, seed);
      // Smooth union of the puffs, so that no seam shows between them.
      float dens = 0;
      for (const TPuff& q : p) {
        float dd = std::sqrt((float(x) - q.X) * (float(x) - q.X) + (float(y) - q.Y) * (float(y) - q.Y)) / q.R;
        dens += std::exp(-dd * dd * 3.5f);
      }
      float body = Smooth(0.3f, 0.6f, dens + (n - 0.5f) * 0.5f);
      body *= Smooth(110, 96, float(y) + (n - 0.5f) * 6);  // flat base
      float lit = (0.55f + 0.35f * Clamp01((106 - float(y)) / 70) + 0.12f * n) * (0.78f + 0.22f * Clamp01(dens - 0.5f));
      float v = body * lit * 250;
      s.SetPixel(x, y, Pixel({v * 0.98f, v, v * 1.02f}));
    }
  return s;
}

TDDDDSurface Smoke() {
  TDDDDSurface s(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = (float(x) - 15.5f) / 15, dy = (float(y) - 15.5f) / 15;
      float r = std::sqrt(dx * dx + dy * dy);
      float n = Fbm(float(x) / 6, float(y) / 6, 3, 61);
      float v = std::pow(Clamp01(1 - r + (n - 0.5f) * 0.35f), 1.3f) * 200;
      s.SetPixel(x, y, Pixel({v, v, v}));
    }
  return s;
}

TDDDDSurface Explosions() {
  TDDDDSurface s(96, 32);
  for (int k = 0; k < 3; ++k)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = (float(x) - 15.5f) / 15, dy = (float(y) - 15.5f) / 15;
        float n = Fbm(float(x) / 5, float(y) / 5, 3, 71 + uint32_t(k));
        float r = std::sqrt(dx * dx + dy * dy) + (n - 0.5f) * 0.5f;
        if (r > 0.95f) continue;
        float heat = Clamp01(1 - r / (0.9f - 0.25f * float(k)));
        TRGB smoke = Mix(Hex(0x2A2622), Hex(0x5A524A), n);
        TRGB fire = Mix(Hex(0xC8401A), Hex(0xFFE890), heat * heat);
        TRGB c = Mix(smoke, fire, Smooth(0.05f, 0.4f, heat) * (k == 2 ? 0.5f : 1.0f));
        s.SetPixel(32 * k + x, y, OpaquePixel(c));
      }
  return s;
}

// ---- distant silhouettes -------------------------------------------------------

// Height profile (0..48, from the bottom) of silhouette kind k at x.
float SilhouetteHeight(int k, float x, float& tone) {
  // Both ends come down, so neighbouring pictures can overlap.
  const float ends = Smooth(0, 30, x) * Smooth(256, 226, x);
  tone = 0;
  switch (k) {
    case 1: {  // wooded hills
      float h = 10 + 16 * Fbm(x / 40, 1, 3, 81) + 6 * Fbm(x / 6, 2, 2, 82);
      return h * ends;
    }
    case 2: {  // harbour: sheds, cranes and masts
      float h = 8;
      int b = int(x / 22);
      if (Hash01(b, 0, 83) > 0.35f) h = 10 + 10 * Hash01(b, 1, 83);
      if (std::fmod(x, 47) < 2) h = 34;  // crane towers
      if (std::fmod(x, 47) >= 2 && std::fmod(x, 47) < 16 && std::fabs(std::fmod(x, 47) - 9) < 7) h = std::max(h, 0.0f);
      tone = 0.1f;
      return h * ends;
    }
    case 3: {  // desert dunes
      return (6 + 12 * Fbm(x / 60, 3, 2, 84)) * ends;
    }
    case 4: {  // mesas
      float m = Fbm(x / 50, 4, 2, 85);
      return (m > 0.55f ? 26 : 7 + 6 * m) * ends;
    }
    case 5: {  // mountains
      float ridge = 1 - std::fabs(Fbm(x / 70, 5, 3, 86) * 2 - 1);
      return (14 + 30 * ridge) * ends;
    }
    case 6:
    case 7: {  // city skyline
      int b = int(x / (k == 6 ? 14 : 10));
      float h = 12 + 24 * Hash01(b, k, 87);
      if (Hash01(b, 9, 88) > 0.85f) h += 8;
      tone = 0.15f;
      return h * ends;
    }
  }
  return 0;
}

// Seven pictures of 48 rows need 336 rows; the sheet is made that tall so
// that the seventh (a second town skyline) has its picture too.
TDDDDSurface Silhouettes() {
  TDDDDSurface s(432, 336);
  const uint32_t kTints[8] = {0, 0x5C7268, 0x606E7A, 0xA89A86, 0x9C8874, 0x66707E, 0x6A707A, 0x646A74};
  for (int k = 1; k <= 7; ++k) {
    const int oy = 48 * (k - 1);
    for (int x = 0; x < 256; ++x) {
      float tone;
      float h = SilhouetteHeight(k, float(x) + 0.5f, tone);
      for (int y = 0; y < 48; ++y) {
        float up = 48 - float(y);
        if (up > h) continue;
        // Lighter and bluer toward the top (farther away), darker at the foot.
        float t = up / 48;
        TRGB c = Mix(Scale(Hex(kTints[k]), 0.7f), Hex(kTints[k]), t);
        c = Mix(c, Hex(0xA8B8C8), 0.25f * t);
        if (tone > 0 && Hash01(x / 3, y / 3, 89 + uint32_t(k)) > 0.93f && up < h - 2) c = Hex(0xC8C0A0);  // lit windows
        s.SetPixel(x, oy + y, OpaquePixel(c));
      }
    }
  }
  return s;
}

const std::vector<std::pair<float, uint32_t>> kSkies[4] = {
    {{0, 0x17407E}, {0.5f, 0x3F7DC0}, {0.9f, 0x9CC4E4}, {1, 0xC8DCEA}},
    {{0, 0x3A4658}, {0.5f, 0x6A7888}, {0.9f, 0xA4ACB4}, {1, 0xB8BEC2}},
    {{0, 0x144C8E}, {0.45f, 0x3C86C4}, {0.85f, 0xB8CCD0}, {1, 0xE8D8B0}},
    {{0, 0x141838}, {0.4f, 0x3A3462}, {0.75f, 0x8A5068}, {0.93f, 0xE08A50}, {1, 0xF0B070}}};

}  // namespace

TDDDDSurface SkinPicture(int index) { return Skin(index); }
TDDDDSurface SkyPicture(int index) { return Sky(kSkies[index & 3]); }

void MakeTerrainArt(TOutput& out) {
  static const char* const kSkinFiles[12] = {"bmp/Sk_Sea.bmp",        "bmp/Sk_Land.bmp",       "bmp/Sk_Island.bmp",
                                             "bmp/Sk_bay.bmp",        "bmp/sk_city.bmp",       "bmp/sk_sand.bmp",
                                             "bmp/sk_landtosea.bmp",  "bmp/Sk_minicity.bmp",   "bmp/Sk_minisand.bmp",
                                             "bmp/Sk_citytoland.bmp", "bmp/Sk_sandtoland.bmp", "bmp/Sk_miniisle.bmp"};
  std::array<TDDDDSurface, 12> skins;
  ParallelFor(12, [&](int i) { skins[size_t(i)] = Skin(i); });
  for (int i = 0; i < 12; ++i) out.FileBmp(kSkinFiles[i], skins[size_t(i)]);
  out.FileBmp("bmp/airport.bmp", Runway());
  out.FileBmp("bmp/smoke.bmp", Smoke());
  out.FileBmp("bmp/minikumo1.bmp", Cloud(91, 5));
  out.FileBmp("bmp/minikumo2.bmp", Cloud(97, 3));
  const char* const skyNames[4] = {"Sora0a.bmp", "Sora1a.bmp", "Sora2.bmp", "Sora3.bmp"};
  for (int i = 0; i < 4; ++i) out.ArchiveBmp(skyNames[i], Sky(kSkies[i]));
  out.ArchiveBmp("backsisak.bmp", Silhouettes());
  out.ArchiveBmp("bom3.bmp", Explosions());
}

}  // namespace orv::gen

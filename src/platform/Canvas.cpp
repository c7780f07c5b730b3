#include "platform/Canvas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Language.h"
#include "platform/PixelRows.h"

namespace orv {

namespace {

// ---------------------------------------------------------------------------
// Face names

// Full-width ASCII to ASCII, spaces dropped, letters upper-cased: "ＭＳ Ｐゴシック"
// and "MS PGothic" both become comparable keys.
std::string NormalizeFaceName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == 0xEF && i + 2 < name.size()) {
      unsigned cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 6) |
                    (static_cast<unsigned char>(name[i + 2]) & 0x3Fu);
      if (cp >= 0xFF01 && cp <= 0xFF5E) {
        char a = static_cast<char>(cp - 0xFF01 + 0x21);
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        out += a;
        i += 3;
        continue;
      }
    }
    if (c == 0xE3 && i + 2 < name.size() && name[i + 1] == '\x80' && name[i + 2] == '\x80') {
      i += 3;  // ideographic space
      continue;
    }
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    ++i;
  }
  return out;
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The installed family that stands in for a Windows face, or "" when the face
// is not one of the known ones.
std::string SubstituteFamily(const std::string& faceName) {
  const std::string n = NormalizeFaceName(faceName);
  static const std::pair<const char*, const char*> kExact[] = {
      {"MSゴシック", "IPAGothic"}, {"MSGOTHIC", "IPAGothic"},    {"MSPゴシック", "IPAPGothic"},
      {"MSPGOTHIC", "IPAPGothic"}, {"MSUIGOTHIC", "IPAPGothic"}, {"MS明朝", "IPAMincho"},
      {"MSMINCHO", "IPAMincho"},   {"MSP明朝", "IPAPMincho"},    {"MSPMINCHO", "IPAPMincho"},
  };
  for (const auto& [from, to] : kExact)
    if (n == from) return to;
  if (n.rfind("HG", 0) == 0) {
    const bool proportional = n.rfind("HGP", 0) == 0 || n.rfind("HGS", 0) == 0;
    if (Has(n, "ゴシック") || Has(n, "ｺﾞｼｯｸ")) return proportional ? "IPAPGothic" : "IPAGothic";
    if (Has(n, "明朝")) return proportional ? "IPAPMincho" : "IPAMincho";
    // The calligraphic faces: running script to the semi-cursive brush,
    // cursive to the cursive one, the rest (regular script) to the plain brush.
    if (Has(n, "草書")) return "KouzanBrushFontSousyo";
    if (Has(n, "行書")) return "KouzanBrushFontGyousyo";
    return "KouzanBrushFont";
  }
  return "";
}

bool SameFamily(const std::string& a, const std::string& b) { return NormalizeFaceName(a) == NormalizeFaceName(b); }

// Fontconfig's best scalable match for a family (and a weight and slant when
// given), or nullptr when that match is not of the family itself (fontconfig
// falls back to any face). The caller destroys the pattern.
FcPattern* MatchOfFamily(const std::string& family, int weight = -1, int slant = -1) {
  FcPattern* pat = FcPatternCreate();
  if (!pat) return nullptr;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  if (weight >= 0) FcPatternAddInteger(pat, FC_WEIGHT, weight);
  if (slant >= 0) FcPatternAddInteger(pat, FC_SLANT, slant);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return nullptr;
  bool match = false;
  FcChar8* fam = nullptr;
  for (int i = 0; !match && FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
    match = SameFamily(reinterpret_cast<const char*>(fam), family);
  if (!match) {
    FcPatternDestroy(m);
    return nullptr;
  }
  return m;
}

// File of the installed scalable font of exactly this family, or "".
std::string FileOfFamily(const std::string& family) {
  if (family.empty()) return "";
  std::string file;
  if (FcPattern* m = MatchOfFamily(family)) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
    FcPatternDestroy(m);
  }
  return file;
}

// The file of a family's face in a style, and whether that face has the
// weight and slant itself; an empty file when the family is not installed.
struct TStyledFile {
  std::string File;
  bool Bold = false, Italic = false;
};
TStyledFile FileOfStyle(const std::string& family, bool bold, bool italic) {
  TStyledFile out;
  if (FcPattern* m = MatchOfFamily(family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                                   italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN)) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) {
      out.File = reinterpret_cast<const char*>(f);
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(m, FC_SLANT, 0, &slant);
      out.Bold = weight >= FC_WEIGHT_DEMIBOLD;
      out.Italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(m);
  }
  return out;
}

// Whatever fontconfig offers for Japanese text (the best match, even when no
// installed font covers Japanese: Latin text still shows).
std::string AnyJapaneseFile() {
  std::string file;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return "";
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  if (m) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return file;
}

// ---------------------------------------------------------------------------
// Faces and glyphs, shared by every canvas of the process.

struct TGlyph {
  int Left = 0, Top = 0;  // bitmap origin relative to the pen on the baseline (top is upward)
  int Width = 0, Rows = 0;
  int Advance = 0;
  std::vector<uint8_t> Coverage;  // Width * Rows, 0..255
};

struct TGlyphKey {
  FT_Face Face;
  FT_UInt Index;
  unsigned Style;
  bool operator==(const TGlyphKey& o) const { return Face == o.Face && Index == o.Index && Style == o.Style; }
};
struct TGlyphKeyHash {
  size_t operator()(const TGlyphKey& k) const {
    return std::hash<const void*>()(k.Face) ^ (static_cast<size_t>(k.Index) * 31 + k.Style) * 0x9E3779B97F4A7C15ull;
  }
};

constexpr unsigned kStyleBold = 1, kStyleItalic = 2;
constexpr size_t kMaxCachedGlyphs = 8192;
// Synthetic italic leans by about 12 degrees, as a sheared upright face does.
constexpr FT_Fixed kItalicShear = 0x3600;

class TFontCache {
 public:
  ~TFontCache() {
    Glyphs_.clear();
    for (auto& [file, sizes] : Faces_)
      for (auto& [px, face] : sizes)
        if (face) FT_Done_Face(face);
    if (Lib_) FT_Done_FreeType(Lib_);
    if (FcReady_) FcFini();  // gives back fontconfig's own tables too
  }

  std::mutex Mutex;

  const std::string& FileFor(const std::string& faceName) {
    auto it = Files_.find(faceName);
    if (it != Files_.end()) return it->second;
    if (!FcTried_) {
      FcTried_ = true;
      FcReady_ = FcInit() == FcTrue;
    }
    std::string file;
    if (!FcReady_) return Files_.emplace(faceName, file).first->second;
    file = FileOfFamily(SubstituteFamily(faceName));
    if (file.empty()) file = FileOfFamily(faceName);
    if (file.empty()) file = FileOfFamily("IPAPGothic");
    if (file.empty()) file = AnyJapaneseFile();
    return Files_.emplace(faceName, file).first->second;
  }

  // A family's face in a style (fonts with RealStyles).
  const TStyledFile& StyledFileFor(const std::string& family, bool bold, bool italic) {
    const std::string key = family + (bold ? "\x01B" : "\x01") + (italic ? "I" : "");
    auto it = Styled_.find(key);
    if (it != Styled_.end()) return it->second;
    if (!FcTried_) {
      FcTried_ = true;
      FcReady_ = FcInit() == FcTrue;
    }
    TStyledFile f;
    if (FcReady_) f = FileOfStyle(family, bold, italic);
    if (f.File.empty()) f = TStyledFile{FileFor(family), false, false};
    return Styled_.emplace(key, f).first->second;
  }

  // The face of a file at a pixel size; nullptr when FreeType cannot load it.
  FT_Face Face(const std::string& file, int px) {
    if (file.empty()) return nullptr;
    // Looked up by file, then size: a frame's texts find their faces without
    // making a key.
    auto& sizes = Faces_[file];
    auto it = sizes.find(px);
    if (it != sizes.end()) return it->second;
    FT_Face face = nullptr;
    if (Library()) {
      if (FT_New_Face(Lib_, file.c_str(), 0, &face) != 0) {
        face = nullptr;
      } else if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0 || !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
      }
    }
    sizes.emplace(px, face);
    return face;
  }

  // Must not be called while glyph pointers of an earlier lookup are in use.
  void TrimGlyphs() {
    if (Glyphs_.size() > kMaxCachedGlyphs) Glyphs_.clear();
  }

  const TGlyph& Glyph(FT_Face face, FT_UInt index, unsigned style, int px) {
    TGlyphKey key{face, index, style};
    auto it = Glyphs_.find(key);
    if (it != Glyphs_.end()) return it->second;
    return Glyphs_.emplace(key, Render(face, index, style, px)).first->second;
  }

 private:
  bool Library() {
    if (!LibTried_) {
      LibTried_ = true;
      if (FT_Init_FreeType(&Lib_) != 0) Lib_ = nullptr;
    }
    return Lib_ != nullptr;
  }

  static int BoldPixels(int px) { return std::max(1, (px + 12) / 24); }

  static TGlyph Render(FT_Face face, FT_UInt index, unsigned style, int px) {
    TGlyph g;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    g.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
    if (style & kStyleBold) {
      // Thicker strokes widen the glyph, and the advance with it, by whole pixels.
      const int b = BoldPixels(px);
      FT_Outline_EmboldenXY(&slot->outline, b * 64, 0);
      FT_Outline_Translate(&slot->outline, b * 32, 0);
      g.Advance += b;
    }
    if (style & kStyleItalic) {
      FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<int>(bm.width);
    g.Rows = static_cast<int>(bm.rows);
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Rows);
    for (int r = 0; r < g.Rows; ++r) {
      const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch
                                               : bm.buffer + static_cast<ptrdiff_t>(g.Rows - 1 - r) * -bm.pitch;
      std::copy(src, src + g.Width, g.Coverage.begin() + static_cast<ptrdiff_t>(r) * g.Width);
    }
    return g;
  }

  FT_Library Lib_ = nullptr;
  bool LibTried_ = false;
  bool FcTried_ = false, FcReady_ = false;
  std::map<std::string, std::string> Files_;
  std::map<std::string, TStyledFile> Styled_;
  std::map<std::string, std::map<int, FT_Face>> Faces_;
  std::unordered_map<TGlyphKey, TGlyph, TGlyphKeyHash> Glyphs_;
};

TFontCache& Fonts() {
  static TFontCache cache;
  return cache;
}

// ---------------------------------------------------------------------------
// Layout

// Into out, whose storage is kept from call to call.
void DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    unsigned c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80                   ? 1
               : (c >= 0xC2 && c <= 0xDF) ? 2
               : (c >= 0xE0 && c <= 0xEF) ? 3
               : (c >= 0xF0 && c <= 0xF4) ? 4
                                          : 0;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = n != 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      unsigned t = static_cast<unsigned char>(s[i + k]);
      ok = (t & 0xC0) == 0x80;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (ok &&
        ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
    } else {
      out.push_back(cp);
      i += n;
    }
  }
}

struct TPlaced {
  const TGlyph* Glyph;
  int PenX;
};

struct TLayout {
  bool HasFont = false;
  int Ascent = 0, Height = 0, Width = 0;
  std::vector<TPlaced> Glyphs;
};

int PixelSize(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// Caller holds the cache mutex for as long as it uses the result, which
// lasts until the next call. Its storage is kept, so that the texts of a
// frame allocate nothing once their glyphs are made.
const TLayout& Layout(const TFont& font, const std::string& utf8) {
  static TLayout lay;
  static std::vector<char32_t> codes;
  lay.HasFont = false;
  lay.Ascent = lay.Height = lay.Width = 0;
  lay.Glyphs.clear();
  const int px = PixelSize(font.Size);
  if (px < 1 || px > 1000) return lay;
  TFontCache& fc = Fonts();
  unsigned style = (font.Bold ? kStyleBold : 0) | (font.Italic ? kStyleItalic : 0);
  FT_Face face = nullptr;
  if (font.RealStyles) {
    const TStyledFile& sf = fc.StyledFileFor(font.Name, font.Bold, font.Italic);
    face = fc.Face(sf.File, px);
    // What the face has itself is not made again.
    if (sf.Bold) style &= ~kStyleBold;
    if (sf.Italic) style &= ~kStyleItalic;
  } else {
    face = fc.Face(fc.FileFor(font.Name), px);
  }
  if (!face) face = fc.Face(fc.FileFor(""), px);
  if (!face) return lay;
  lay.HasFont = true;
  lay.Ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  lay.Height = lay.Ascent - static_cast<int>(face->size->metrics.descender >> 6);
  if (utf8.empty()) return lay;

  fc.TrimGlyphs();
  FT_Face fallback = nullptr;
  bool fallbackTried = false;
  int pen = 0, right = 0;
  DecodeUtf8(utf8, codes);
  for (char32_t cp : codes) {
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters take no room
    FT_Face use = face;
    FT_UInt gi = FT_Get_Char_Index(face, cp);
    if (gi == 0) {
      // Characters the face lacks (a brush face without Latin letters, say)
      // come from the general Japanese face.
      if (!fallbackTried) {
        fallbackTried = true;
        fallback = fc.Face(fc.FileFor(""), px);
        if (fallback == face) fallback = nullptr;
      }
      if (fallback) {
        if (FT_UInt fgi = FT_Get_Char_Index(fallback, cp)) {
          use = fallback;
          gi = fgi;
        }
      }
    }
    const TGlyph& g = fc.Glyph(use, gi, style, px);
    lay.Glyphs.push_back({&g, pen});
    if (g.Width > 0) right = std::max(right, pen + g.Left + g.Width);
    pen += g.Advance;
  }
  // Slanted or thickened glyphs may reach past the last advance; the cell
  // includes them so that a filled background covers all of the text.
  lay.Width = std::max(pen, right);
  return lay;
}

}  // namespace

std::string ResolveFontFile(const std::string& faceName, bool /*bold*/, bool /*italic*/) {
  // Bold and italic are synthesised from the regular face (the substitutes
  // have no other styles), so the style does not change the file.
  TFontCache& fc = Fonts();
  std::lock_guard<std::mutex> lock(fc.Mutex);
  return fc.FileFor(faceName);
}

TFont LanguageFont(TFont font) {
  if (JapaneseTexts()) return font;
  // The calligraphic faces ("HG...書体") set titles; the rest is text.
  if (font.Name.find("書体") != std::string::npos) {
    font.Name = kLatinTitleFace;
    font.Bold = font.Italic = true;
  } else if (font.Name != kLatinColumnFace) {
    font.Name = kLatinTextFace;
  }
  font.RealStyles = true;
  return font;
}

void TCanvas::TextOut(int x, int y, const std::string& utf8) {
  TFontCache& fc = Fonts();
  std::lock_guard<std::mutex> lock(fc.Mutex);
  const TLayout& lay = Layout(Font, utf8);
  if (!lay.HasFont) return;
  TDDDDSurface& s = *Target_;
  const int w = s.Width(), h = s.Height();
  // Everything stays inside the text's cell and the surface.
  const int cl = std::max(0, x), ct = std::max(0, y);
  const int cr = static_cast<int>(std::min<long long>(w, static_cast<long long>(x) + lay.Width));
  const int cb = static_cast<int>(std::min<long long>(h, static_cast<long long>(y) + lay.Height));
  if (!s.Empty() && cl < cr && ct < cb) {
    uint32_t* px = s.Pixels();
    if (BrushStyle == TBrushStyle::Solid) {
      const uint32_t bg = ColorToPixel(BrushColor);
      for (int yy = ct; yy < cb; ++yy)
        std::fill(px + static_cast<size_t>(yy) * w + cl, px + static_cast<size_t>(yy) * w + cr, bg);
    }
    const uint32_t fg = ColorToPixel(Font.Color);
    const int baseline = y + lay.Ascent;
    for (const TPlaced& p : lay.Glyphs) {
      const TGlyph& g = *p.Glyph;
      const int gx = x + p.PenX + g.Left, gy = baseline - g.Top;
      const int r0 = std::max(0, ct - gy), r1 = std::min(g.Rows, cb - gy);
      const int c0 = std::max(0, cl - gx), c1 = std::min(g.Width, cr - gx);
      for (int r = r0; r < r1; ++r) {
        const uint8_t* cov = g.Coverage.data() + static_cast<size_t>(r) * g.Width;
        uint32_t* row = px + static_cast<size_t>(gy + r) * w + gx;
        CoverRow(row + c0, cov + c0, c1 - c0, fg, Path_);
      }
    }
  }
  // As the framework does, the pen ends after the text.
  PenX_ = x + lay.Width;
  PenY_ = y;
}

int TCanvas::TextWidth(const std::string& utf8) {
  TFontCache& fc = Fonts();
  std::lock_guard<std::mutex> lock(fc.Mutex);
  return Layout(Font, utf8).Width;
}

int TCanvas::TextHeight(const std::string& utf8) {
  TFontCache& fc = Fonts();
  std::lock_guard<std::mutex> lock(fc.Mutex);
  // The cell height of the font, whatever the string (as the framework measures).
  (void)utf8;
  return Layout(Font, "").Height;
}

void TCanvas::LineTo(int x, int y) {
  const uint32_t c = ColorToPixel(PenColor);
  TDDDDSurface& s = *Target_;
  const int w = s.Width(), h = s.Height();
  uint32_t* px = s.Empty() ? nullptr : s.Pixels();
  int x0 = PenX_, y0 = PenY_;
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    bool on = PenStyle == TPenStyle::Solid || DotPhase_ == 0;
    if (PenStyle == TPenStyle::Dot) DotPhase_ ^= 1;
    if (on && px && x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) px[static_cast<size_t>(y0) * w + x0] = c;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  PenX_ = x;
  PenY_ = y;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  TDDDDSurface& s = *Target_;
  if (s.Empty()) return;
  const int w = s.Width(), h = s.Height();
  uint32_t* px = s.Pixels();
  auto put = [&](int xx, int yy, uint32_t c) {
    if (xx >= 0 && yy >= 0 && xx < w && yy < h) px[static_cast<size_t>(yy) * w + xx] = c;
  };
  if (BrushStyle == TBrushStyle::Solid) {
    const uint32_t bg = ColorToPixel(BrushColor);
    const int l = std::max(0, left + 1), t = std::max(0, top + 1);
    const int r = std::min(w, right - 1), b = std::min(h, bottom - 1);
    for (int yy = t; yy < b; ++yy)
      for (int xx = l; xx < r; ++xx) px[static_cast<size_t>(yy) * w + xx] = bg;
  }
  // The outline walks the border once, clockwise from the top-left corner, so
  // that a dotted pen alternates all the way round.
  const uint32_t pc = ColorToPixel(PenColor);
  const int r = right - 1, b = bottom - 1;
  int phase = 0;
  auto step = [&](int xx, int yy) {
    if (PenStyle == TPenStyle::Solid || phase == 0) put(xx, yy, pc);
    phase ^= 1;
  };
  if (r == left || b == top) {
    for (int yy = top; yy <= b; ++yy)
      for (int xx = left; xx <= r; ++xx) step(xx, yy);
    return;
  }
  for (int xx = left; xx < r; ++xx) step(xx, top);
  for (int yy = top; yy < b; ++yy) step(r, yy);
  for (int xx = r; xx > left; --xx) step(xx, b);
  for (int yy = b; yy > top; --yy) step(left, yy);
}

}  // namespace orv

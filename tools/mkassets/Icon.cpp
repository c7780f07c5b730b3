// The desktop icons: the Zero of the title climbing across an evening sky
// disc, drawn afresh at each size so the small ones stay clean. Written as
// RGBA PNG files (icons/orvanta-N.png) for the install.
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "Generator.h"

namespace orv::gen {

namespace {

std::string WritePng(const std::string& path, const TDDDDSurface& rgb, const TPaint& cover) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path + ": cannot write";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path + ": cannot encode";
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(rgb.Width()), png_uint_32(rgb.Height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(rgb.Width()) * 4);
  for (int y = 0; y < rgb.Height(); ++y) {
    for (int x = 0; x < rgb.Width(); ++x) {
      uint32_t p = rgb.Pixel(x, y);
      png_byte* o = &row[size_t(x) * 4];
      o[0] = png_byte(p >> 16);
      o[1] = png_byte(p >> 8);
      o[2] = png_byte(p);
      o[3] = png_byte(int(cover.Coverage(x, y) * 255.0f + 0.5f));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 ? std::string() : path + ": cannot write";
}

}  // namespace

void MakeIcons(TOutput& out) {
  std::error_code ec;
  std::filesystem::create_directories(out.Dir() + "icons", ec);
  for (int n : {16, 32, 48, 64, 128, 256}) {
    float s = float(n);
    TPaint p(n, n, n < 64 ? 8 : 4);
    // Dusk above, the sun's glow low on the left, as on the title.
    p.Ellipse(s * 0.5f, s * 0.5f, s * 0.47f, s * 0.47f, [s](float x, float y) {
      float t = Clamp01(y / s);
      TRGB sky =
          t < 0.6f ? Mix(Hex(0x1C2A58), Hex(0x8A5A78), t / 0.6f) : Mix(Hex(0x8A5A78), Hex(0xF0A050), (t - 0.6f) / 0.4f);
      float dx = x / s - 0.3f, dy = y / s - 0.72f;
      return Mix(sky, Hex(0xFFE8A0), Clamp01(1.0f - (dx * dx + dy * dy) * 40.0f));
    });
    DrawPlaneView(0, p, -28, 24, 10, s * 0.47f, s * 0.46f, s * 0.9f);
    // Every covered pixel keeps its colour; the coverage becomes its alpha.
    TDDDDSurface rgb = p.Resolve(1e-6f);
    std::string e = WritePng(out.Dir() + "icons/orvanta-" + std::to_string(n) + ".png", rgb, p);
    if (!e.empty()) out.Fail(e);
  }
}

}  // namespace orv::gen

// Pieces of the rasteriser shared by its plain loops and its wide span loops.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/Raster3D.h"

namespace orv::raster {

// The blend states the game uses get loops of their own; anything else goes
// through the general factor formula.
enum class TBlendKind { Replace, Add, Darken, Generic };

struct TBlendState {
  TBlendKind Kind = TBlendKind::Replace;
  TBlend Src = TBlend::One, Dest = TBlend::Zero;
};

// Blend factor (0..255 standing for 0..1) for one channel.
inline int Factor(TBlend f, int srcChannel, int srcAlpha) {
  switch (f) {
    case TBlend::Zero: return 0;
    case TBlend::One: return 255;
    case TBlend::SrcColor: return srcChannel;
    case TBlend::InvSrcColor: return 255 - srcChannel;
    case TBlend::SrcAlpha: return srcAlpha;
    case TBlend::InvSrcAlpha: return 255 - srcAlpha;
  }
  return 0;
}

// The back buffer keeps no alpha: every kind writes 0 there.
template <TBlendKind K>
inline uint32_t BlendPixel(const TBlendState& bs, uint32_t src, uint32_t dst) {
  if constexpr (K == TBlendKind::Replace) {
    return src & 0x00FFFFFFu;
  } else {
    uint32_t out = 0;
    const int sa = static_cast<int>(src >> 24);
    for (int shift = 0; shift <= 16; shift += 8) {
      const int s = static_cast<int>((src >> shift) & 0xFF), d = static_cast<int>((dst >> shift) & 0xFF);
      int c;
      if constexpr (K == TBlendKind::Add) {
        c = s + d;
      } else if constexpr (K == TBlendKind::Darken) {
        c = (d * (255 - s) + 127) / 255;
      } else {
        c = (s * Factor(bs.Src, s, sa) + d * Factor(bs.Dest, s, sa) + 127) / 255;
      }
      out |= static_cast<uint32_t>(std::min(c, 255)) << shift;
    }
    return out;
  }
}

inline uint32_t Pack(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// Texture x diffuse per channel; a texel's alpha is 255, so alpha stays the diffuse one.
inline uint32_t Modulate(int a, int r, int g, int b, uint32_t t) {
  r = (r * static_cast<int>((t >> 16) & 0xFF) + 127) / 255;
  g = (g * static_cast<int>((t >> 8) & 0xFF) + 127) / 255;
  b = (b * static_cast<int>(t & 0xFF) + 127) / 255;
  return Pack(a, r, g, b);
}

// One span of a power-of-two texture under one diffuse colour (clouds,
// ground, runways, smoke). Only the low 32 bits of the 16.16 texture
// coordinates matter: a texture at most 65536 texels wide and high wraps
// within them.
struct TFlatTexSpan {
  uint32_t* Dst = nullptr;
  int64_t Count = 0;
  const uint32_t* Tex = nullptr;
  uint32_t WMask = 0, HMask = 0;  // width - 1, height - 1
  int WShift = 0;                 // log2 width
  uint32_t U = 0, V = 0, DU = 0, DV = 0;
  int A = 0, R = 0, G = 0, B = 0;
};

// Pixels from..Count-1 of the span, one at a time as the plain loop draws
// them: the wide loops finish their spans with it.
template <TBlendKind K>
inline void FlatTexSpanTail(const TFlatTexSpan& s, int64_t from) {
  const TBlendState bs{};
  uint32_t u = s.U + static_cast<uint32_t>(from) * s.DU, v = s.V + static_cast<uint32_t>(from) * s.DV;
  for (int64_t i = from; i < s.Count; ++i) {
    const uint32_t t = s.Tex[(((v >> 16) & s.HMask) << s.WShift) | ((u >> 16) & s.WMask)];
    s.Dst[i] = BlendPixel<K>(bs, Modulate(s.A, s.R, s.G, s.B, t), s.Dst[i]);
    u += s.DU;
    v += s.DV;
  }
}

// The wide loops, for Replace, Add and Darken (Raster3DSimd.cpp). Callable
// only where the processor has the instruction set (see PixelPath.h).
void FlatTexSpanSse2(TBlendKind k, const TFlatTexSpan& s);
void FlatTexSpanAvx2(TBlendKind k, const TFlatTexSpan& s);

}  // namespace orv::raster

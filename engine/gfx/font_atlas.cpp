/*
 * Bakes a TrueType font once into a single square coverage image, then turns UTF-8 text into
 * textured quads using the glyph metrics saved from that bake. The constructor fills the ranges,
 * glyphs and pixels; after that, lookup and layout only read them. Layout decodes the text to code
 * points, finds each one's glyph and scales its baked metrics to the requested size, so one atlas
 * serves every size. Bad bytes and characters outside the baked ranges both end up as U+FFFD.
 */
#include "engine/gfx/font_atlas_internal.hpp"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/bounded_file.hpp"

namespace engine::gfx {

std::string FontAtlas::DefaultFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

FontAtlas::FontAtlas(const std::string& fontFile) {
  std::string why;
  const std::optional<std::string> bytes = ReadBoundedFile(fontFile, kMaxMediaFileBytes, why);
  if (!bytes) throw std::runtime_error(fmt::format("{}: font file {} (install fonts-dejavu-core)", fontFile, why));
  std::vector<unsigned char> data(bytes->begin(), bytes->end());
  stbtt_fontinfo info;
  // The empty check must come first, because finding the font offset already reads the data. The
  // font info points into `data`, which therefore has to outlive the packing below.
  if (data.empty() || stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0)
    throw std::runtime_error(fmt::format("{}: not a TrueType font", fontFile));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  // Vertical metrics are kept per pixel of text size, so they hold at sizes other than the baked
  // one. Descent is negative below the baseline, so subtracting it adds to the line height.
  _ascent = static_cast<float>(ascent) * scale / kBakedSize;
  _lineGap = static_cast<float>(ascent - descent + gap) * scale / kBakedSize;

  // Latin, Latin-1, Cyrillic and a few signs the game's texts use.
  const uint32_t ranges[][2] = {{32, 95}, {160, 96}, {0x400, 0x60}, {0x2022, 1}, {0x2026, 1}, {0xFFFD, 1}};
  std::vector<stbtt_packedchar> packed;
  std::vector<stbtt_pack_range> packRanges;
  size_t total = 0;
  for (auto& r : ranges) total += r[1];
  // Sized in full before any pointer into it is taken: growing it later would leave the ranges'
  // chardata pointers dangling.
  packed.resize(total);
  size_t offset = 0;
  for (auto& r : ranges) {
    stbtt_pack_range pr{};
    pr.font_size = kBakedSize;
    pr.first_unicode_codepoint_in_range = static_cast<int>(r[0]);
    pr.num_chars = static_cast<int>(r[1]);
    pr.chardata_for_range = packed.data() + offset;
    packRanges.push_back(pr);
    // Glyphs of all ranges lie end to end, and the offset is where this range starts. U+0410 is 16
    // into the third range, whose offset is 95 + 96 = 191, so its glyph is 207.
    _ranges.push_back({r[0], r[1], offset});
    offset += r[1];
  }
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pc;
  if (stbtt_PackBegin(&pc, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) == 0)
    throw std::runtime_error(fmt::format("{}: cannot pack the font", fontFile));
  stbtt_PackSetOversampling(&pc, 1, 1);
  stbtt_PackFontRanges(&pc, data.data(), 0, packRanges.data(), static_cast<int>(packRanges.size()));
  stbtt_PackEnd(&pc);

  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  _glyphs.reserve(total);
  for (const auto& p : packed)
    _glyphs.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * inv, p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xadvance});
  _pixels.resize(coverage.size());
  // White with coverage as alpha, so a tint colours the text and leaves its edges soft.
  for (size_t i = 0; i < coverage.size(); ++i) _pixels[i] = Color32{255, 255, 255, coverage[i]};
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t c) const {
  for (const auto& r : _ranges)
    if (c >= r.first && c < r.first + r.count) return &_glyphs[r.offset + (c - r.first)];
  return nullptr;
}

// The pen starts on the first baseline at y 0, so glyph tops usually have negative y. `quads` and
// `lineOfQuad` stay parallel, and empty text still yields one line of width 0.
void FontAtlas::Layout(std::string_view text, float size, std::vector<GlyphQuad>& quads,
                       std::vector<float>& lineWidths, std::vector<size_t>& lineOfQuad) const {
  quads.clear();
  lineWidths.assign(1, 0.0f);
  lineOfQuad.clear();
  const float k = size / kBakedSize;
  float penX = 0, penY = 0;
  for (uint32_t c : DecodeUtf8(text)) {
    if (c == '\n') {
      penX = 0;
      penY += LineHeight(size);
      lineWidths.push_back(0);
      continue;
    }
    const Glyph* g = Find(c);
    if (g == nullptr) g = Find(0xFFFD);
    if (g == nullptr) continue;
    // A glyph without area, such as a space, gets no quad but still moves the pen and widens its
    // line.
    if (g->x1 > g->x0)
      quads.push_back({penX + g->x0 * k, penY + g->y0 * k, penX + g->x1 * k, penY + g->y1 * k, g->u0, g->v0, g->u1, g->v1});
    if (g->x1 > g->x0) lineOfQuad.push_back(lineWidths.size() - 1);
    penX += g->advance * k;
    lineWidths.back() = penX;
  }
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= text.size()) {
        ok = false;
        break;
      }
      const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 2, 130, 8364, which is U+20AC.
      c = (c << 6) | (n & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // decoded. A text ending in E2 82 gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine::gfx

/*
 * Decodes an image file into bottom-up RGBA pixels, encodes such pixels as PNG and measures how
 * far two images differ. Reading and writing both flip rows through stb's global switches, set
 * just before the call and cleared right after, so a file written here reads back with its rows in
 * the same order. File failures are thrown with the path in the message, while the comparison
 * never throws and reports mismatched sizes as the largest difference.
 */
#include "engine/gfx/image_file.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/bounded_file.hpp"

namespace engine::gfx {

ImagePixels ReadPng(const std::filesystem::path& file) {
  std::string why;
  const std::optional<std::string> bytes = ReadBoundedFile(file, kMaxMediaFileBytes, why);
  if (!bytes) throw std::runtime_error(fmt::format("{}: {}", file.string(), why));
  // stb takes the length as an int, so a larger byte count must be refused before the cast below.
  if (bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw std::runtime_error(fmt::format("{}: larger than the {} limit", file.string(), LimitText(kMaxMediaFileBytes)));
  const auto* encoded = reinterpret_cast<const unsigned char*>(bytes->data());
  const int size = static_cast<int>(bytes->size());
  int w = 0, h = 0, channels = 0;
  // The size from the header, before any pixel is decoded: a small file can claim a huge image.
  if (stbi_info_from_memory(encoded, size, &w, &h, &channels) != 0 && (w > kMaxImageSide || h > kMaxImageSide))
    throw std::runtime_error(fmt::format("{}: the image is {} x {} pixels, more than the {} x {} limit", file.string(), w,
                                         h, kMaxImageSide, kMaxImageSide));
  // A header that stb cannot parse passes the size check above and fails in this decode, which
  // supplies the reason.
  stbi_set_flip_vertically_on_load(1);  // rows from the bottom
  unsigned char* data = stbi_load_from_memory(encoded, size, &w, &h, &channels, 4);
  // Cleared before the null check, so a failed decode does not leave the flip on for other users
  // of stb.
  stbi_set_flip_vertically_on_load(0);
  if (data == nullptr)
    throw std::runtime_error(fmt::format("{}: cannot read the image: {}", file.string(), stbi_failure_reason()));
  // The 4 passed to the decoder forces four bytes per pixel, whatever count the file itself has in
  // channels.
  ImagePixels image{w, h, std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h))};
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = Color32{data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]};
  stbi_image_free(data);
  return image;
}

void WritePng(const std::filesystem::path& file, const ImagePixels& image) {
  // stb reads width x height x 4 bytes from the pointer without knowing the vector's size, so the
  // count must match exactly.
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    throw std::runtime_error(fmt::format("{}: no image to write", file.string()));
  std::error_code ec;
  // The error code is not looked at: if the folder is not there, opening the file fails and is
  // reported below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Our own file, so a short write (a full disk) and a failed close are seen: stb's file writer
  // reports only whether the file opened.
  std::FILE* out = std::fopen(file.c_str(), "wb");
  bool ok = out != nullptr;
  if (ok) {
    stbi_flip_vertically_on_write(1);
    // stb's callback cannot return a failure, so it is kept in the pair; after one short write the
    // later chunks are skipped.
    const auto write = [](void* context, void* data, int size) {
      auto* state = static_cast<std::pair<std::FILE*, bool>*>(context);
      if (state->second && std::fwrite(data, 1, static_cast<size_t>(size), state->first) != static_cast<size_t>(size))
        state->second = false;
    };
    std::pair<std::FILE*, bool> state{out, true};
    ok = stbi_write_png_to_func(write, &state, image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
    stbi_flip_vertically_on_write(0);
    ok = ok && state.second && std::fflush(out) == 0;
    // fclose stands first so that the file is closed even when ok is already false.
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok) throw std::runtime_error(fmt::format("{}: cannot write the PNG file", file.string()));
}

ImageDifference CompareImages(const ImagePixels& a, const ImagePixels& b, int threshold) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return {255, 1.0};
  ImageDifference d;
  size_t differing = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const Color32 p = a.pixels[i], q = b.pixels[i];
    // The largest of the four channel differences: (10, 20, 30, 255) against (10, 26, 30, 250)
    // gives 6, which counts as differing at threshold 5 but not at 6.
    const int delta = std::max(std::max(std::abs(p.r - q.r), std::abs(p.g - q.g)), std::max(std::abs(p.b - q.b), std::abs(p.a - q.a)));
    d.maxChannelDelta = std::max(d.maxChannelDelta, delta);
    if (delta > threshold) ++differing;
  }
  // Two empty images would divide zero by zero, so their share is 0.
  d.differingShare = a.pixels.empty() ? 0 : static_cast<double>(differing) / static_cast<double>(a.pixels.size());
  return d;
}

}  // namespace engine::gfx

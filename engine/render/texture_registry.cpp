/*
 * Keeps format, filter and destroyed flag beside the textures, in one map guarded by a mutex.
 * Writers go through At, which adds a missing entry; readers use Find and fall back to defaults,
 * adding nothing. The map holds weak references, so it keeps no texture's pixels alive, and its
 * contents are dropped when the run state is reset.
 */
#include "engine/render/texture_registry.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/run_state.hpp"

namespace engine {
namespace {

struct Entry {
  TextureFormat format = TextureFormat::RGBA32;
  FilterMode filter = FilterMode::Bilinear;
  bool destroyed = false;
};

struct Registry {
  std::mutex mutex;
  // Ordered by control block, which a weak reference keeps allocated; an expired key therefore
  // cannot be mistaken for a newer texture.
  std::map<std::weak_ptr<const Texture2D>, Entry, std::owner_less<>> entries;
  size_t sweepAt = 64;

  // Call with the mutex held. Expired entries linger until the map reaches sweepAt. If 40 entries
  // survive a sweep the next comes at 80, if 10 survive at 64, so sweeps stay rare compared with
  // insertions.
  Entry& At(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture) throw std::invalid_argument("no texture given");
    if (entries.size() >= sweepAt) {
      std::erase_if(entries, [](const auto& kv) { return kv.first.expired(); });
      sweepAt = std::max<size_t>(64, entries.size() * 2);
    }
    return entries[texture];
  }
  const Entry* Find(const std::shared_ptr<const Texture2D>& texture) const {
    auto it = entries.find(texture);
    return it == entries.end() ? nullptr : &it->second;
  }
};

// Built on first call, so it is ready even for code that runs during static initialisation.
Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

std::shared_ptr<Texture2D> TextureRegistry::Create(int width, int height, TextureFormat format) {
  auto texture = std::make_shared<Texture2D>(width, height);
  // The texture is not shared yet, so its pixels are filled before taking the lock.
  if (format == TextureFormat::RGBA32)  // a new Texture2D is opaque black
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) texture->SetPixel(x, y, Color32{0, 0, 0, 0});
  std::lock_guard lock(R().mutex);
  R().At(texture).format = format;
  return texture;
}

TextureFormat TextureRegistry::GetFormat(const std::shared_ptr<const Texture2D>& texture) {
  std::lock_guard lock(R().mutex);
  const Entry* e = R().Find(texture);
  return e ? e->format : TextureFormat::RGBA32;
}

FilterMode TextureRegistry::GetFilterMode(const std::shared_ptr<const Texture2D>& texture) {
  std::lock_guard lock(R().mutex);
  const Entry* e = R().Find(texture);
  return e ? e->filter : FilterMode::Bilinear;
}

void TextureRegistry::SetFilterMode(const std::shared_ptr<const Texture2D>& texture, FilterMode mode) {
  std::lock_guard lock(R().mutex);
  R().At(texture).filter = mode;
}

void TextureRegistry::Destroy(const std::shared_ptr<const Texture2D>& texture) {
  std::lock_guard lock(R().mutex);
  // Only the flag changes; a texture made elsewhere gets its entry here.
  R().At(texture).destroyed = true;
}

bool TextureRegistry::IsDestroyed(const std::shared_ptr<const Texture2D>& texture) {
  if (!texture) return true;
  std::lock_guard lock(R().mutex);
  const Entry* e = R().Find(texture);
  return e != nullptr && e->destroyed;
}

void TextureRegistry::Reset() {
  std::lock_guard lock(R().mutex);
  R().entries.clear();
}

namespace {
// The textures a run made go with it.
const bool kForgottenWithTheRun = OnResetRunState([] { TextureRegistry::Reset(); });
}  // namespace

}  // namespace engine

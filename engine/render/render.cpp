// The render module's objects are headers only for now; this unit gives the library its archive.
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

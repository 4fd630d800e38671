/*
 * Builds the message of each resource error once, at construction, and keeps its parts for callers
 * that want them separately.
 */
#include "engine/assets/asset.hpp"

#include <fmt/format.h>

namespace engine {

// The base class is built before the members, so the message is formatted while the strings are
// still whole and only then are they moved.
InvalidCastError::InvalidCastError(std::string resource, std::string actualType, std::string wantedType)
    : std::runtime_error(fmt::format("resource '{}' is a {}, not a {}", resource, actualType, wantedType)),
      _resource(std::move(resource)),
      _actualType(std::move(actualType)),
      _wantedType(std::move(wantedType)) {}

namespace {
std::string FormatMessage(const std::string& file, const std::string& field, const std::string& problem) {
  if (field.empty()) return fmt::format("{}: {}", file, problem);
  return fmt::format("{}: field '{}': {}", file, field, problem);
}
}  // namespace

AssetFormatError::AssetFormatError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error(FormatMessage(file, field, problem)), _file(std::move(file)), _field(std::move(field)) {}

}  // namespace engine

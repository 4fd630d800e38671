/*
 * Gives window controls calls that lead to VexoReview, and reads the asset's fields from JSON.
 */
#include "sdk/ui/vexo_ui_manager_settings.hpp"

#include "sdk/ui/vexo_review.hpp"

namespace vexo {

void VexoUiManagerSettings::OpenReview() { VexoReview::ShowReview(); }

void VexoUiManagerSettings::ResultReview(int result) { VexoReview::ResultRating(result); }

void VexoUiManagerSettings::Read(const engine::JsonReader& r) {
  r.Field("mainCanvas", mainCanvas);
  r.Field("windowGroups", windowGroups);
  // Runs once the whole list is read, so the failure can name the index of the empty entry.
  for (size_t i = 0; i < windowGroups.size(); ++i)
    if (!windowGroups[i]) r.Member("windowGroups").Element(i).Fail("expected a window group, got null");
  r.Field("fontAsset", fontAsset);
}

}  // namespace vexo

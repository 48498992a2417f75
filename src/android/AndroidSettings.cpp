/*
 * Fills the static settings from the XML resource by way of a local record, so that a missing or
 * malformed file leaves the present values whole. InitSettings() builds its list afresh from those
 * values on each call, so it has to run after the load.
 */
#include "android/AndroidSettings.h"

#include <optional>

#include "android/AndroidSettingsContainer.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"

namespace grel {

std::vector<std::string> AndroidSettings::InitSettings() {
  // With the identifiers "abc" and "def" the last two entries are "chaping:abc:b" and
  // "quanping:def"; before a successful load they are still sent, as "chaping::b" and "quanping:".
  return {adAppId, adAppKey, "chaping:" + interstitialPlacementId + ":b", "quanping:" + fullScreenPlacementId};
}

void AndroidSettings::AndroidSettingsLoad() {
  const std::string resource = std::string("'") + kResourcePath + "'";
  std::optional<std::string> text = ResourceText::Load(kResourcePath);
  if (!text) {
    Log::Error("AndroidSettings: resource " + resource + " not found under '" + ResourceText::Root().string() +
               "'; the settings are not changed");
    return;
  }
  AndroidSettingsContainer record;
  std::string error;
  if (!AndroidSettingsContainer::FromXml(*text, record, error)) {
    const auto file = ResourceText::Locate(kResourcePath);
    Log::Error("AndroidSettings: resource " + resource + (file ? " ('" + file->string() + "')" : std::string()) +
               ": " + error + "; the settings are not changed");
    return;
  }
  // Reached only when all the elements have passed their checks. A field added to the record needs
  // its copy here and its place in the list of ResetForTest().
  adAppId = record.adAppId;
  adAppKey = record.adAppKey;
  interstitialPlacementId = record.interstitialPlacementId;
  fullScreenPlacementId = record.fullScreenPlacementId;
  bannerPlacementId = record.bannerPlacementId;
  analyticsAppId = record.analyticsAppId;
  analyticsChannel = record.analyticsChannel;
  shareLink = record.shareLink;
}

void AndroidSettings::ResetForTest() {
  for (std::string* s : {&adAppId, &adAppKey, &interstitialPlacementId, &fullScreenPlacementId, &bannerPlacementId,
                         &analyticsAppId, &analyticsChannel, &shareLink})
    s->clear();
}

}  // namespace grel

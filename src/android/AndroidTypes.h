#pragma once

namespace grel {

// Registers the Android bridges' components (showAds) with the type registry.
void RegisterAndroidTypes();

}  // namespace grel

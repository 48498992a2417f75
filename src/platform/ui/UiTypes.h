#pragma once
namespace grel {

// Registers the interface components and their fields (Canvas, UiRect, UiText, UiImage,
// UiButton, UiSlider) and the small behaviours built on them (UiSlideIn, UiFloatAway,
// UiMasterVolume), with the enums they use. Safe to call more than once.
void RegisterUiTypes();

}  // namespace grel

/*
 * Registers the interface's enums and components under text names, so that they can be reached by
 * name as well as through C++. Enums get a table of value and name pairs; components get a chain
 * of named member pointers for their fields and methods. The enum tables are filled before the
 * components whose fields use them. The names are string literals independent of the C++
 * identifiers, so renaming a member does not rename its entry.
 */
#include "platform/ui/UiTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/tween/Easing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFloatAway.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiMasterVolume.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlideIn.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace grel {

void RegisterUiTypes() {
  // Each value is paired with its name explicitly, so reordering the enumerators does not shift
  // the names, but a new enumerator has no name until it is added here.
  RegisterEnum<CanvasScaleMode>({{CanvasScaleMode::Fit, "Fit"}, {CanvasScaleMode::Match, "Match"},
                                  {CanvasScaleMode::ShortSide, "ShortSide"}});
  RegisterEnum<UiShape>({{UiShape::Rect, "Rect"},
                         {UiShape::RoundedRect, "RoundedRect"},
                         {UiShape::Circle, "Circle"},
                         {UiShape::Heart, "Heart"},
                         {UiShape::Arrow, "Arrow"}});
  RegisterEnum<TextAlign>({{TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}});
  RegisterEnum<TextVerticalAlign>(
      {{TextVerticalAlign::Top, "Top"}, {TextVerticalAlign::Middle, "Middle"}, {TextVerticalAlign::Bottom, "Bottom"}});
  RegisterEnum<TextEffect>({{TextEffect::None, "None"}, {TextEffect::Outline, "Outline"}, {TextEffect::Shadow, "Shadow"}});
  RegisterEnum<UiAxis>({{UiAxis::X, "X"}, {UiAxis::Y, "Y"}});
  // Easing names as Easing::Name writes them; left alone if the curves' own folder named them.
  if (EnumNames<Ease>::Table().empty()) {
    std::vector<std::pair<Ease, std::string>> eases;
    // Steps through the underlying integers, so it relies on the curves being numbered without
    // gaps from Linear to InOutExpo. A curve declared outside that range would be left without a
    // name.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutExpo); ++e)
      eases.emplace_back(Ease(e), std::string(Easing::Name(Ease(e))));
    RegisterEnum<Ease>(std::move(eases));
  }

  TypeRegistry::Register<Canvas>("Canvas")
      .Field("referenceWidth", &Canvas::referenceWidth)
      .Field("referenceHeight", &Canvas::referenceHeight)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder);

  // These are the inputs of UiRect::PlaceIn. The resulting pixel rect is worked out on demand and
  // so has no entry.
  TypeRegistry::Register<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("size", &UiRect::size)
      .Field("bleed", &UiRect::bleed)
      .Field("shrinkToFit", &UiRect::shrinkToFit)
      .Field("fitMargin", &UiRect::fitMargin);

  // Shares four field names with UiRect, whose values it replaces on an upright screen. Bleeding
  // and shrinking have no counterpart here, as PlaceIn reads them from the UiRect in both
  // orientations.
  TypeRegistry::Register<UiUprightRect>("UiUprightRect")
      .Field("anchorMin", &UiUprightRect::anchorMin)
      .Field("anchorMax", &UiUprightRect::anchorMax)
      .Field("pivot", &UiUprightRect::pivot)
      .Field("size", &UiUprightRect::size)
      .Field("offset", &UiUprightRect::offset);

  // The text is reachable both as a field and through SetText, which takes the string as its
  // argument and so can serve where a callable is wanted.
  TypeRegistry::Register<UiText>("UiText")
      .Field("text", &UiText::text)
      .Field("fontSize", &UiText::fontSize)
      .Field("minFontSize", &UiText::minFontSize)
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Field("verticalAlignment", &UiText::verticalAlignment)
      .Field("bold", &UiText::bold)
      .Field("effect", &UiText::effect)
      .Field("effectColor", &UiText::effectColor)
      .Field("effectSize", &UiText::effectSize)
      .Method("SetText", &UiText::SetText);

  // SetAlpha changes the transparency alone, whereas the color field carries all four channels.
  TypeRegistry::Register<UiImage>("UiImage")
      .Field("color", &UiImage::color)
      .Field("shape", &UiImage::shape)
      .Field("cornerRadius", &UiImage::cornerRadius)
      .Field("angle", &UiImage::angle)
      .Field("blocksTouches", &UiImage::blocksTouches)
      .Method("SetAlpha", &UiImage::SetAlpha);

  // The click event is registered as a field beside the plain settings. The pressed state has no
  // entry; the renderer asks the button for it while drawing.
  TypeRegistry::Register<UiButton>("UiButton")
      .Field("onClick", &UiButton::onClick)
      .Field("interactable", &UiButton::interactable)
      .Field("pressedShade", &UiButton::pressedShade)
      .Field("playClickSound", &UiButton::playClickSound)
      .Field("clickSound", &UiButton::clickSound)
      .Field("clickVolume", &UiButton::clickVolume)
      .Method("Click", &UiButton::Click)
      .Method("SetInteractable", &UiButton::SetInteractable);

  // SetValue clamps to 0..1 and notifies listeners; SetValueWithoutNotify is not registered.
  // Whether the slider is being dragged is left out too, being the passing state of a touch that
  // UiSystem keeps.
  TypeRegistry::Register<UiSlider>("UiSlider")
      .Field("value", &UiSlider::value)
      .Field("onValueChanged", &UiSlider::onValueChanged)
      .Field("interactable", &UiSlider::interactable)
      .Field("trackColor", &UiSlider::trackColor)
      .Field("fillColor", &UiSlider::fillColor)
      .Field("handleColor", &UiSlider::handleColor)
      .Method("SetValue", &UiSlider::SetValue);

  // SlideIn first jumps to the from position, so calling it on a panel already in place replays
  // the entrance. SlideOut ignores the delay field and deactivates the object at the end. Each
  // cancels the object's running tweens before it starts its own.
  TypeRegistry::Register<UiSlideIn>("UiSlideIn")
      .Field("axis", &UiSlideIn::axis)
      .Field("from", &UiSlideIn::from)
      .Field("to", &UiSlideIn::to)
      .Field("seconds", &UiSlideIn::seconds)
      .Field("delay", &UiSlideIn::delay)
      .Field("ease", &UiSlideIn::ease)
      .Field("overshoot", &UiSlideIn::overshoot)
      .Method("SlideIn", &UiSlideIn::SlideIn)
      .Method("SlideOut", &UiSlideIn::SlideOut);

  TypeRegistry::Register<UiFloatAway>("UiFloatAway")
      .Field("rise", &UiFloatAway::rise)
      .Field("seconds", &UiFloatAway::seconds)
      .Field("ease", &UiFloatAway::ease)
      .Field("loop", &UiFloatAway::loop)
      .Field("pause", &UiFloatAway::pause)
      .Method("Float", &UiFloatAway::Float);

  // SetVolume takes one float, the same argument a slider's onValueChanged passes on, which lets
  // the two be connected directly.
  TypeRegistry::Register<UiMasterVolume>("UiMasterVolume")
      .Field("slider", &UiMasterVolume::slider)
      .Method("SetVolume", &UiMasterVolume::SetVolume);
}

}  // namespace grel

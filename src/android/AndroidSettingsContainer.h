#pragma once
// The Android side's settings as written in the XML record "XML/androidSettings":
//
//   <AndroidSettingsContainer>
//     <adAppId>...</adAppId>                                  14 lowercase hexadecimal digits
//     <adAppKey>...</adAppKey>                                32 lowercase hexadecimal digits
//     <interstitialPlacementId>...</interstitialPlacementId>  14 lowercase hexadecimal digits
//     <fullScreenPlacementId>...</fullScreenPlacementId>      14 lowercase hexadecimal digits
//     <bannerPlacementId>...</bannerPlacementId>              14 lowercase hexadecimal digits
//     <analyticsAppId>...</analyticsAppId>                    32 uppercase hexadecimal digits
//     <analyticsChannel>...</analyticsChannel>                any text but an empty one
//     <shareLink>https://...</shareLink>                      empty, or an http(s) link without spaces
//   </AndroidSettingsContainer>
//
// Every element is required, once. White space around a value is dropped. Child elements are
// matched by exact name and must not be in a namespace; others are ignored.
#include <string>
#include <string_view>

namespace grel {

struct AndroidSettingsContainer {
  std::string adAppId;
  std::string adAppKey;
  std::string interstitialPlacementId;
  std::string fullScreenPlacementId;
  std::string bannerPlacementId;
  std::string analyticsAppId;
  std::string analyticsChannel;
  std::string shareLink;

  // Reads the record from the whole XML text. On failure returns false, leaves out untouched and
  // sets error to a one-line reason; it starts with "line L, column C" of the fault, then says
  // what is wrong.
  static bool FromXml(std::string_view text, AndroidSettingsContainer& out, std::string& error);
};

}  // namespace grel

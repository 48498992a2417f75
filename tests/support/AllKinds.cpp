/*
 * Makes the test component known to the type registry, tying each name a scene or template file
 * may use to the member it fills. The names of the Style values and one shared Tint asset are
 * added as well, so enum and asset fields have something to refer to.
 */
#include "support/AllKinds.h"

#include "platform/data/AssetLibrary.h"
#include "platform/data/FieldCodec.h"

namespace grel::test {

void RegisterAllKinds() {
  RegisterEnum<Style>({{Style::Plain, "Plain"}, {Style::Fancy, "Fancy"}, {Style::Wild, "Wild"}});
  TypeRegistry::Register<AllKinds>("AllKinds")
      .Field("flag", &AllKinds::flag)
      .Field("count", &AllKinds::count)
      .Field("speed", &AllKinds::speed)
      .Field("text", &AllKinds::text)
      .Field("style", &AllKinds::style)
      .Field("size", &AllKinds::size)
      .Field("offset", &AllKinds::offset)
      .Field("tint", &AllKinds::tint)
      .Field("numbers", &AllKinds::numbers)
      .Field("weights", &AllKinds::weights)
      .Field("targets", &AllKinds::targets)
      .Field("anchor", &AllKinds::anchor)
      .Field("recorder", &AllKinds::recorder)
      .Field("prefab", &AllKinds::prefab)
      .Field("asset", &AllKinds::asset)
      .Field("plain", &AllKinds::plain)
      .Field("withInt", &AllKinds::withInt)
      .Field("withVector", &AllKinds::withVector);
  // Filed under the name "Strong", by which the asset field can refer to it.
  AssetLibrary<Tint>::Add("Strong", std::make_shared<Tint>(Tint{0.9f}));
}

}  // namespace grel::test

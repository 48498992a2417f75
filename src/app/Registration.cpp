/*
 * Fills the type registry by calling the registration function of one module after another,
 * starting with Transform. It has to run before a scene is loaded, because scene files refer to
 * types and assets by name. A new module needs its call added here, with assets ahead of whatever
 * names them.
 */
#include "app/Registration.h"

#include "android/AndroidTypes.h"
#include "app/DemoBehaviours.h"
#include "app/PatternPreview.h"
#include "app/SandboxGame.h"
#include "modes/ModeTypes.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SynthClips.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldCodec.h"
#include "modes/ModeTypes.h"
#include "patterns/PatternTypes.h"
#include "shell/ShellTypes.h"
#include "tiles/TileTypes.h"
#include "tileworld/TileWorldTypes.h"
#include "traingame/TrainGameTypes.h"

namespace grel {

void RegisterAllTypes() {
  TypeRegistry::Register<Transform>("Transform");
  // Assets first: scene files name them.
  RegisterRenderTypes();
  RegisterSynthClips();
  RegisterAnimationAssets();
  RegisterAnimationTypes();
  RegisterAudioTypes();
  RegisterPhysicsTypes();
  RegisterUiTypes();
  RegisterTileWorldTypes();
  RegisterTileTypes();
  RegisterPatternTypes();
  RegisterModeTypes();
  RegisterShellTypes();
  RegisterModeTypes();
  RegisterAndroidTypes();
  RegisterTrainGameTypes();
  RegisterDemoTypes();
  // Besides its types, this adds the FloatingTextPop clip and controller to the asset library,
  // unless that controller is already there.
  RegisterSandboxTypes();
  RegisterPatternPreviewTypes();
}

}  // namespace grel

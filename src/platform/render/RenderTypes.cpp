/*
 * Ties the drawing components to the type registry, pairing a text name with a pointer to each
 * exposed member. The names are separate from the C++ identifiers, so renaming a member does not
 * rename its field. Nothing is drawn here; the renderer reads the members themselves each frame.
 */
#include "platform/render/RenderTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightTurner.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleBurst.h"

namespace grel {

void RegisterRenderTypes() {
  Mesh::RegisterBuiltins();
  Palette::RegisterBuiltins();

  // Fog is drawn only while fogEnd exceeds fogStart, so 10 and 10 turn it off. The renderer clamps
  // vignette to 0..1.
  TypeRegistry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("vignette", &Camera::vignette)
      .Field("fogStart", &Camera::fogStart)
      .Field("fogEnd", &Camera::fogEnd)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize);

  // The draw cache (drawModel_, drawCenter_ and so on) is left out because Gather rebuilds it when
  // the transform's version or the mesh changes.
  TypeRegistry::Register<MeshDrawer>("MeshDrawer")
      .Field("mesh", &MeshDrawer::mesh)
      .Field("material", &MeshDrawer::material)
      .Field("castShadows", &MeshDrawer::castShadows)
      .Field("tint", &MeshDrawer::tint);

  // A null material is valid: the renderer falls back to the one named "Particle", or makes its
  // own.
  TypeRegistry::Register<ParticleBurst>("ParticleBurst")
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("burstCount", &ParticleBurst::burstCount)
      .Field("startSpeed", &ParticleBurst::startSpeed)
      .Field("startSize", &ParticleBurst::startSize)
      .Field("endSize", &ParticleBurst::endSize)
      .Field("startColor", &ParticleBurst::startColor)
      .Field("endColor", &ParticleBurst::endColor)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("spreadAngle", &ParticleBurst::spreadAngle)
      .Field("loop", &ParticleBurst::loop)
      .Field("playOnCreate", &ParticleBurst::playOnCreate)
      .Field("material", &ParticleBurst::material)
      .Method("Play", &ParticleBurst::Play)
      .Method("Stop", &ParticleBurst::Stop);

  // A shadowStrength of 0 skips the shadow pass even with shadows on, and a negative intensity
  // counts as 0.
  TypeRegistry::Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient)
      .Field("groundAmbient", &Light::groundAmbient)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);

  TypeRegistry::Register<LightTurner>("LightTurner").Field("degreesPerSecond", &LightTurner::degreesPerSecond);
}

}  // namespace grel

#include "platform/render/RenderTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightTurner.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleSystem.h"

namespace grel {

void RegisterRenderTypes() {
  Mesh::RegisterBuiltins();
  Palette::RegisterBuiltins();

  TypeRegistry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize);

  TypeRegistry::Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows);

  TypeRegistry::Register<ParticleSystem>("ParticleSystem")
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("spreadAngle", &ParticleSystem::spreadAngle)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnCreate", &ParticleSystem::playOnCreate)
      .Field("material", &ParticleSystem::material)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);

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

/*
 * Draws camera images through shader materials, with values taken from component fields. A
 * single-pass effect makes its material on creation; for each image the shared OnRenderImage has
 * the subclass write its properties into that material, then blits once. BlurController instead
 * makes its material on first use and chains several blits through pooled temporary textures. In
 * both cases the component owns the material and gives it up in OnDestroy. The property names are
 * plain strings that have to match those in the shaders.
 */
#include "geometry/screen_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/adopt.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

/// A material of the effect's own, outside the asset table.
Ref<Material> CreateOwnedMaterial(Ref<Shader> shader, const std::string& name) {
  // The name is set before the move, because `made` is empty once the engine has adopted the
  // material.
  Engine& engine = Engine::Current();
  auto made = std::make_unique<Material>(std::move(shader));
  made->SetName(name);
  return Adopt(engine, std::move(made));
}

void ReleaseOwnedMaterial(Ref<Material>& material) {
  // At the engine's end the object table lets every object go by itself.
  Engine* engine = Engine::TryCurrent();
  // The id is needed for the removal, so the reference is cleared only afterwards. It is cleared
  // on every path, which makes a second call harmless.
  if (engine && !engine->IsQuitting() && material) engine->Objects().Remove(material.Id());
  material.Reset();
}

glm::vec4 AsVector(glm::vec2 value) { return {value.x, value.y, 0, 0}; }

/// Eases `current` toward `target` as a critically damped spring that arrives in about
/// `smoothTime` seconds, keeping its speed in `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps the division below finite: a smoothTime of 0 gives an omega of 20000 and an
  // almost immediate arrival.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368. It stays between
  // 0 and 1 for any positive x, so a long frame cannot make the spring blow up.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  // From 0 toward 1 at rest, with smoothTime 0.1 and deltaTime 0.05, omega is 20 and x is 1. Then
  // change is -1, temp is -1, velocity becomes about 7.37 and the result about 0.26.
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (result > target)) {
    // The two sides agree when a rise has overshot or a fall has reached or passed the target.
    // Clearing the speed as well keeps the next call from carrying the value beyond it.
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

void SinglePassScreenEffect::Describe(TypeBuilder<SinglePassScreenEffect>& type) {
  type.Named("Geometry.SinglePassScreenEffect")
      .Base<Component>()
      .Field("shader", &SinglePassScreenEffect::shader);
}

void SinglePassScreenEffect::OnCreate() { MakeMaterial(); }

// The shader is read at this moment only; assigning another one later leaves the existing material
// in use. Without a shader the material stays empty, which OnRenderImage allows for.
void SinglePassScreenEffect::MakeMaterial() {
  if (shader) material = CreateOwnedMaterial(shader, LogName());
}

void SinglePassScreenEffect::OnDestroy() { ReleaseOwnedMaterial(material); }

void SinglePassScreenEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  Material* own = material.Get();
  // Properties are written anew for every image, so a changed field shows in the next one drawn.
  if (own) SetProperties(*own);
  Graphics::Blit(&source, &destination, own);
}

void Dissolve::Describe(TypeBuilder<Dissolve>& type) {
  type.Named("Geometry.Dissolve")
      .Base<SinglePassScreenEffect>()
      .Field("Progress", &Dissolve::Progress)
      .Field("Gradient", &Dissolve::Gradient)
      .Field("Offset", &Dissolve::Offset)
      .Field("Scale", &Dissolve::Scale)
      .Field("DissolveMask", &Dissolve::DissolveMask)
      .Field("DissolveColor", &Dissolve::DissolveColor)
      .Field("PerspectiveFactor", &Dissolve::PerspectiveFactor);
}

void Dissolve::SetProperties(Material& target) {
  const glm::vec3 camera = GetTransform().Position();
  // Offset is an output here: any value set from outside is overwritten at each image. A camera at
  // x 10, y 4 with a PerspectiveFactor of 0.5 gives (5, 2).
  Offset = glm::vec2(camera.x, camera.y) * PerspectiveFactor;
  target.SetFloat("_Gradient", Gradient);
  target.SetFloat("_Progress", Progress);
  target.SetVector("_Offset", AsVector(Offset));
  target.SetVector("_Scale", AsVector(Scale));
  target.SetTexture("_Mask", DissolveMask);
  target.SetColor("_DissolveColor", DissolveColor);
}

void DirectionalBlur::Describe(TypeBuilder<DirectionalBlur>& type) {
  type.Named("Geometry.DirectionalBlur")
      .Base<SinglePassScreenEffect>()
      .Field("smoothTime", &DirectionalBlur::smoothTime)
      .Field("Progress", &DirectionalBlur::Progress)
      .Field("blurStrength", &DirectionalBlur::blurStrength)
      .Field("ScreenSpaceCenter", &DirectionalBlur::ScreenSpaceCenter)
      .Field("actualProgress", &DirectionalBlur::actualProgress)
      .Field("progressVelocity", &DirectionalBlur::progressVelocity);
}

float DirectionalBlur::Dpi() {
  const float dpi = Screen::Of(Engine::Current()).Dpi();
  return dpi > 0 ? dpi : DefaultDpi;
}

void DirectionalBlur::OnCreate() {
  // The null test has to come first, since the support check dereferences the shader. Returning
  // early leaves the material empty.
  if (!shader || !SystemInfo::SupportsShader(*shader)) {
    Engine::Current().Logger().Error("Shader not supported");
    SetEnabled(false);
    return;
  }
  MakeMaterial();
  // The dereference relies on the check above: with a shader present, MakeMaterial has just filled
  // `material`. The density is written once, whereas SetProperties reads Dpi again for each image.
  material->SetFloat("_ScreenDensity", Dpi());
}

void DirectionalBlur::SetProperties(Material& target) {
  // Each call advances the easing by one step; actualProgress and progressVelocity carry its state
  // to the next image.
  actualProgress = SmoothDamp(actualProgress, Progress, progressVelocity, smoothTime,
                              Engine::Current().Time().DeltaTime());
  target.SetVector("_Center", AsVector(ScreenSpaceCenter));
  // At full progress, with the default strength and DefaultDpi, this is 1 * 0.002 * 458 = 0.916.
  target.SetFloat("_Progress", actualProgress * blurStrength * Dpi());
}

void Deform::Describe(TypeBuilder<Deform>& type) {
  type.Named("Geometry.Deform")
      .Base<SinglePassScreenEffect>()
      .Field("Progress", &Deform::Progress)
      .Field("Force", &Deform::Force)
      .Field("Gradient", &Deform::Gradient)
      .Field("Offset", &Deform::Offset)
      .Field("Scale", &Deform::Scale)
      .Field("Mask", &Deform::Mask);
}

void Deform::SetProperties(Material& target) {
  target.SetFloat("_Gradient", Gradient);
  target.SetFloat("_Force", Force);
  target.SetFloat("_Progress", Progress);
  // Offset is passed on as set, unlike in Dissolve, which derives it from the camera.
  target.SetVector("_Offset", AsVector(Offset));
  target.SetVector("_Scale", AsVector(Scale));
  target.SetTexture("_DeformTexture", Mask);
}

void ShockWave::Describe(TypeBuilder<ShockWave>& type) {
  type.Named("Geometry.ShockWave")
      .Base<SinglePassScreenEffect>()
      .Field("Progress", &ShockWave::Progress)
      .Field("WaveWidth", &ShockWave::WaveWidth)
      .Field("Force", &ShockWave::Force)
      .Field("Origin", &ShockWave::Origin);
}

void ShockWave::SetProperties(Material& target) {
  target.SetFloat("_Progress", Progress);
  target.SetFloat("_Width", WaveWidth);
  target.SetFloat("_Force", Force);
  target.SetVector("_Origin", AsVector(Origin));
}

void Inverter::Describe(TypeBuilder<Inverter>& type) {
  type.Named("Geometry.Inverter")
      .Base<SinglePassScreenEffect>()
      .Field("Progress", &Inverter::Progress)
      .Field("Center", &Inverter::Center);
}

void Inverter::SetProperties(Material& target) {
  // The size is read for each image, so the circle follows a change of resolution.
  const Screen& screen = Screen::Of(Engine::Current());
  target.SetFloat("_Progress", Progress);
  target.SetFloat("_screenW", static_cast<float>(screen.Width()));
  target.SetFloat("_screenH", static_cast<float>(screen.Height()));
  target.SetFloat("_centerX", Center.x);
  target.SetFloat("_centerY", Center.y);
}

void BlurController::Describe(TypeBuilder<BlurController>& type) {
  type.Named("Geometry.BlurController")
      .Base<Component>()
      .Field("iterations", &BlurController::iterations)
      .Field("blurSpread", &BlurController::blurSpread)
      .Field("blurShader", &BlurController::blurShader)
      .Field("targetTexture", &BlurController::targetTexture);
}

void BlurController::OnDestroy() { ReleaseOwnedMaterial(material); }

Material* BlurController::BlurMaterial() {
  // A failed attempt leaves `material` empty, so a component that is enabled again repeats the
  // check.
  if (!material) {
    if (!blurShader || !SystemInfo::SupportsShader(*blurShader)) {
      Engine::Current().Logger().Error("Shader not supported");
      SetEnabled(false);
      return nullptr;
    }
    material = CreateOwnedMaterial(blurShader, LogName());
  }
  return material.Get();
}

void BlurController::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  Material* blur = BlurMaterial();
  if (!blur) {
    // The image still has to reach the destination when there is no material, so it is copied
    // unblurred.
    Graphics::Blit(&source, &destination);
    return;
  }
  RenderTexturePool& pool = RenderTexturePool::Of(Engine::Current());
  // A quarter of the size each way, and never less than one texel.
  const int width = std::max(1, source.Width() / 4), height = std::max(1, source.Height() / 4);
  // A 1920 by 1080 source gives 480 by 270. From here on `blurred` holds the one temporary that
  // must go back to the pool.
  Ref<RenderTexture> blurred = pool.GetTemporary(width, height);
  const glm::vec2 down[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  Graphics::BlitMultiTap(&source, blurred.Get(), blur, down);
  for (int32_t i = 0; i < iterations; ++i) {
    // A pass cannot read and write the same texture, so it draws into a second one. With
    // `iterations` at 0 or below, only the down-sample remains.
    Ref<RenderTexture> next = pool.GetTemporary(width, height);
    // The default spread of 0.6 gives offsets of 0.5, 1.1 and 1.7 over three passes.
    const float o = 0.5f + static_cast<float>(i) * blurSpread;
    const glm::vec2 cone[] = {{-o, -o}, {-o, o}, {o, o}, {o, -o}};
    Graphics::BlitMultiTap(blurred.Get(), next.Get(), blur, cone);
    // Released only after the blit has read it; `next` then takes its place, so at most two
    // temporaries are held at a time.
    pool.ReleaseTemporary(blurred);
    blurred = next;
  }
  if (RenderTexture* target = targetTexture.Get()) {
    Graphics::Blit(&source, &destination);
    Graphics::Blit(blurred.Get(), target);
  } else {
    Graphics::Blit(blurred.Get(), &destination);
  }
  // Both branches have finished reading the last temporary by now, which balances the remaining
  // GetTemporary.
  pool.ReleaseTemporary(blurred);
}

}  // namespace cf

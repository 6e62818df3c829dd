/*
 * Draws one camera's view: gathers the items in sight, fills the shader globals, renders the sun's
 * shadow map if an opaque item receives shadows, then clears the target and draws opaque items
 * before transparent ones. The shadow step reads the gathered items and the screen size and writes
 * the shadow fields of the globals, so it has to stand between them and the main drawing. For each
 * list, sorting brings like draws together, MakeBatches joins neighbours and uploads their
 * instances, and each batch becomes one instanced draw.
 */
#include "engine/render/camera_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

// The first queue that counts as transparent: 2499 is still opaque.
constexpr int kTransparentQueue = 2500;

bool IsTransparent(const DrawItem& item) {
  return item.material->RenderQueue() >= kTransparentQueue;
}

/// Whether `box` (in view space) reaches into the view volume.
bool InView(const Bounds& box, glm::vec2 half, float nearPlane, float farPlane) {
  const glm::vec3 min = box.Min(), max = box.Max();
  // The boxes are compared axis by axis and touching counts as inside. Depth needs no sign change,
  // since view z grows into the picture.
  return max.x >= -half.x && min.x <= half.x && max.y >= -half.y && min.y <= half.y &&
         max.z >= nearPlane && min.z <= farPlane;
}

Bounds ItemBounds(const DrawItem& item) {
  return TransformBounds(item.mesh->GetBounds(), item.world);
}

bool SameDraw(const DrawItem& a, const DrawItem& b, bool byMaterial) {
  // The shadow pass leaves byMaterial off: its casters share one shader, so only the geometry has
  // to match.
  return a.mesh == b.mesh && a.subMesh == b.subMesh &&
         (!byMaterial || (a.material == b.material && a.overridesKey == b.overridesKey));
}

/// Whether every value of `one` that is no per-instance colour has its like in `other`.
bool ValuesWithin(const MaterialProperties& one, const MaterialProperties& other,
                  const Shader& shader) {
  for (const auto& [name, value] : one.All()) {
    // Each instance brings its own value for these, so a difference here does not keep two
    // materials apart.
    if (shader.IsInstanced(name)) continue;
    const MaterialValue* match = other.Find(name);
    if (!match || match->value != value.value) return false;
  }
  return true;
}

bool DrawsAlike(const Material& a, const Material& b) {
  if (&a == &b) return true;
  if (a.GetShader() != b.GetShader() || a.RenderQueue() != b.RenderQueue() ||
      a.Keywords() != b.Keywords())
    return false;
  const Shader& shader = *a.GetShader();
  // Both directions are needed. If a holds x = 1 and b holds x = 1 and y = 2, the first check
  // passes and only the second finds y.
  return ValuesWithin(a.Properties(), b.Properties(), shader) &&
         ValuesWithin(b.Properties(), a.Properties(), shader);
}

}  // namespace

// The view matrix is taken once, here, for culling, shadow fitting and depth sorting, while Draw
// asks the camera for its combined matrix. The camera should therefore stay still between
// construction and Draw.
CameraPass::CameraPass(RenderSystem& owner, GpuDevice& gpu, const Camera& drawn)
    : system(owner), device(gpu), camera(drawn), view(drawn.ViewMatrix()) {}

void CameraPass::Gather() {
  const glm::vec2 half(camera.OrthographicSize() * camera.Aspect(), camera.OrthographicSize());
  for (const Ref<Renderer>& ref : system.Renderers()) {
    Renderer* renderer = ref.Get();
    if (!renderer || !camera.DrawsLayer(renderer->Owner().Layer())) continue;
    if (!InView(TransformBounds(renderer->WorldBounds(), view), half, camera.NearClipPlane(),
                camera.FarClipPlane()))
      continue;
    renderer->GatherDraws(camera, items);
  }
  // This must come before AlikeMaterial and IsTransparent, which use the material and its shader
  // without checking for null.
  std::erase_if(items, [](const DrawItem& item) {
    return !item.mesh || !item.material || !item.material->GetShader();
  });
  // Each item's colours were taken from its own material; the draw may go with a like one.
  for (DrawItem& item : items) item.material = AlikeMaterial(item.material);
  if (const Material* replacement = camera.OpaqueReplacement().Get();
      replacement && replacement->GetShader())
    for (DrawItem& item : items) {
      // The item's own queue decides whether it is replaced; from then on the replacement's queue
      // decides where it is drawn.
      if (IsTransparent(item)) continue;
      item.material = replacement;
      item.overrides = nullptr;
      // The key goes together with the pointer, because batching compares only the key while
      // ApplyProperties receives the pointer.
      item.overridesKey = 0;
      // With no opaque receivers left, Draw skips the shadow map altogether.
      item.castShadows = item.receiveShadows = false;
    }
}

// Remembers its answer for each material, so the full comparison runs once per material and pass.
// Only the first of each group is compared: after A, B like A, and C, the list holds (A, A), (B,
// A), (C, C), and a new D is checked against A and C alone.
const Material* CameraPass::AlikeMaterial(const Material* material) {
  for (const auto& [seen, first] : alike)
    if (seen == material) return first;
  const Material* first = material;
  for (const auto& [seen, itsFirst] : alike)
    if (seen == itsFirst && DrawsAlike(*seen, *material)) {
      first = seen;
      break;
    }
  alike.emplace_back(material, first);
  return first;
}

void CameraPass::Draw(RenderTexture* target) {
  Gather();
  Engine& engine = Engine::Current();
  globals.viewProjection = camera.ViewProjectionMatrix();
  globals.time = {engine.Time().Time(), engine.Time().DeltaTime(), 0, 0};
  const glm::vec2 size = device.TargetSize(target);
  // DrawShadows reads the height from here to choose its resolution, so this is set before it
  // runs.
  globals.screen = {size.x, size.y, 1 / size.x, 1 / size.y};
  if (const Light* light = Light::Sun().Get()) {
    globals.lightDirection = light->Direction();
    globals.lightColor = glm::vec3(light->Color()) * light->Intensity();
    globals.ambientSky = glm::vec3(light->AmbientSky());
    globals.ambientGround = glm::vec3(light->AmbientGround());
    const bool receivers = std::any_of(items.begin(), items.end(), [](const DrawItem& item) {
      return item.receiveShadows && !IsTransparent(item);
    });
    if (light->Shadows() != LightShadows::None && receivers) DrawShadows(*light);
  }
  // One stamp stands for one state of the globals, so it is taken once the shadow fields are
  // final. DrawShadows takes another for its own matrix.
  stamp = device.NextGlobalsStamp();

  // Bound only now, because DrawShadows binds the shadow map for its own drawing.
  device.BindTarget(target);
  const CameraClearFlags flags = camera.ClearFlags();
  device.Clear(flags == CameraClearFlags::SolidColor, camera.BackgroundColor(),
               flags != CameraClearFlags::Nothing);

  std::vector<const DrawItem*> opaque, transparent;
  // These lists point into items, which must not grow or be reordered until both are drawn.
  for (const DrawItem& item : items) (IsTransparent(item) ? transparent : opaque).push_back(&item);
  DrawItems(opaque, false);
  DrawItems(transparent, true);
}

void CameraPass::DrawShadows(const Light& light) {
  // Only the light's rotation counts. Leaving out its position keeps the texel grid below fixed in
  // the world when the light object is moved without turning.
  const glm::mat4 lightView = glm::inverse(glm::mat4_cast(light.GetTransform().Rotation()));
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The bounds start inside out, so the first box replaces them whole. Draw calls this only when
  // there is at least one receiver.
  glm::vec3 receiversMin(kInfinity), receiversMax(-kInfinity);
  for (const DrawItem& item : items)
    if (item.receiveShadows && !IsTransparent(item)) {
      const Bounds box = TransformBounds(ItemBounds(item), lightView);
      receiversMin = glm::min(receiversMin, box.Min());
      receiversMax = glm::max(receiversMax, box.Max());
    }
  // The camera's view volume, seen from the light.
  const glm::mat4 cameraToWorld = glm::inverse(view);
  const glm::vec2 half(camera.OrthographicSize() * camera.Aspect(), camera.OrthographicSize());
  glm::vec2 viewMin(kInfinity), viewMax(-kInfinity);
  // The three bits of the number choose the sides: corner 5, binary 101, is right, bottom and far.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 local((corner & 1 ? 1.0f : -1.0f) * half.x,
                          (corner & 2 ? 1.0f : -1.0f) * half.y,
                          corner & 4 ? camera.FarClipPlane() : camera.NearClipPlane());
    const glm::vec3 seen = glm::vec3(lightView * cameraToWorld * glm::vec4(local, 1));
    viewMin = glm::min(viewMin, glm::vec2(seen));
    viewMax = glm::max(viewMax, glm::vec2(seen));
  }
  // The map covers only where the receivers and the view overlap, so that its texels are not spent
  // on ground nobody sees.
  glm::vec2 min = glm::max(glm::vec2(receiversMin), viewMin);
  glm::vec2 max = glm::min(glm::vec2(receiversMax), viewMax);
  // Without an overlap no map is drawn and the shadow fields of the globals stay as they were.
  if (min.x >= max.x || min.y >= max.y) return;

  // Square texels, snapped to the texel grid so that the shadows do not crawl as the view moves.
  const float extent = std::max(max.x - min.x, max.y - min.y) * 1.02f;
  // No finer than the pixels that show them: a bigger map costs its whole area to draw each frame
  // and sharpens nothing. Rounded up to steps of 256, so that a moving view seldom resizes it.
  const float pixelsPerUnit = globals.screen.y / (2 * camera.OrthographicSize());
  // For example, an extent of 20 units at orthographicSize 5 on 1080 pixels is 108 pixels a unit,
  // or 2160 pixels, which rounds up to 2304. A light with a ShadowResolution of 2048 would then
  // get 2048.
  const int needed = static_cast<int>(std::ceil(extent * pixelsPerUnit / 256)) * 256;
  const int resolution = std::clamp(std::min(light.ShadowResolution(), needed), 256, 4096);
  const float texel = extent / static_cast<float>(resolution);
  const glm::vec2 center = (min + max) * 0.5f;
  // Rounding down moves the window by less than a texel. The 2% added to the extent covers that:
  // even at 256 texels it leaves about 2.5 spare on each side.
  min = glm::floor((center - extent * 0.5f) / texel) * texel;
  max = min + glm::vec2(extent);

  std::vector<DrawItem> casters;
  float nearest = receiversMin.z;
  for (const Ref<Renderer>& ref : system.Renderers()) {
    Renderer* renderer = ref.Get();
    if (!renderer || !renderer->CastsShadows() || !camera.DrawsLayer(renderer->Owner().Layer()))
      continue;
    const Bounds box = TransformBounds(renderer->WorldBounds(), lightView);
    // A caster is dropped if it lies beside the window or beyond the farthest receiver. One nearer
    // to the light is kept however far off it is, and the camera's view is not tested, since
    // things out of sight can still throw shadows into it.
    if (box.Max().x < min.x || box.Min().x > max.x || box.Max().y < min.y || box.Min().y > max.y ||
        box.Min().z > receiversMax.z)
      continue;
    const size_t before = casters.size();
    renderer->GatherDraws(camera, casters);
    for (size_t i = before; i < casters.size(); ++i)
      if (casters[i].castShadows && casters[i].material && !IsTransparent(casters[i]))
        nearest = std::min(nearest, box.Min().z);
  }
  std::erase_if(casters, [](const DrawItem& item) {
    return !item.mesh || !item.material || !item.castShadows || IsTransparent(item);
  });

  // One unit of slack at each end keeps surfaces that lie right on the bounds from being clipped.
  const glm::mat4 projection =
      glm::orthoLH_NO(min.x, max.x, min.y, max.y, nearest - 1, receiversMax.z + 1);
  const glm::mat4 lightViewProjection = projection * lightView;
  const GLuint map = device.BindShadowMap(resolution);
  // The depth is cleared even if the caster program turns out to be unavailable, so the map never
  // shows an earlier drawing.
  device.Clear(false, {}, true);

  const Shader* casterShader = device.EngineShader("shadow_caster");
  if (GpuProgram* program = device.Program(*casterShader, {}, 0)) {
    std::vector<const DrawItem*> sorted;
    for (const DrawItem& item : casters) sorted.push_back(&item);
    // Order by mesh and submesh is enough here, as the batches ignore materials.
    std::sort(sorted.begin(), sorted.end(), [](const DrawItem* a, const DrawItem* b) {
      return std::pair(a->mesh->Id().generation, a->subMesh) <
             std::pair(b->mesh->Id().generation, b->subMesh);
    });
    ShaderGlobals shadowGlobals = globals;
    shadowGlobals.viewProjection = lightViewProjection;
    device.UseProgram(*program);
    device.ApplyState(program->state);
    device.ApplyGlobals(*program, shadowGlobals, device.NextGlobalsStamp());
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves. It is switched off again below because it would shift the main
    // drawing too.
    glPolygonOffset(1.5f, 2.0f);
    for (const Batch& batch : MakeBatches(sorted, false))
      device.DrawMesh(*sorted[batch.first]->mesh, sorted[batch.first]->subMesh, batch.first,
                      batch.count);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // From world space to shadow-map coordinates and depth, each 0 to 1.
  const glm::mat4 toTexture =
      glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  // These fields are set after the casters are drawn, from a copy of the globals, so the camera's
  // own matrix is still in place for the main pass.
  globals.shadowMap = map;
  globals.shadowMatrix = toTexture * lightViewProjection;
  // The bias of one and a half texels is a length in world units; the value after it is one texel
  // in map coordinates.
  globals.shadowParams = {light.ShadowStrength(), texel * 1.5f,
                          1.0f / static_cast<float>(resolution), 1};
}

// Only neighbours are joined, so the caller must sort first: A A B A gives batches of 2, 1 and 1.
// Every item is uploaded in list order, which makes a batch's first index both its place in the
// list and its first instance.
std::vector<CameraPass::Batch> CameraPass::MakeBatches(const std::vector<const DrawItem*>& sorted,
                                                       bool byMaterial) {
  std::vector<Batch> batches;
  std::vector<InstanceData> instances;
  instances.reserve(sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) {
    const DrawItem& item = *sorted[i];
    instances.push_back({item.world, item.color, item.emission});
    if (!batches.empty() && SameDraw(*sorted[batches.back().first], item, byMaterial))
      ++batches.back().count;
    else
      batches.push_back({i, 1});
  }
  device.UploadInstances(instances);
  return batches;
}

void CameraPass::DrawItems(std::vector<const DrawItem*>& sorted, bool transparent) {
  if (sorted.empty()) return;
  // Orders by the costliest changes first: within a queue, shader, then material, then mesh.
  // Opaque items use this alone, since the depth buffer sorts out which is in front.
  auto key = [](const DrawItem& item) {
    return std::tuple(item.material->RenderQueue(), item.material->GetShader().Id().generation,
                      item.material->Id().generation, item.mesh->Id().generation, item.subMesh,
                      item.overridesKey);
  };
  if (transparent) {
    // Depth is measured at the object's origin, not at its nearest point.
    auto depth = [this](const DrawItem& item) { return (view * item.world[3]).z; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const DrawItem* a, const DrawItem* b) {
      const int queueA = a->material->RenderQueue(), queueB = b->material->RenderQueue();
      if (queueA != queueB) return queueA < queueB;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      const float depthA = depth(*a), depthB = depth(*b);
      if (depthA != depthB) return depthA > depthB;  // far first
      // At equal depth the key brings like draws together so they can still share a batch, and
      // full ties keep the order in which they were gathered.
      return key(*a) < key(*b);
    });
  } else {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const DrawItem* a, const DrawItem* b) { return key(*a) < key(*b); });
  }

  const Material* appliedMaterial = nullptr;
  uint64_t appliedOverrides = 0;
  const GpuProgram* appliedProgram = nullptr;
  for (const Batch& batch : MakeBatches(sorted, true)) {
    const DrawItem& item = *sorted[batch.first];
    const Shader& shader = *item.material->GetShader();
    auto* program = device.Program(shader, item.material->Keywords(), 0);
    // The skipped items keep their places in the uploaded instances, so the later batches' indices
    // still hold.
    if (!program) continue;
    if (program != appliedProgram) {
      device.UseProgram(*program);
      device.ApplyState(program->state);
      // Property values belong to a program, so after a switch they must be applied again even for
      // the same material.
      appliedMaterial = nullptr;
      appliedProgram = program;
    }
    device.ApplyGlobals(*program, globals, stamp);
    if (item.material != appliedMaterial || item.overridesKey != appliedOverrides) {
      device.ApplyProperties(*program, item.material, item.overrides);
      appliedMaterial = item.material;
      appliedOverrides = item.overridesKey;
    }
    device.DrawMesh(*item.mesh, item.subMesh, batch.first, batch.count);
  }
}

}  // namespace cf

/*
 * Runs the render module with no graphics device and checks the work that is done on the CPU.
 * Components keep their data and bounds while drawing and reading back do nothing; time-based
 * behaviour is driven by stepping the engine in frames of 1/60 s. Other tests cover pooled
 * targets, PNG encoding, reading materials from JSON, shader directives, camera mapping, text
 * layout and mesh checks. Expected counts in the trail and pool tests depend on the exact number
 * of steps taken before them.
 */
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/render/font.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "support/gpu_scene.h"

namespace cf::test {
namespace {

using NoGpuTest = HeadlessScene;

TEST_F(NoGpuTest, EveryRenderComponentKeepsItsDataAndNothingIsDrawn) {
  Ref<Material> lit = MakeMaterial("lit");
  Ref<MeshRenderer> cube = Place(Keep(Primitives::Cube()), lit, {0, 0, 0});
  cube->SetColor("_EmissionColor", {1, 0, 0, 1});
  Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 5);
  camera->Owner().SetTag("MainCamera");
  world.CreateObject("Sun")->AddComponent<Light>();
  Ref<SceneObject> mover = world.CreateObject("Mover");
  Ref<TrailRenderer> trail = mover->AddComponent<TrailRenderer>();
  trail->SetMaterial(MakeMaterial("sprite"));
  Ref<ParticleSystem> sparks = StillParticles(
      {{.position = {0, 0, 0}, .startSize = 1}, {.position = {4, 0, 0}, .startSize = 2}});
  Ref<ParticleRenderer> particles = sparks->Owner().AddComponent<ParticleRenderer>();
  particles->SetMaterial(MakeMaterial("particle"));
  Ref<TextMesh> label = world.CreateObject("Label")->AddComponent<TextMesh>();
  label->SetText("Lava!");
  for (int frame = 0; frame < 10; ++frame) {
    // Moving by 1 before every step gives the trail a new place each time, hence exactly 10
    // points.
    mover->GetTransform().Translate({1, 0, 0});
    engine.Step(1.0 / 60);
  }
  EXPECT_FALSE(Graphics::HasDevice());
  EXPECT_EQ(Graphics::Stats().drawCalls, 0);
  EXPECT_EQ(Camera::Main(), camera);
  EXPECT_EQ(cube->GetColor("_EmissionColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(trail->PositionCount(), 10u);
  EXPECT_GT(label->Size().x, 0);
  // The right-hand particle is at x = 4 and its size is the full width, so it reaches 4 + 2 / 2 =
  // 5.
  EXPECT_EQ(particles->WorldBounds().Max().x, 5);
  // The cube, the trail, the particles and the label; the camera and the light are not counted as
  // renderers.
  EXPECT_EQ(RenderSystem::Of(engine).Renderers().size(), 4u);

  Texture2D picture(2, 2);
  picture.SetPixel(0, 0, {1, 1, 1, 1});
  // With no device, the read must leave the texture's own pixels alone and the blit must simply
  // return.
  Graphics::ReadPixels(picture, {0, 0, 2, 2}, 0, 0);
  Graphics::Blit(&picture, nullptr);
  EXPECT_EQ(picture.GetPixel(0, 0), glm::vec4(1));
  EXPECT_TRUE(SystemInfo::SupportsShader(*lit->GetShader()));
  EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "none");

  world.Destroy(cube->Owner());
  // The count is taken after a step, by which time the destroyed cube must have left the list.
  engine.Step(1.0 / 60);
  EXPECT_EQ(RenderSystem::Of(engine).Renderers().size(), 3u);
}

TEST_F(NoGpuTest, TrailKeepsAPointEveryMinimumDistanceForItsTime) {
  Ref<SceneObject> mover = world.CreateObject("Mover");
  Ref<TrailRenderer> trail = mover->AddComponent<TrailRenderer>();
  trail->SetTime(1);
  trail->SetMinVertexDistance(0.5f);
  for (int frame = 0; frame < 30; ++frame) {  // 0.2 a frame: a point every third frame
    engine.Step(1.0 / 60);
    mover->GetTransform().Translate({0.2f, 0, 0});
  }
  // Points fall in steps 1, 4, 7 and so on to 28: two moves cover 0.4, short of the 0.5 minimum,
  // and the third makes 0.6.
  ASSERT_EQ(trail->PositionCount(), 10u);
  for (size_t i = 1; i < trail->PositionCount(); ++i)
    EXPECT_NEAR(trail->GetPosition(i).x - trail->GetPosition(i - 1).x, 0.6f, 1e-4f);
  engine.StepFrames(45);  // at 1.25 s, the points made before 0.25 s are gone
  // This is step 75. The points of steps 1 to 13 are over a second old; those of steps 16, 19, 22,
  // 25 and 28 remain, with one made in step 31 where the object came to rest.
  EXPECT_EQ(trail->PositionCount(), 6u);
  engine.StepFrames(15);
  EXPECT_EQ(trail->PositionCount(), 1u) << "only the resting point is still young";
  // With no lifetime, even the newest point expires at the next step.
  trail->SetTime(0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(trail->PositionCount(), 0u);
}

TEST_F(NoGpuTest, TemporaryRenderTexturesAreReusedAndIdleOnesGo) {
  RenderTexturePool& pool = RenderTexturePool::Of(engine);
  Ref<RenderTexture> first = pool.GetTemporary(64, 32);
  Ref<RenderTexture> other = pool.GetTemporary(64, 32);
  EXPECT_NE(first, other) << "one in use is not handed out again";
  pool.ReleaseTemporary(first);
  EXPECT_EQ(pool.GetTemporary(64, 32), first);
  EXPECT_NE(pool.GetTemporary(64, 32, 24), first) << "another depth is another target";
  // The first target, the second one and the one with depth; the repeated request for the first
  // size added nothing.
  EXPECT_EQ(pool.Count(), 3u);

  pool.ReleaseTemporary(first);
  pool.ReleaseTemporary(first);  // twice is harmless
  engine.StepFrames(RenderTexturePool::kIdleFrames - 1);
  EXPECT_TRUE(first);
  // The handle turns null by itself once the pool drops the idle target, so holding one does not
  // keep a target alive.
  engine.StepFrames(2);
  EXPECT_FALSE(first);
  EXPECT_EQ(pool.Count(), 2u);
  // Three were in use. Counting the double release twice would leave 1 here, and the two never
  // released are kept however long they stay.
  EXPECT_EQ(pool.InUseCount(), 2u);
}

TEST_F(NoGpuTest, PngRoundTripKeepsEveryPixelAndBadBytesChangeNothing) {
  Texture2D picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.SetPixel(x, y, {x / 2.0f, y, 0.25f, (x + y) / 3.0f});
  const std::vector<uint8_t> png = picture.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  // A PNG file starts with an 8-byte signature whose second to fourth bytes spell PNG.
  EXPECT_EQ(png[1], 'P');
  // Starts with another size on purpose: loading must resize it to 3 x 2.
  Texture2D read(2, 2);
  ASSERT_TRUE(read.LoadImage(png));
  // The sizes are asserted because std::equal takes no end for its second range and would read
  // past it if they differed.
  ASSERT_EQ(read.Width(), 3);
  ASSERT_EQ(read.Height(), 2);
  EXPECT_TRUE(std::equal(read.GetPixels32().begin(), read.GetPixels32().end(),
                         picture.GetPixels32().begin()));

  const uint8_t garbage[] = {1, 2, 3, 4, 5};
  Texture2D untouched(2, 2);
  EXPECT_FALSE(untouched.LoadImage(garbage));
  EXPECT_EQ(untouched.Width(), 2);
  // A texture without pixels encodes to no bytes at all.
  EXPECT_TRUE(Texture2D().EncodeToPNG().empty());
}

/// Resolves references in content to assets by path.
struct AssetReader : ReadContext {
  // Holds a reference to the engine's assets, so the engine must outlive the reader.
  AssetReader(Engine& engine) : ReadContext(engine.Types()), assets(engine.Static<Assets>()) {}
  Ref<Object> ResolveReference(const JSONNode& name, const TypeInfo& wanted) override {
    Ref<Asset> found = assets.Load(name.Value(), wanted);
    // An empty result becomes an error tied to the node that named the path, so a mistyped name
    // does not pass as a null reference.
    if (!found) Fail(name, "no asset " + name.Value());
    return found;
  }
  Assets& assets;
};

TEST_F(NoGpuTest, MaterialReadsItsContentFormAndKnowsItsShadersProperties) {
  const JSONPtr json = JSONNode::Parse(R"({
    "shader": "shaders/lit",
    "properties": {"_BaseColor": [1, 0.5, 0.25, 1], "_EmissionColor": [0, 0, 0, 1],
                   "_Glow": 2, "_Offset": [3, 4]},
    "keywords": ["B", "A", "B"]
  })");
  Material material;
  AssetReader reader(engine);
  const TypeInfo& type = engine.Types().Get<Material>();
  ReadRecordFields(type, type.Upcast(&material, type), *json, reader);
  EXPECT_EQ(material.GetShader(), assets.Load<Shader>("shaders/lit"));
  EXPECT_EQ(material.Color(), glm::vec4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(material.GetFloat("_Glow"), 2);
  // The two numbers given fill x and y, and the missing ones read as 0.
  EXPECT_EQ(material.GetVector("_Offset"), glm::vec4(3, 4, 0, 0));
  EXPECT_TRUE(material.HasProperty("_BaseMap")) << "declared by the shader";
  EXPECT_FALSE(material.HasProperty("_StrokeColor"));
  EXPECT_FALSE(material.HasProperty("cf_ShadowMap")) << "the engine's own";

  std::unique_ptr<Material> copy = material.Clone();
  // Changing the copy must not reach back into the material it was cloned from.
  copy->SetColor("_BaseColor", {0, 0, 0, 1});
  EXPECT_EQ(material.Color(), glm::vec4(1, 0.5f, 0.25f, 1));

  // Too few numbers for a colour, a texture that does not exist, and a boolean where a number or
  // vector belongs.
  for (const char* wrong :
       {R"({"properties": {"_BaseColor": [1]}})", R"({"properties": {"_BaseMap": "art/none"}})",
        R"({"properties": {"_Glow": true}})"}) {
    // A new material for each case, so values left by one failed read cannot affect the next.
    Material broken;
    EXPECT_THROW(ReadRecordFields(type, &broken, *JSONNode::Parse(wrong), reader), ContentError)
        << wrong;
  }
}

TEST_F(NoGpuTest, ShaderSourceGivesPropertiesStateAndPasses) {
  Shader shader("test", R"(
#pragma instanced _BaseColor
#pragma blend additive
#pragma cull off
#pragma zwrite off
#pragma queue 3100
#pragma passes 2
uniform mediump float _Progress;
uniform vec4 _Origin;
uniform sampler2D _Mask;
uniform vec2 cf_TapOffsets[8];
)");
  std::vector<std::string> names;
  for (const ShaderProperty& property : shader.Properties()) names.push_back(property.name);
  // The instanced colour counts as a property though it has no uniform line, and comes first as in
  // the text. The precision word before _Progress is skipped, and the cf_ name is left out as the
  // engine's own.
  EXPECT_EQ(names, (std::vector<std::string>{"_BaseColor", "_Progress", "_Origin", "_Mask"}));
  EXPECT_EQ(shader.FindProperty("_Mask")->type, ShaderPropertyType::Texture);
  EXPECT_EQ(shader.State().blend, BlendMode::Additive);
  EXPECT_EQ(shader.State().cull, CullMode::Off);
  EXPECT_FALSE(shader.State().depthWrite);
  EXPECT_EQ(shader.State().queue, 3100);
  EXPECT_EQ(shader.PassCount(), 2);
}

TEST_F(NoGpuTest, CameraMapsScreenPixelsAndTheWorldBothWays) {
  Ref<RenderTexture> target = assets.Add(std::make_unique<RenderTexture>(200, 100));
  Ref<Camera> camera = MakeCamera({0, 10, 0}, {0, 0, 0}, 5, target);  // looking down, +Z up
  EXPECT_EQ(camera->Aspect(), 2);
  // Half the height is 5 and the target is 100 pixels high, so a unit is 10 pixels and the origin
  // falls at (100, 50). The third value is the distance along the view, 10 here.
  EXPECT_NEAR(glm::distance(camera->WorldToScreenPoint({0, 0, 0}), glm::vec3(100, 50, 10)), 0,
              1e-4f);
  const glm::vec3 corner = camera->WorldToScreenPoint({10, 3, 5});  // right edge, top edge
  EXPECT_NEAR(corner.x, 200, 1e-3f);
  EXPECT_NEAR(corner.y, 100, 1e-3f);
  // The point is 3 units up and the camera 10, so it is 7 away.
  EXPECT_NEAR(corner.z, 7, 1e-4f);
  // Pixel 150 of 200 is 5 units right of the centre, and 25 of 100 is 2.5 below it, which is z =
  // -2.5. A depth of 10 brings the point down to y = 0.
  const glm::vec3 back = camera->ScreenToWorldPoint({150, 25, 10});
  EXPECT_NEAR(back.x, 5, 1e-4f);
  EXPECT_NEAR(back.y, 0, 1e-4f);
  EXPECT_NEAR(back.z, -2.5f, 1e-4f);
  const Ray ray = camera->ScreenPointToRay({150, 25});
  // The view is orthographic, so each ray starts on the near plane under its own pixel and runs
  // parallel to the view direction.
  EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(5, 10 - camera->NearClipPlane(), -2.5f)), 0,
              1e-4f);
  EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, -1, 0)), 0, 1e-5f);

  camera->SetTargetTexture(nullptr);  // the screen of the device facts, 64 x 64
  EXPECT_EQ(camera->PixelSize(), glm::ivec2(64, 64));
}

TEST_F(NoGpuTest, TextMeshSizeFollowsTextLinesAndAnchor) {
  Ref<TextMesh> text = world.CreateObject("Label")->AddComponent<TextMesh>();
  text->SetText("Ash");
  const glm::vec2 one = text->Size();
  text->SetText("Ash and ember");
  EXPECT_GT(text->Size().x, one.x * 3);
  text->SetText("Ash\nAsh");
  // The width is that of the widest line, so repeating a line changes only the height.
  EXPECT_NEAR(text->Size().x, one.x, 1e-4f);
  EXPECT_GT(text->Size().y, one.y * 1.8f);
  text->SetCharacterSize(2);
  EXPECT_NEAR(text->Size().x, one.x * 2, 1e-4f);
  // Anchored in the middle, the block sits around the object.
  text->GetTransform().SetPosition({10, 0, 0});
  EXPECT_NEAR(text->WorldBounds().center.x, 10, 1e-3f);
  // The anchor names the corner that sits on the object, so the block now starts at (10, 0) and
  // grows right and up.
  text->SetAnchor(TextAnchor::LowerLeft);
  EXPECT_NEAR(text->WorldBounds().Min().x, 10, 1e-3f);
  EXPECT_NEAR(text->WorldBounds().Min().y, 0, 1e-3f);
}

TEST_F(NoGpuTest, MeshChecksItsTrianglesAndFindsOutwardNormals) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  // With three vertices the highest index is 2; the next call fails because two indices do not
  // make a triangle.
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::out_of_range);
  EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
  // The second argument picks submesh 1, so submesh 0 exists as well but is empty: two submeshes,
  // one triangle in total.
  mesh.SetTriangles({0, 1, 2}, 1);
  EXPECT_EQ(mesh.SubMeshCount(), 2u);
  EXPECT_EQ(mesh.TriangleCount(), 1u);
  // Clockwise seen from -Z: the face looks towards -Z.
  mesh.RecalculateNormals();
  EXPECT_EQ(mesh.Normals()[0], glm::vec3(0, 0, -1));

  std::unique_ptr<Mesh> cube = Primitives::Cube({2, 4, 6});
  EXPECT_EQ(cube->GetBounds().extents, glm::vec3(1, 2, 3));
  // The cube is centred on the origin, so a normal points outwards exactly when its dot product
  // with the vertex position is positive.
  for (size_t i = 0; i < cube->VertexCount(); ++i)
    EXPECT_GT(glm::dot(cube->Normals()[i], cube->Vertices()[i]), 0) << "vertex " << i;
}

}  // namespace
}  // namespace cf::test

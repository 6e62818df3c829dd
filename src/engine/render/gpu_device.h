#pragma once

// The GL objects behind the engine's meshes, textures, render targets and shaders. Private to
// engine/render: only this folder's .cpp files include it, so no other code sees GL.

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/overlay.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace cf {

/// Vertex attribute locations that every shader's inputs use (see shaders/engine.glsl).
enum AttributeLocation : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUV0 = 3,
  kUV1 = 4,
  kInstanceMatrix = 5,  ///< Four columns: 5 to 8.
  kInstanceColor = 9,
  kInstanceEmission = 10,
};

/// What each instance of an instanced draw brings.
struct InstanceData {
  glm::mat4 world;
  glm::vec4 color;
  glm::vec4 emission;
};

struct GpuUniform {
  std::string name;
  GLint location = -1;
  GLenum type = 0;
  GLint size = 1;
  int unit = -1;                 ///< Texture unit of a sampler.
  GLint texelSizeLocation = -1;  ///< A sampler X's "X_TexelSize" uniform.
};

/// Values that the engine gives every shader for one camera or pass.
struct ShaderGlobals {
  glm::mat4 viewProjection{1};
  glm::vec4 time{0};             ///< (seconds, frame seconds, 0, 0)
  glm::vec4 screen{1, 1, 1, 1};  ///< (width, height, 1 / width, 1 / height) of the target
  glm::vec3 lightDirection{0, -1, 0};
  glm::vec3 lightColor{0};
  glm::vec3 ambientSky{1};
  glm::vec3 ambientGround{1};
  GLuint shadowMap = 0;       ///< 0: no shadows.
  glm::mat4 shadowMatrix{1};  ///< World to shadow-map coordinates and depth, 0 to 1.
  glm::vec4 shadowParams{0};  ///< (strength, normal offset in world units, texel, on)
};

struct GpuProgram {
  GLuint id = 0;
  std::vector<GpuUniform> uniforms;  ///< Every active uniform, built-ins included.
  std::vector<int> properties;       ///< Indices of the uniforms that materials set.
  struct {
    GLint viewProjection = -1, time = -1, screen = -1, lightDirection = -1, lightColor = -1,
          ambientSky = -1, ambientGround = -1, shadowMatrix = -1, shadowParams = -1,
          tapOffsets = -1, tapCount = -1;
    int shadowMapUnit = -1;
  } builtins;
  RenderState state;
  uint64_t globalsStamp = 0;
  GLuint screenCopyFbo = 0, screenCopyColor = 0;  ///< A plain copy of a multisampled screen.
  glm::ivec2 screenCopySize{0};                   ///< Which ShaderGlobals it holds.
};

class GpuDevice {
 public:
  GpuDevice(Engine& engine, FrameStats& stats, int screenSamples);
  ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  /// The program of a shader's pass with these keywords; null when it does not compile (the
  /// shader then records the error).
  GpuProgram* Program(const Shader& shader, const std::vector<std::string>& keywords, int pass);
  /// An engine shader under shaders/ ("blit", "shadow_caster", "fxaa").
  const Shader* EngineShader(std::string_view name);

  /// Binds a target for drawing (null: the screen) and sets the viewport to all of it.
  void BindTarget(RenderTexture* target);
  glm::ivec2 TargetSize(const RenderTexture* target) const;
  void Clear(bool color, glm::vec4 clearColor, bool depth);
  /// Reads pixels of a target into RGBA bytes, rows from the bottom up.
  void ReadPixels(RenderTexture* target, glm::ivec2 at, glm::ivec2 size, std::span<Color32> into);

  void UseProgram(const GpuProgram& program);
  void ApplyState(const RenderState& state);
  void ApplyGlobals(GpuProgram& program, const ShaderGlobals& globals, uint64_t stamp);
  /// Sets the program's material uniforms from overrides, then the material, then defaults;
  /// `mainTexture` (blits) stands for "_MainTex".
  void ApplyProperties(const GpuProgram& program, const Material* material,
                       const MaterialProperties* overrides, const Texture* mainTexture = nullptr);
  void SetTapOffsets(const GpuProgram& program, std::span<const glm::vec2> offsets);

  /// Uploads the instances of one pass; DrawMesh refers to them by index.
  void UploadInstances(std::span<const InstanceData> instances);
  /// Draws `count` instances, from `firstInstance` of the last upload, of a sub-mesh.
  void DrawMesh(const Mesh& mesh, size_t subMesh, size_t firstInstance, size_t count);
  /// One triangle over the whole target (the vertex stage places it from gl_VertexID).
  void DrawFullScreen();
  /// Streams flat geometry and draws each batch with the bound program, binding the batch's
  /// texture to `unit`.
  void DrawOverlay(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                   std::span<const OverlayBatch> batches, int unit);

  /// A depth texture of `resolution` texels on a side, bound for drawing.
  GLuint BindShadowMap(int resolution);
  /// Texels on a side of the shadow map drawn last; 0 before the first.
  int ShadowMapResolution() const { return shadowResolution; }

  /// The GL texture to sample for a texture (white for none).
  GLuint TextureId(const Texture* texture);

  /// Lets go of the GL objects of assets that are gone.
  void Sweep();
  /// Logs GL errors that happened since the last check, naming `where`.
  void CheckErrors(const char* where);

  int ScreenSamples() const { return screenSamples; }
  /// A new stamp for a new set of ShaderGlobals.
  uint64_t NextGlobalsStamp() { return ++globalsStamp; }

 private:
  struct MeshEntry {
    ObjectId id;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    std::vector<std::pair<size_t, size_t>> subMeshes;  ///< (first index, index count)
  };
  struct TextureEntry {
    ObjectId object;
    GLuint id = 0;
    uint64_t version = 0;
  };
  struct TargetEntry {
    ObjectId id;
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    uint64_t version = 0;
    bool needsResolve = false;
  };
  struct ProgramEntry {
    ObjectId shader;
    GpuProgram program;
    uint64_t shaderVersion = 0;
    bool failed = false;
  };

  MeshEntry& MeshFor(const Mesh& mesh);
  TargetEntry& TargetFor(const RenderTexture& target);
  void Resolve(TargetEntry& entry, const RenderTexture& target);
  void ReleaseTarget(TargetEntry& entry);
  GLuint Compile(GLenum stage, const std::string& source, std::string& log);
  void SetSamplerParameters(GLenum target, const Texture& texture, bool mipmaps);

  Engine& engine;
  FrameStats& stats;
  int screenSamples;
  int maxSamples = 1;
  std::unordered_map<uint64_t, MeshEntry> meshes;  ///< By object generation.
  std::unordered_map<uint64_t, TextureEntry> textures;
  std::unordered_map<uint64_t, TargetEntry> targets;
  std::unordered_map<std::string, ProgramEntry> programs;  ///< By shader, pass and keywords.
  std::unordered_map<std::string, Ref<Shader>> engineShaders;
  RenderTexture* boundTarget = nullptr;
  GLuint boundFramebuffer = 0;
  GLuint currentProgram = 0;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
  GLuint white = 0;
  GLuint shadowTexture = 0, shadowFbo = 0;
  int shadowResolution = 0;
  int64_t lastSweep = 0;
  bool errorLogged = false;
  uint64_t globalsStamp = 0;
  GLuint screenCopyFbo = 0, screenCopyColor = 0;  ///< A plain copy of a multisampled screen.
  glm::ivec2 screenCopySize{0};
};

}  // namespace cf

/*
 * Turns engine objects (shaders, meshes, textures, render textures) into OpenGL ES 3 objects and
 * draws with them. GPU copies are made on first use, cached under the source object's id
 * generation and rebuilt when its version number changes; Sweep frees those whose object has gone.
 * A draw usually runs BindTarget, Program, UseProgram, ApplyState, ApplyGlobals and
 * ApplyProperties, then UploadInstances and DrawMesh, or one of the other draw calls. The uniform
 * setters write to whichever program is current, so UseProgram has to come before them.
 * boundFramebuffer records where drawing goes, so that helpers which bind other framebuffers can
 * put it back.
 */
#include "engine/render/gpu_device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/asset.h"
#include "engine/platform/screen.h"

namespace cf {

namespace {

// Interleaved layout of the mesh vertex buffer: 14 floats, 56 bytes with tightly packed vectors,
// so normal starts at byte 12, color at 24, uv0 at 40 and uv1 at 48. MeshFor takes stride and
// offsets from this struct; a new field also needs its own attribute call there.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
  glm::vec2 uv0;
  glm::vec2 uv1;
};

// GL takes a byte position inside the bound buffer through a pointer parameter; the result is a
// number in disguise and must not be dereferenced.
const void* ByteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Only these two kinds get a texture unit in Program. A shader using another sampler type would
// need it added here and, for material textures, in the switch of ApplyProperties.
bool IsSampler(GLenum type) { return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW; }

}  // namespace

// Needs a current GL context, as does every other method that calls GL. The empty vertex array
// exists for DrawFullScreen, which draws without any buffers.
GpuDevice::GpuDevice(Engine& owner, FrameStats& frameStats, int samples)
    : engine(owner), stats(frameStats), screenSamples(samples) {
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &emptyVao);
  const Color32 whitePixel(255);
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
  // The default minifying filter expects mipmaps, and with this single level the texture would
  // count as incomplete and sample as black instead of white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glFrontFace(GL_CW);  // triangles wind clockwise seen from their front
  // Rows are read and written without padding, so pixel arrays can be handed to GL as they are,
  // whatever their width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// Must run while the context is still current. Objects made on demand are tested for zero first,
// since they may never have been needed.
GpuDevice::~GpuDevice() {
  for (auto& [key, entry] : meshes) {
    glDeleteVertexArrays(1, &entry.vao);
    glDeleteBuffers(1, &entry.vbo);
    glDeleteBuffers(1, &entry.ibo);
  }
  for (auto& [key, entry] : textures) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : targets) ReleaseTarget(entry);
  for (auto& [key, entry] : programs)
    if (entry.program.id) glDeleteProgram(entry.program.id);
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteVertexArrays(1, &emptyVao);
  if (overlayVao) {
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteBuffers(1, &overlayIbo);
  }
  glDeleteTextures(1, &white);
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (screenCopyFbo) glDeleteFramebuffers(1, &screenCopyFbo);
  if (screenCopyColor) glDeleteRenderbuffers(1, &screenCopyColor);
}

// Programs -----------------------------------------------------------------------------------

GLuint GpuDevice::Compile(GLenum stage, const std::string& source, std::string& log) {
  // Returns 0 on failure and appends the compiler's message to log, so that errors from both
  // stages and from linking end up in one text.
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminating zero and may be 0, hence at least one character
  // of room.
  std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, message.data());
  log += (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + message;
  glDeleteShader(shader);
  return 0;
}

// Finds or builds the variant of a shader for one pass and one keyword list; null means that it
// does not compile. A fresh build also leaves the new program current.
GpuProgram* GpuDevice::Program(const Shader& shader, const std::vector<std::string>& keywords,
                               int pass) {
  // Generation 12, pass 0 and keywords A and B give "12:0:A:B". The order counts: the same
  // keywords as B, A give a second key and a second compile, so callers should keep a steady
  // order.
  std::string key = fmt::format("{}:{}", shader.Id().generation, pass);
  for (const std::string& keyword : keywords) key += ":" + keyword;
  ProgramEntry& entry = programs[key];
  // A failure is remembered for this version too, so a broken shader is compiled and logged once,
  // not on each request, until its version changes.
  if (entry.shaderVersion == shader.Version()) return entry.failed ? nullptr : &entry.program;
  if (entry.program.id) glDeleteProgram(entry.program.id);
  // Starting from a blank entry drops the old uniform list, the locations, the globals stamp and
  // the failed flag, none of which apply to the new program.
  entry = ProgramEntry{};
  entry.shader = shader.Id();
  entry.shaderVersion = shader.Version();

  std::string defines = fmt::format("#define PASS {}\n", pass);
  for (const std::string& keyword : keywords) defines += "#define " + keyword + "\n";
  std::string log;
  const GLuint vertex = Compile(
      GL_VERTEX_SHADER, "#version 300 es\n#define VERTEX\n" + defines + shader.Source(), log);
  const GLuint fragment = Compile(
      GL_FRAGMENT_SHADER, "#version 300 es\n#define FRAGMENT\n" + defines + shader.Source(), log);
  GLuint program = 0;
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint length = 0;
      glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
      glGetProgramInfoLog(program, length, nullptr, message.data());
      log += "linking: " + message;
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A stage attached to a linked program is only marked for deletion and goes when the program
  // does, so the shader objects need not be kept.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!program) {
    entry.failed = true;
    const std::string name = shader.Path().empty() ? shader.Name() : shader.Path();
    shader.SetError(log);
    engine.Logger().Error(fmt::format("the shader {} does not compile: {}", name, log));
    return nullptr;
  }

  GpuProgram& made = entry.program;
  made.id = program;
  made.state = shader.State();
  // The sampler units below are set with glUniform1i, which acts on the current program.
  // currentProgram is updated as well, or UseProgram could later skip a switch that is needed.
  glUseProgram(program);
  currentProgram = program;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei length = 0;
    GpuUniform uniform;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &uniform.size,
                       &uniform.type, name);
    uniform.name.assign(name, static_cast<size_t>(length));
    // GL reports an array as its first element, so "cf_TapOffsets[0]" becomes "cf_TapOffsets" and
    // matches the plain names compared below.
    if (auto bracket = uniform.name.find('['); bracket != std::string::npos)
      uniform.name.resize(bracket);
    uniform.location = glGetUniformLocation(program, uniform.name.c_str());
    if (IsSampler(uniform.type)) {
      // Units are handed out in the order GL lists the samplers, and each stays fixed for the life
      // of the program; drawing then only has to bind textures to these units.
      uniform.unit = nextUnit++;
      glUniform1i(uniform.location, uniform.unit);
    }
    made.uniforms.push_back(std::move(uniform));
  }
  auto& builtins = made.builtins;
  for (size_t i = 0; i < made.uniforms.size(); ++i) {
    GpuUniform& uniform = made.uniforms[i];
    const std::string& name = uniform.name;
    // Names starting with cf_ belong to the engine and are filled by ApplyGlobals or
    // SetTapOffsets. The others are listed as properties, by index into uniforms, for
    // ApplyProperties to fill from materials.
    if (name.rfind("cf_", 0) != 0) {
      // The suffix is 10 characters long, so this skips names that have something in front of it.
      // Such a uniform is not a property of its own: it is written together with the sampler whose
      // name it extends, through texelSizeLocation.
      if (name.size() > 10 && name.ends_with("_TexelSize")) continue;
      if (IsSampler(uniform.type))
        uniform.texelSizeLocation = glGetUniformLocation(program, (name + "_TexelSize").c_str());
      made.properties.push_back(static_cast<int>(i));
      continue;
    }
    // Builtins the shader does not use keep their defaults, which the setters take to be negative.
    // The shadow map is recorded by its texture unit rather than its location, because what
    // changes later is the texture bound there.
    const GLint at = uniform.location;
    if (name == "cf_MatrixVP")
      builtins.viewProjection = at;
    else if (name == "cf_Time")
      builtins.time = at;
    else if (name == "cf_ScreenParams")
      builtins.screen = at;
    else if (name == "cf_LightDirection")
      builtins.lightDirection = at;
    else if (name == "cf_LightColor")
      builtins.lightColor = at;
    else if (name == "cf_AmbientSky")
      builtins.ambientSky = at;
    else if (name == "cf_AmbientGround")
      builtins.ambientGround = at;
    else if (name == "cf_ShadowMatrix")
      builtins.shadowMatrix = at;
    else if (name == "cf_ShadowParams")
      builtins.shadowParams = at;
    else if (name == "cf_ShadowMap")
      builtins.shadowMapUnit = uniform.unit;
    else if (name == "cf_TapOffsets")
      builtins.tapOffsets = at;
    else if (name == "cf_TapCount")
      builtins.tapCount = at;
  }
  return &made;
}

// Loads a shader the engine itself depends on and keeps a reference to it in engineShaders. A
// missing one throws, since there is nothing to draw with in its place; the slot stays empty, so a
// later call tries again.
const Shader* GpuDevice::EngineShader(std::string_view name) {
  const std::string path = "shaders/" + std::string(name);
  Ref<Shader>& slot = engineShaders[path];
  if (!slot) {
    slot = engine.Static<Assets>().Load<Shader>(path);
    if (!slot)
      throw std::runtime_error(
          fmt::format("the engine's shader {}.glsl is missing from the assets folder {}", path,
                      engine.Options().assetsFolder.string()));
  }
  return slot.Get();
}

// Skips the GL call when the program is already current. This holds only as long as each
// glUseProgram call is mirrored in currentProgram.
void GpuDevice::UseProgram(const GpuProgram& program) {
  if (currentProgram != program.id) glUseProgram(program.id);
  currentProgram = program.id;
}

// Sets blending, culling and depth in full on each call, so no state leaks in from the previous
// draw.
void GpuDevice::ApplyState(const RenderState& state) {
  if (state.blend == BlendMode::Off) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    switch (state.blend) {
      case BlendMode::Alpha:
        // Colour and alpha use different factors so that the target's alpha stays a true coverage.
        // Alpha 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75; with the colour factors it would
        // give 0.5 * 0.5 + 0.5 * 0.5 = 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Premultiplied:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        break;
      case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
      case BlendMode::Off:
        break;
    }
  }
  if (state.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  // GL writes no depth while the depth test is disabled. A state that always passes but still
  // writes depth therefore keeps the test on with GL_ALWAYS, and only one that neither tests nor
  // writes turns it off.
  if (state.depthTest == DepthTest::Always && !state.depthWrite) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(state.depthTest == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
  }
  glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
}

// The program must be current. Uniform values stay with a program, so they are sent once per
// stamp; a caller that changes globals has to pass a new stamp, or programs that have already seen
// the old one keep the old values.
void GpuDevice::ApplyGlobals(GpuProgram& program, const ShaderGlobals& globals, uint64_t stamp) {
  const auto& at = program.builtins;
  if (program.globalsStamp != stamp) {
    program.globalsStamp = stamp;
    if (at.viewProjection >= 0)
      glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, &globals.viewProjection[0][0]);
    if (at.time >= 0) glUniform4fv(at.time, 1, &globals.time[0]);
    if (at.screen >= 0) glUniform4fv(at.screen, 1, &globals.screen[0]);
    if (at.lightDirection >= 0) glUniform3fv(at.lightDirection, 1, &globals.lightDirection[0]);
    if (at.lightColor >= 0) glUniform3fv(at.lightColor, 1, &globals.lightColor[0]);
    if (at.ambientSky >= 0) glUniform3fv(at.ambientSky, 1, &globals.ambientSky[0]);
    if (at.ambientGround >= 0) glUniform3fv(at.ambientGround, 1, &globals.ambientGround[0]);
    if (at.shadowMatrix >= 0)
      glUniformMatrix4fv(at.shadowMatrix, 1, GL_FALSE, &globals.shadowMatrix[0][0]);
    if (at.shadowParams >= 0) glUniform4fv(at.shadowParams, 1, &globals.shadowParams[0]);
  }
  // Done on each call, outside the stamp check, because texture units are shared by all programs
  // and another draw may have bound something else to this one.
  if (at.shadowMapUnit >= 0) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(at.shadowMapUnit));
    glBindTexture(GL_TEXTURE_2D, globals.shadowMap ? globals.shadowMap : shadowTexture);
  }
}

void GpuDevice::ApplyProperties(const GpuProgram& program, const Material* material,
                                const MaterialProperties* overrides, const Texture* mainTexture) {
  // Looks each property up in overrides first, then in the material. One found in neither is still
  // written, as zero or the white texture, since the program would otherwise keep the value of the
  // material drawn before.
  for (int index : program.properties) {
    const GpuUniform& uniform = program.uniforms[static_cast<size_t>(index)];
    const MaterialValue* value = overrides ? overrides->Find(uniform.name) : nullptr;
    if (!value && material) value = material->Properties().Find(uniform.name);
    const float* number = value ? value->Float() : nullptr;
    const glm::vec4* vector = value ? value->Vector() : nullptr;
    switch (uniform.type) {
      case GL_FLOAT:
        // Values are fitted to the type the shader declares: a vector given for a float supplies
        // its x.
        glUniform1f(uniform.location, number ? *number : vector ? vector->x : 0.0f);
        break;
      case GL_INT:
      case GL_BOOL:
        // The cast drops the fraction, so 2.9 arrives as 2. A vector given for an integer or a
        // bool counts as 0.
        glUniform1i(uniform.location, static_cast<GLint>(number ? *number : 0.0f));
        break;
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4: {
        // A single number fills all components: 0.5 for a vec3 becomes (0.5, 0.5, 0.5). Shorter
        // uniforms take the leading components of the vec4.
        const glm::vec4 v = vector ? *vector : number ? glm::vec4(*number) : glm::vec4(0);
        if (uniform.type == GL_FLOAT_VEC2)
          glUniform2fv(uniform.location, 1, &v[0]);
        else if (uniform.type == GL_FLOAT_VEC3)
          glUniform3fv(uniform.location, 1, &v[0]);
        else
          glUniform4fv(uniform.location, 1, &v[0]);
        break;
      }
      case GL_SAMPLER_2D: {
        const Texture* texture =
            value && value->TextureRef() ? value->TextureRef()->Get() : nullptr;
        // The caller's main texture wins over both the overrides and the material, but only for
        // the sampler of this name.
        if (mainTexture && uniform.name == "_MainTex") texture = mainTexture;
        // The unit first: making or resolving a texture binds it, which must not land on the
        // unit of a sampler set before this one.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.unit));
        const GLuint id = TextureId(texture);
        // TextureId binds only in some of its paths; an up-to-date picture is returned without
        // being bound, so this line is what guarantees the binding.
        glBindTexture(GL_TEXTURE_2D, id);
        if (uniform.texelSizeLocation >= 0) {
          // With no texture the 1x1 white one is sampled, and its texel size is 1 in both
          // directions.
          const glm::vec4 texel = texture ? texture->TexelSize() : glm::vec4(1, 1, 1, 1);
          glUniform4fv(uniform.texelSizeLocation, 1, &texel[0]);
        }
        break;
      }
      default:
        break;
    }
  }
}

// Sends at most 8 offsets: of 12 given, the first 8 are used and the count is sent as 8. The count
// is a float uniform and is written even for an empty list, so no earlier count lingers. The
// program must be current.
void GpuDevice::SetTapOffsets(const GpuProgram& program, std::span<const glm::vec2> offsets) {
  const size_t count = std::min<size_t>(offsets.size(), 8);
  if (program.builtins.tapOffsets >= 0 && count > 0)
    glUniform2fv(program.builtins.tapOffsets, static_cast<GLsizei>(count), &offsets[0][0]);
  if (program.builtins.tapCount >= 0)
    glUniform1f(program.builtins.tapCount, static_cast<float>(count));
}

// Meshes -------------------------------------------------------------------------------------

GpuDevice::MeshEntry& GpuDevice::MeshFor(const Mesh& mesh) {
  // Returns the mesh's GPU copy, uploading it again only when the version has changed. The GL
  // names are made once and reused, so a changed mesh gets new contents in the same buffers.
  MeshEntry& entry = meshes[mesh.Id().generation];
  if (entry.version == mesh.Version()) return entry;
  if (!entry.vao) {
    entry.id = mesh.Id();
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vbo);
    glGenBuffers(1, &entry.ibo);
  }
  entry.version = mesh.Version();
  const size_t count = mesh.VertexCount();
  std::vector<Vertex> vertices(count);
  const auto& normals = mesh.Normals();
  const auto& colors = mesh.Colors();
  const auto& uv0 = mesh.UVs(0);
  const auto& uv1 = mesh.UVs(1);
  // Optional arrays may be shorter than the positions or empty. The gaps are filled with an upward
  // normal, white and zero coordinates, so one vertex layout serves all meshes.
  for (size_t i = 0; i < count; ++i)
    vertices[i] = {mesh.Vertices()[i], i < normals.size() ? normals[i] : glm::vec3(0, 1, 0),
                   i < colors.size() ? colors[i] : glm::vec4(1),
                   i < uv0.size() ? uv0[i] : glm::vec2(0), i < uv1.size() ? uv1[i] : glm::vec2(0)};
  std::vector<uint32_t> indices;
  entry.subMeshes.clear();
  for (size_t i = 0; i < mesh.SubMeshCount(); ++i) {
    std::span<const uint32_t> triangles = mesh.Triangles(i);
    // All submeshes share one index buffer, and each is remembered as (first index, index count).
    // Two submeshes of 36 and 12 indices give (0, 36) and (36, 12).
    entry.subMeshes.emplace_back(indices.size(), triangles.size());
    indices.insert(indices.end(), triangles.begin(), triangles.end());
  }
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the bound vertex array, so this has to come after
  // glBindVertexArray; DrawMesh then gets the indices by binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, ByteOffset(offset));
  };
  attribute(kPosition, 3, offsetof(Vertex, position));
  attribute(kNormal, 3, offsetof(Vertex, normal));
  attribute(kColor, 4, offsetof(Vertex, color));
  attribute(kUV0, 2, offsetof(Vertex, uv0));
  attribute(kUV1, 2, offsetof(Vertex, uv1));
  // A divisor of 1 advances these attributes once per instance instead of per vertex. The range
  // covers the matrix columns through the emission, so their locations must stay consecutive.
  // Their pointers are left to DrawMesh, since they depend on the first instance.
  for (GLuint location = kInstanceMatrix; location <= kInstanceEmission; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  return entry;
}

// Replaces the whole instance buffer. The firstInstance given to DrawMesh counts from the start of
// the latest upload, so draws that rely on an earlier one must be issued before this call.
void GpuDevice::UploadInstances(std::span<const InstanceData> instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
               GL_STREAM_DRAW);
}

// Draws count instances of one submesh from the buffer filled by UploadInstances. Empty meshes,
// empty submeshes and submesh numbers out of range draw nothing and leave the statistics alone.
void GpuDevice::DrawMesh(const Mesh& mesh, size_t subMesh, size_t firstInstance, size_t count) {
  if (count == 0 || mesh.VertexCount() == 0) return;
  MeshEntry& entry = MeshFor(mesh);
  if (subMesh >= entry.subMeshes.size() || entry.subMeshes[subMesh].second == 0) return;
  glBindVertexArray(entry.vao);
  // glVertexAttribPointer records the array buffer bound at that moment, and MeshFor may just have
  // bound the mesh's own vertex buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  // OpenGL ES 3.0 has no draw call that takes a first instance, so the attribute pointers are
  // moved instead: with firstInstance 10 they start 10 records into the buffer. The matrix is read
  // as four vec4 columns from the start of each record.
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kInstanceMatrix + column, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + column * sizeof(glm::vec4)));
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                        ByteOffset(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(kInstanceEmission, 4, GL_FLOAT, GL_FALSE, stride,
                        ByteOffset(base + offsetof(InstanceData, emission)));
  const auto [first, indexCount] = entry.subMeshes[subMesh];
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                          ByteOffset(first * sizeof(uint32_t)), static_cast<GLsizei>(count));
  glBindVertexArray(0);
  ++stats.drawCalls;
  // For 36 indices and 5 instances this adds 36 / 3 * 5 = 60 triangles.
  stats.triangles += static_cast<int64_t>(indexCount / 3 * count);
  stats.instances += static_cast<int64_t>(count);
}

// Draws one triangle with no vertex attributes, so the current program's vertex stage has to
// derive the three corners by itself, for instance from gl_VertexID.
void GpuDevice::DrawFullScreen() {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
  ++stats.triangles;
  ++stats.instances;
}

// Draws batches in the order given, all from one shared vertex and index upload. Program and
// render state are the caller's to set beforehand; unit is the texture unit that program samples
// from.
void GpuDevice::DrawOverlay(std::span<const OverlayVertex> vertices,
                            std::span<const uint32_t> indices,
                            std::span<const OverlayBatch> batches, int unit) {
  if (vertices.empty() || indices.empty() || batches.empty()) return;
  // The attribute pointers and the index buffer binding are stored in the vertex array, so this
  // setup is needed once; later calls only replace the buffers' contents.
  if (!overlayVao) {
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(OverlayVertex, color)));
    glEnableVertexAttribArray(kUV0);
    glVertexAttribPointer(kUV0, 2, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(OverlayVertex, uv)));
  }
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  // No bind is needed here: binding overlayVao has brought overlayIbo back as the element buffer.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
               indices.data(), GL_STREAM_DRAW);
  for (const OverlayBatch& batch : batches) {
    if (batch.indexCount == 0) continue;
    const GLuint texture = TextureId(batch.texture);
    if (batch.clip) {
      const Rect& clip = *batch.clip;
      // Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2 spans
      // 10.4 to 15.6 and becomes 10 to 16, a width of 6. glScissor counts from the lower-left
      // corner of the framebuffer in pixels, so clip must be given that way.
      const glm::ivec2 low(std::floor(clip.x), std::floor(clip.y));
      const glm::ivec2 high(std::ceil(clip.x + clip.width), std::ceil(clip.y + clip.height));
      // A clip with no area shows nothing, and a negative size would be a GL error.
      if (high.x <= low.x || high.y <= low.y) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(low.x, low.y, high.x - low.x, high.y - low.y);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // A negative unit is treated as unit 0, so that the enum passed to GL stays valid.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(std::max(unit, 0)));
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   ByteOffset(batch.firstIndex * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += batch.indexCount / 3;
    ++stats.instances;
  }
  // The scissor also limits clears and framebuffer blits, so leaving it on would cut into later
  // passes.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Textures and targets -----------------------------------------------------------------------

void GpuDevice::SetSamplerParameters(GLenum target, const Texture& texture, bool mipmaps) {
  // Acts on the texture currently bound to target. A mipmap filter is chosen only when mipmaps is
  // true, because a texture without its levels would be incomplete under such a filter.
  const bool point = texture.Filter() == FilterMode::Point;
  const GLint magnify = point ? GL_NEAREST : GL_LINEAR;
  const GLint minify = !mipmaps ? magnify
                       : point  ? GL_NEAREST_MIPMAP_NEAREST
                                : GL_LINEAR_MIPMAP_LINEAR;
  const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

// Gives the GL texture to sample for any engine texture, bringing it up to date first; null or
// zero-sized ones yield the white pixel. It may change the binding of the active texture unit, so
// select the unit before calling.
GLuint GpuDevice::TextureId(const Texture* texture) {
  if (!texture || texture->Width() == 0 || texture->Height() == 0) return white;
  if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
    TargetEntry& entry = TargetFor(*target);
    // Multisampled drawing lives in a separate renderbuffer, and the texture shows it only after
    // being resolved.
    if (entry.needsResolve) Resolve(entry, *target);
    glBindTexture(GL_TEXTURE_2D, entry.color);
    SetSamplerParameters(GL_TEXTURE_2D, *target, false);
    return entry.color;
  }
  // Anything that is not a RenderTexture is taken to be a Texture2D without a check, so a further
  // kind of Texture needs its own branch above this.
  const auto& picture = static_cast<const Texture2D&>(*texture);
  TextureEntry& entry = textures[picture.Id().generation];
  if (entry.version != picture.Version()) {
    if (!entry.id) glGenTextures(1, &entry.id);
    entry.object = picture.Id();
    entry.version = picture.Version();
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.Width(), picture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.GetPixels32().data());
    // The upload replaces level 0 only; the smaller levels have to be rebuilt from it each time.
    if (picture.HasMipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    SetSamplerParameters(GL_TEXTURE_2D, picture, picture.HasMipmaps());
  }
  return entry.id;
}

// Returns the framebuffers of a render texture, making them anew when the version has changed. The
// old contents are lost then, as everything is released and cleared.
GpuDevice::TargetEntry& GpuDevice::TargetFor(const RenderTexture& target) {
  TargetEntry& entry = targets[target.Id().generation];
  if (entry.fbo && entry.version == target.Version()) return entry;
  ReleaseTarget(entry);
  entry.id = target.Id();
  entry.version = target.Version();
  const GLsizei w = target.Width(), h = target.Height();
  const GLenum depthFormat = target.DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
  glGenTextures(1, &entry.color);
  glBindTexture(GL_TEXTURE_2D, entry.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SetSamplerParameters(GL_TEXTURE_2D, target, false);
  glGenFramebuffers(1, &entry.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, entry.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.color, 0);
  // A request above the GPU's limit is lowered: 8 samples on a GPU that allows 4 gives 4. With 1
  // or fewer the texture is drawn into directly.
  const GLsizei samples = std::min(target.Samples(), maxSamples);
  if (samples > 1) {
    // With multisampling, drawing goes to msaaFbo, and fbo only receives the resolved colour. That
    // is why depth is attached to the multisampled framebuffer alone.
    glGenFramebuffers(1, &entry.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.msaaFbo);
    glGenRenderbuffers(1, &entry.msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              entry.msaaColor);
    if (target.DepthBits() > 0) {
      glGenRenderbuffers(1, &entry.msaaDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, entry.msaaDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                entry.msaaDepth);
    }
  } else if (target.DepthBits() > 0) {
    glGenRenderbuffers(1, &entry.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    engine.Logger().Error(
        fmt::format("the render texture {} ({}x{}) cannot be drawn into", target.Name(), w, h));
  // A new target starts transparent black, whatever the GPU's memory held.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  if (entry.msaaFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, entry.fbo);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Puts back the framebuffer in use, so that preparing a texture in the middle of a pass does not
  // divert the drawing that follows.
  glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
  return entry;
}

void GpuDevice::ReleaseTarget(TargetEntry& entry) {
  // The screen is framebuffer 0 and a blank entry holds zeros too, hence the first test: without
  // it, releasing a blank entry would look like releasing the bound target. If the entry really is
  // bound, drawing falls back to the screen before its framebuffer is deleted.
  if (boundFramebuffer && (boundFramebuffer == entry.fbo || boundFramebuffer == entry.msaaFbo)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFramebuffer = 0;
    boundTarget = nullptr;
  }
  if (entry.fbo) glDeleteFramebuffers(1, &entry.fbo);
  if (entry.msaaFbo) glDeleteFramebuffers(1, &entry.msaaFbo);
  if (entry.color) glDeleteTextures(1, &entry.color);
  for (GLuint buffer : {entry.depth, entry.msaaColor, entry.msaaDepth})
    if (buffer) glDeleteRenderbuffers(1, &buffer);
  entry = TargetEntry{};
}

// Copies the multisampled colour into the texture; depth is not copied. Source and destination
// rectangles are equal because OpenGL ES requires that when reading from a multisampled
// framebuffer.
void GpuDevice::Resolve(TargetEntry& entry, const RenderTexture& target) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, entry.msaaFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, entry.fbo);
  glBlitFramebuffer(0, 0, target.Width(), target.Height(), 0, 0, target.Width(), target.Height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
  entry.needsResolve = false;
}

glm::ivec2 GpuDevice::TargetSize(const RenderTexture* target) const {
  if (target) return {target->Width(), target->Height()};
  // At least 1x1, so that a window reporting no size still gives a usable viewport and nothing
  // divides by zero.
  return glm::max(Screen::Of(engine).Size(), glm::ivec2(1));
}

// Directs drawing to a render texture, or to the screen for null, and sets the viewport to all of
// it.
void GpuDevice::BindTarget(RenderTexture* target) {
  GLuint framebuffer = 0;
  if (target) {
    TargetEntry& entry = TargetFor(*target);
    framebuffer = entry.msaaFbo ? entry.msaaFbo : entry.fbo;
    // Binding is what marks the texture as out of date, not the draws themselves. Resolve clears
    // the mark, so the target has to be bound again before further drawing into it.
    entry.needsResolve = entry.msaaFbo != 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  boundFramebuffer = framebuffer;
  boundTarget = target;
  const glm::ivec2 size = TargetSize(target);
  glViewport(0, 0, size.x, size.y);
}

void GpuDevice::Clear(bool color, glm::vec4 clearColor, bool depth) {
  GLbitfield mask = 0;
  if (color) {
    // glClear obeys the colour and depth masks, and ApplyState may have left depth writing off, so
    // the masks are opened first. They stay open afterwards.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

// Reads a rectangle counted from the lower-left corner, bottom row first. into must have room for
// size.x * size.y pixels, 8 for a 4x2 read, as glReadPixels does not know its length.
void GpuDevice::ReadPixels(RenderTexture* target, glm::ivec2 at, glm::ivec2 size,
                           std::span<Color32> into) {
  GLuint framebuffer = 0;
  if (target) {
    TargetEntry& entry = TargetFor(*target);
    if (entry.needsResolve) Resolve(entry, *target);
    framebuffer = entry.fbo;
  } else if (screenSamples > 0) {
    // A multisampled screen is read through a plain copy of it.
    const glm::ivec2 screen = TargetSize(nullptr);
    if (!screenCopyFbo) {
      glGenFramebuffers(1, &screenCopyFbo);
      glGenRenderbuffers(1, &screenCopyColor);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenCopyFbo);
    // The copy's storage is kept between reads and made again only when the screen's size changes.
    if (screenCopySize != screen) {
      screenCopySize = screen;
      glBindRenderbuffer(GL_RENDERBUFFER, screenCopyColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, screen.x, screen.y);
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                screenCopyColor);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    framebuffer = screenCopyFbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadPixels(at.x, at.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
  glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
}

// Makes the depth texture on first use or for a new resolution, then directs drawing to it. The
// texture's name stays the same across a change of resolution.
GLuint GpuDevice::BindShadowMap(int resolution) {
  if (!shadowTexture || shadowResolution != resolution) {
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    shadowResolution = resolution;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes sampling compare instead of returning depth, as sampler2DShadow expects: the result is
    // 1 where the reference depth is less than or equal to the stored one. The linear filter may
    // then blend neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so colour output and reading are switched off.
    // These settings belong to the framebuffer and need no repeating.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  // Recorded so that TargetFor and Resolve return to the shadow pass after binding framebuffers of
  // their own.
  boundFramebuffer = shadowFbo;
  boundTarget = nullptr;
  glViewport(0, 0, resolution, resolution);
  return shadowTexture;
}

// Upkeep -------------------------------------------------------------------------------------

void GpuDevice::Sweep() {
  ObjectTable& objects = engine.Objects();
  auto gone = [&](ObjectId id) { return objects.Resolve(id) == nullptr; };
  for (auto at = meshes.begin(); at != meshes.end();) {
    if (!gone(at->second.id)) {
      ++at;
      continue;
    }
    glDeleteVertexArrays(1, &at->second.vao);
    glDeleteBuffers(1, &at->second.vbo);
    glDeleteBuffers(1, &at->second.ibo);
    // erase returns the next entry, so the loop advances here only through that result.
    at = meshes.erase(at);
  }
  for (auto at = textures.begin(); at != textures.end();) {
    if (!gone(at->second.object)) {
      ++at;
      continue;
    }
    glDeleteTextures(1, &at->second.id);
    at = textures.erase(at);
  }
  for (auto at = targets.begin(); at != targets.end();) {
    if (!gone(at->second.id)) {
      ++at;
      continue;
    }
    ReleaseTarget(at->second);
    at = targets.erase(at);
  }
  for (auto at = programs.begin(); at != programs.end();) {
    if (!gone(at->second.shader)) {
      ++at;
      continue;
    }
    if (at->second.program.id) glDeleteProgram(at->second.program.id);
    // GL may give a deleted program's number to a new one, and UseProgram would then wrongly take
    // it to be current already.
    if (currentProgram == at->second.program.id) currentProgram = 0;
    at = programs.erase(at);
  }
}

// GL can hold several errors at once, so the loop empties them all. Once errorLogged is set the
// rest are dropped silently, which keeps an error that repeats each frame from flooding the log.
void GpuDevice::CheckErrors(const char* where) {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    if (errorLogged) continue;
    errorLogged = true;
    engine.Logger().Error(fmt::format("the GPU reported error 0x{:04x} while {}", error, where));
  }
}

}  // namespace cf

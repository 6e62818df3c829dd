#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace cf {

enum class BlendMode { Off, Alpha, Premultiplied, Additive, Multiply };
enum class CullMode { Off, Back, Front };
enum class DepthTest { LessEqual, Always };

/// How a shader's draws meet what is already drawn. Written in the source as `#pragma` lines:
/// `#pragma blend alpha`, `#pragma cull off`, `#pragma zwrite off`, `#pragma ztest always`,
/// `#pragma queue 3000`.
struct RenderState {
  BlendMode blend = BlendMode::Off;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  DepthTest depthTest = DepthTest::LessEqual;
  int queue = 2000;  ///< Draw order: below 2500 opaque, front to back; from 2500 on, back to front.
};

enum class ShaderPropertyType { Float, Vector, Texture, Matrix };

/// A value that materials may set: a uniform of the source, or a per-instance colour.
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type;
};

/// A GLSL ES 3.00 program in one file: the vertex stage under `#ifdef VERTEX`, the fragment stage
/// under `#ifdef FRAGMENT`, with `#include "file"` relative to the file. The engine adds the
/// version line and `#define`s for the stage, the pass (`PASS`, from 0) and the material's
/// keywords. `#pragma instanced _BaseColor _EmissionColor` names the colours that each instance
/// brings (as `cf_InstanceColor` and `cf_InstanceEmission`); `#pragma passes 2` gives the number
/// of passes. Every other uniform whose name does not start with `cf_` is a property.
class Shader final : public Asset {
 public:
  static void Describe(TypeBuilder<Shader>& type);

  Shader() = default;
  /// A shader of this source; `name` appears in its errors.
  Shader(std::string name, std::string source);

  /// Reads a file with its includes; throws std::runtime_error naming the file that is missing.
  static std::string ReadSource(const std::filesystem::path& file);

  const std::string& Source() const { return source; }
  void SetSource(std::string newSource);

  const std::vector<ShaderProperty>& Properties() const { return properties; }
  bool HasProperty(std::string_view name) const;
  const ShaderProperty* FindProperty(std::string_view name) const;
  const RenderState& State() const { return state; }
  int PassCount() const { return passCount; }
  /// Whether `name` is one of the colours that each instance brings, not a uniform.
  bool IsInstanced(std::string_view name) const;

  /// False once the GPU refused to compile it (see `Error`); true with no GPU.
  bool IsSupported() const { return error.empty(); }
  const std::string& Error() const { return error; }
  /// Set by the GPU when it refuses the source.
  void SetError(std::string message) const { error = std::move(message); }

  uint64_t Version() const { return version; }

 private:
  void Parse();

  std::string source;
  std::vector<ShaderProperty> properties;
  std::vector<std::string> instanced;  ///< Names of the colours each instance brings.
  RenderState state;
  int passCount = 1;
  mutable std::string error;
  uint64_t version = 1;
};

}  // namespace cf

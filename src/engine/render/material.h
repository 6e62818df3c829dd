#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace cf {

/// One named value of a material or of a renderer's overrides: a float, a 4-vector (colours and
/// vectors alike) or a texture. In content: a number, an array of 2 to 4 numbers (missing ones
/// are 0), or the path of a texture.
struct MaterialValue {
  std::variant<float, glm::vec4, Ref<Texture>> value;

  const float* Float() const { return std::get_if<float>(&value); }
  const glm::vec4* Vector() const { return std::get_if<glm::vec4>(&value); }
  const Ref<Texture>* TextureRef() const { return std::get_if<Ref<Texture>>(&value); }
};

/// Named values by name: what a material sets, or what a renderer sets over its materials.
class MaterialProperties {
 public:
  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, glm::vec4 value);
  void SetTexture(std::string_view name, Ref<Texture> texture);
  const MaterialValue* Find(std::string_view name) const;
  void Remove(std::string_view name);
  void Clear() { values.clear(); }
  bool Empty() const { return values.empty(); }
  const std::map<std::string, MaterialValue, std::less<>>& All() const { return values; }
  std::map<std::string, MaterialValue, std::less<>>& All() { return values; }

 private:
  std::map<std::string, MaterialValue, std::less<>> values;
};

/// A shader with values for its properties. Its JSON form:
/// {"type": "Engine.Material", "shader": "shaders/lit",
///  "properties": {"_BaseColor": [1, 1, 1, 1], "_EmissionColor": [0, 0, 0, 1]},
///  "keywords": ["SOME_KEYWORD"], "renderQueue": 2000}
/// Renderers that share a material share its values; a renderer's own overrides leave it alone.
class Material final : public Asset {
 public:
  static void Describe(TypeBuilder<Material>& type);

  Material() = default;
  explicit Material(Ref<Shader> shader);
  /// A new material with the same shader, values and keywords (for the asset table to adopt).
  std::unique_ptr<Material> Clone() const;

  Ref<Shader> GetShader() const { return shader; }
  void SetShader(Ref<Shader> newShader) { shader = std::move(newShader); }

  /// Set here, or declared by the shader.
  bool HasProperty(std::string_view name) const;

  void SetFloat(std::string_view name, float value) { properties.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetColor(std::string_view name, glm::vec4 color) { properties.SetVector(name, color); }
  void SetVector(std::string_view name, glm::vec4 value) { properties.SetVector(name, value); }
  void SetTexture(std::string_view name, Ref<Texture> texture) {
    properties.SetTexture(name, std::move(texture));
  }
  /// The value set here; 0, black or none when unset.
  float GetFloat(std::string_view name) const;
  glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
  glm::vec4 GetVector(std::string_view name) const;
  Ref<Texture> GetTexture(std::string_view name) const;

  /// The main colour: "_BaseColor", else "_Color"; white when neither is set.
  glm::vec4 Color() const;
  void SetColor(glm::vec4 color);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  /// Sorted, without repeats.
  const std::vector<std::string>& Keywords() const { return keywords; }

  /// The draw order: the material's own, or its shader's when -1.
  int RenderQueue() const;
  void SetRenderQueue(int queue) { renderQueue = queue; }

  const MaterialProperties& Properties() const { return properties; }

 protected:
  void OnLoaded() override;

 private:
  Ref<Shader> shader;
  MaterialProperties properties;
  std::vector<std::string> keywords;
  int renderQueue = -1;
};

template <>
struct ValueCodec<MaterialValue> {
  static std::string Name() { return "material value"; }
  static void Read(MaterialValue& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const MaterialValue& value, WriteContext& context);
  static void Copy(MaterialValue& to, const MaterialValue& from, CopyContext&) { to = from; }
};

template <>
struct ValueCodec<MaterialProperties> {
  static std::string Name() { return "material values"; }
  static void Read(MaterialProperties& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const MaterialProperties& value, WriteContext& context);
  static void Copy(MaterialProperties& to, const MaterialProperties& from, CopyContext&) {
    to = from;
  }
};

}  // namespace cf

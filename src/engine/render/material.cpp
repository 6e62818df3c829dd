/*
 * Stores a material's named values and keywords, answers lookups on them, and converts the values
 * to and from JSON. Setters and getters work on one map from name to a float, vector or texture,
 * while the shader is asked only whether a property exists and for the default draw order.
 * Keywords are kept sorted and unique: loading establishes that order, and the keyword methods
 * rely on it for their binary searches.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace cf {

void MaterialProperties::SetFloat(std::string_view name, float value) {
  // Replaces the whole value, kind included: setting a float over a texture drops the texture, and
  // GetTexture then finds none.
  values.insert_or_assign(std::string(name), MaterialValue{value});
}

void MaterialProperties::SetVector(std::string_view name, glm::vec4 value) {
  values.insert_or_assign(std::string(name), MaterialValue{value});
}

void MaterialProperties::SetTexture(std::string_view name, Ref<Texture> texture) {
  values.insert_or_assign(std::string(name), MaterialValue{std::move(texture)});
}

const MaterialValue* MaterialProperties::Find(std::string_view name) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

void MaterialProperties::Remove(std::string_view name) {
  if (auto found = values.find(name); found != values.end()) values.erase(found);
}

void Material::Describe(TypeBuilder<Material>& type) {
  type.Named("Engine.Material")
      .Base<Asset>()
      .Field("shader", &Material::shader)
      .Field("properties", &Material::properties)
      .Field("keywords", &Material::keywords)
      .Field("renderQueue", &Material::renderQueue);
}

Material::Material(Ref<Shader> newShader) : shader(std::move(newShader)) {}

// Texture references are copied, not the textures, so both materials sample the same ones. Later
// value changes in one do not reach the other. A field added to Material has to be copied here as
// well.
std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>(shader);
  copy->SetName(Name());
  copy->properties = properties;
  copy->keywords = keywords;
  copy->renderQueue = renderQueue;
  return copy;
}

void Material::OnLoaded() {
  // Content may list keywords in any order. Sorting must come first, as std::unique drops only
  // neighbouring repeats: B, A, B becomes A, B, B and then A, B.
  std::sort(keywords.begin(), keywords.end());
  keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
}

bool Material::HasProperty(std::string_view name) const {
  if (properties.Find(name)) return true;
  const Shader* own = shader.Get();
  return own && own->HasProperty(name);
}

float Material::GetFloat(std::string_view name) const {
  const MaterialValue* found = properties.Find(name);
  // A value of another kind reads as 0, just like a missing one. The shader's default is not
  // consulted, so this can be 0 even where HasProperty is true.
  return found && found->Float() ? *found->Float() : 0.0f;
}

glm::vec4 Material::GetVector(std::string_view name) const {
  const MaterialValue* found = properties.Find(name);
  return found && found->Vector() ? *found->Vector() : glm::vec4(0);
}

Ref<Texture> Material::GetTexture(std::string_view name) const {
  const MaterialValue* found = properties.Find(name);
  return found && found->TextureRef() ? *found->TextureRef() : nullptr;
}

glm::vec4 Material::Color() const {
  // The order sets the precedence. A "_BaseColor" that holds no vector is passed over in favour of
  // "_Color".
  for (std::string_view name : {"_BaseColor", "_Color"})
    if (const MaterialValue* found = properties.Find(name); found && found->Vector())
      return *found->Vector();
  return glm::vec4(1);
}

void Material::SetColor(glm::vec4 color) {
  // Writes to the name that Color() will read back. "_Color" is chosen only when it is set alone,
  // because a "_BaseColor" would hide it.
  SetColor(properties.Find("_Color") && !properties.Find("_BaseColor") ? "_Color" : "_BaseColor",
           color);
}

void Material::EnableKeyword(std::string_view keyword) {
  // The first position not less than the keyword is both where it would be and where it must go to
  // keep the order.
  auto at = std::lower_bound(keywords.begin(), keywords.end(), keyword);
  if (at == keywords.end() || *at != keyword) keywords.insert(at, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
  auto at = std::lower_bound(keywords.begin(), keywords.end(), keyword);
  if (at != keywords.end() && *at == keyword) keywords.erase(at);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords.begin(), keywords.end(), keyword);
}

int Material::RenderQueue() const {
  // Any negative value defers to the shader, and 0 counts as the material's own. With neither, the
  // queue is 2000.
  if (renderQueue >= 0) return renderQueue;
  const Shader* own = shader.Get();
  return own ? own->State().queue : 2000;
}

void ValueCodec<MaterialValue>::Read(MaterialValue& value, const JSONNode& json,
                                     ReadContext& context) {
  if (json.IsNumber()) {
    value.value = json.AsFloat();
  } else if (json.IsArray()) {
    if (json.Count() < 2 || json.Count() > 4)
      context.Fail(json, "expected an array of 2 to 4 numbers");
    // Starts at zero so that short arrays are padded: [1, 0.5] becomes (1, 0.5, 0, 0). A colour
    // given as three numbers therefore has alpha 0.
    glm::vec4 vector(0);
    for (size_t i = 0; i < json.Count(); ++i) {
      if (!json[i].IsNumber()) context.Fail(json[i], "expected a number");
      vector[static_cast<glm::length_t>(i)] = json[i].AsFloat();
    }
    value.value = vector;
  } else if (json.IsString()) {
    value.value = Ref<Texture>(
        static_cast<Texture*>(context.ResolveReference(json, context.types.Get<Texture>()).Get()));
  } else {
    context.Fail(json, "expected a number, an array of numbers or the path of a texture");
  }
}

JSONPtr ValueCodec<MaterialValue>::Write(const MaterialValue& value, WriteContext& context) {
  if (const float* number = value.Float()) return MakeFloatNumber(*number);
  if (const glm::vec4* vector = value.Vector())
    return ValueCodec<glm::vec4>::Write(*vector, context);
  // The float and vector cases have returned, so the variant holds a texture reference and
  // TextureRef() is not null, though the reference itself may be empty.
  return context.NameReference(value.TextureRef()->Get());
}

void ValueCodec<MaterialProperties>::Read(MaterialProperties& value, const JSONNode& json,
                                          ReadContext& context) {
  if (!json.IsObject()) context.Fail(json, "expected an object of property names and values");
  // Reading replaces the set: names absent from the JSON do not survive from before.
  value.Clear();
  for (const auto& [key, element] : json.AsObject()->Entries()) {
    MaterialValue read;
    ValueCodec<MaterialValue>::Read(read, *element, context);
    value.All().insert_or_assign(key, std::move(read));
  }
}

JSONPtr ValueCodec<MaterialProperties>::Write(const MaterialProperties& value,
                                              WriteContext& context) {
  auto object = MakeJSONObject();
  for (const auto& [key, element] : value.All())
    object->Set(key, ValueCodec<MaterialValue>::Write(element, context));
  return object;
}

}  // namespace cf

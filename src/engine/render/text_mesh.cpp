/*
 * Lays out a string with a font and keeps the result as a mesh of one quad per placed glyph.
 * Setters just mark the mesh dirty; `Size`, `WorldBounds` and `GatherDraws` call `Rebuild` first,
 * so several changes in a row cost one layout. Drawing uses the renderer's first material or else
 * a fallback made on first need. The component owns both the mesh and the fallback and gives them
 * up in `OnDestroy`.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/adopt.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"

namespace cf {

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
  type.Named("Engine.TextMesh")
      .Base<Renderer>()
      .Field("text", &TextMesh::text)
      .Field("font", &TextMesh::font)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("color", &TextMesh::color)
      .Field("lineSpacing", &TextMesh::lineSpacing);
}

void TextMesh::OnCreate() { glyphs = CreateOwnedMesh(Owner().Name() + " text"); }

void TextMesh::OnDestroy() {
  ReleaseOwnedMesh(glyphs);
  // There may be no current engine at this point, hence `TryCurrent`; while the engine quits, the
  // fallback is not removed from here.
  Engine* engine = Engine::TryCurrent();
  if (engine && !engine->IsQuitting() && fallback) engine->Objects().Remove(fallback.Id());
}

void TextMesh::SetText(std::string newText) {
  // Setting the same text again, as a per-frame update may do, costs no new layout.
  if (newText == text) return;
  text = std::move(newText);
  dirty = true;
}

Ref<Font> TextMesh::GetFont() const { return font ? font : Font::Default(Engine::Current()); }

void TextMesh::SetFont(Ref<Font> newFont) {
  font = std::move(newFont);
  dirty = true;
}

void TextMesh::SetCharacterSize(float newSize) {
  characterSize = newSize;
  dirty = true;
}

void TextMesh::SetAnchor(TextAnchor newAnchor) {
  anchor = newAnchor;
  dirty = true;
}

void TextMesh::SetAlignment(TextAlignment newAlignment) {
  alignment = newAlignment;
  dirty = true;
}

// The colour is written into the vertices, so a change needs a rebuild. It is separate from the
// named instance colours of `Renderer`, which go into the draw item.
void TextMesh::SetColor(glm::vec4 newColor) {
  color = newColor;
  dirty = true;
}

void TextMesh::SetLineSpacing(float spacing) {
  lineSpacing = spacing;
  dirty = true;
}

glm::vec2 TextMesh::Size() {
  Rebuild();
  return size;
}

void TextMesh::Rebuild() {
  if (!dirty) return;
  dirty = false;
  Font& used = *GetFont();
  glm::vec2 extent(0);
  const std::vector<PlacedGlyph> placed = used.Layout(text, alignment, lineSpacing, &extent);
  // The layout's origin is the first baseline's left end; move it to the anchor.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float top = used.Ascender();
  // The anchor's enum order gives column and row: MiddleCenter is 4, so both are 1. With an extent
  // of (4, 2) and an ascender of 0.8 the block spans y from -1.2 to 0.8, and the origin is its
  // middle, (2, -0.2).
  const glm::vec2 origin(extent.x * 0.5f * static_cast<float>(column),
                         top - extent.y * 0.5f * static_cast<float>(row));
  size = extent * characterSize;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  for (const PlacedGlyph& glyph : placed) {
    const glm::vec2 min = (glyph.min - origin) * characterSize;
    const glm::vec2 max = (glyph.max - origin) * characterSize;
    // Indices count through the whole mesh: the second glyph's corners are 4 to 7.
    const auto first = static_cast<uint32_t>(vertices.size());
    // Corners run bottom left, top left, top right, bottom right; the texture coordinates below
    // must keep the same order.
    vertices.insert(vertices.end(), {glm::vec3(min.x, min.y, 0), glm::vec3(min.x, max.y, 0),
                                     glm::vec3(max.x, max.y, 0), glm::vec3(max.x, min.y, 0)});
    colors.insert(colors.end(), 4, color);
    uvs.insert(uvs.end(), {glm::vec2(glyph.uv.x, glyph.uv.y), glm::vec2(glyph.uv.x, glyph.uv.w),
                           glm::vec2(glyph.uv.z, glyph.uv.w), glm::vec2(glyph.uv.z, glyph.uv.y)});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // The bounds cover the laid-out block, not the glyph quads. In the example above, at character
  // size 1, they run from (-2, -1) to (2, 1).
  const glm::vec2 low = (glm::vec2(0, top - extent.y) - origin) * characterSize;
  localBounds = Bounds::FromMinMax(glm::vec3(low, 0), glm::vec3(low + size, 0));
  if (Mesh* mesh = glyphs.Get()) {
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetUVs(0, std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
  }
}

Bounds TextMesh::WorldBounds() const {
  // A const query may still find the text dirty, and the bounds are valid only after a rebuild.
  const_cast<TextMesh*>(this)->Rebuild();
  return TransformBounds(localBounds, GetTransform().LocalToWorld());
}

const Material* TextMesh::DrawMaterial() {
  if (const Material* own = GetMaterial().Get()) return own;
  if (!fallback) {
    Engine& engine = Engine::Current();
    Ref<Shader> sprite = engine.Static<Assets>().Load<Shader>("shaders/sprite");
    // Nothing is cached on failure, so the next draw tries to load the shader again.
    if (!sprite) return nullptr;
    auto made = std::make_unique<Material>(sprite);
    made->SetName("text");
    made->SetTexture("_MainTex", GetFont()->Atlas());
    fallback = Adopt(engine, std::move(made));
  }
  return fallback.Get();
}

void TextMesh::GatherDraws(const Camera&, std::vector<DrawItem>& into) {
  Rebuild();
  const Material* material = DrawMaterial();
  Mesh* mesh = glyphs.Get();
  // Checked before an item is added, so empty text leaves no blank entry in the list.
  if (!material || !mesh || mesh->VertexCount() == 0) return;
  DrawItem& item = into.emplace_back();
  item.mesh = mesh;
  item.world = GetTransform().LocalToWorld();
  // Takes the material as an argument because the fallback is not among `materials`.
  FillItem(item, *material);
}

}  // namespace cf

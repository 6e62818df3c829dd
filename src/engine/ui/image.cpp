/*
 * Turns a sprite, or a plain colour without one, into one mesh for the base class to cache.
 * Populate picks the texture and its coordinates, then draws a single quad, up to nine quads
 * around the sprite's border, or a part cut off by the fill amount. The setters only store a value
 * and mark the geometry dirty; StateHash covers the same values when they are written directly.
 * The sprite's native size serves both the preferred layout size and the aspect fitting.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace cf {

void Image::Describe(TypeBuilder<Image>& type) {
  type.Named("Engine.Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetSprite(Ref<Sprite> newSprite) {
  if (newSprite == sprite) return;
  sprite = std::move(newSprite);
  SetVerticesDirty();
}

void Image::SetType(Type newType) {
  type = newType;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod = method;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so asking for 1.5 on a full image counts as no change and
  // builds nothing.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount) return;
  fillAmount = amount;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  fillClockwise = clockwise;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  preserveAspect = preserve;
  SetVerticesDirty();
}

uint64_t Image::StateHash() const {
  // Starts from the base digest so that the colour still counts. A new field that shapes the
  // geometry has to be mixed in too, or writing it directly would leave the old mesh in place.
  uint64_t hash = Graphic::StateHash();
  Mix(hash, sprite.Id().generation);
  Mix(hash, type);
  Mix(hash, fillMethod);
  Mix(hash, fillAmount);
  Mix(hash, fillOrigin);
  Mix(hash, fillClockwise);
  Mix(hash, preserveAspect);
  return hash;
}

// A 128 by 64 sprite at 200 pixels per unit gives 64 by 32 canvas units. The floor on pixels per
// unit avoids a division by zero, and no sprite gives zero, which AspectFitted takes as nothing to
// fit.
glm::vec2 Image::NativeSize() const {
  const Sprite* own = sprite.Get();
  if (!own) return glm::vec2(0);
  return own->GetRect().Size() * (100.0f / std::max(own->PixelsPerUnit(), 1e-6f));
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& rect = GetRectTransform();
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, NativeSize().x);
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, NativeSize().y);
}

float Image::PreferredWidth() const { return NativeSize().x; }
float Image::PreferredHeight() const { return NativeSize().y; }

// Shrinks one side to the sprite's proportions and shares the spare room out by the pivot. A 100
// by 50 sprite in a 300 by 100 rectangle becomes 200 wide, and a pivot of 0.5 moves it 50 to the
// right. Empty sizes return early, since the ratios below would divide by zero.
Rect Image::AspectFitted(const Rect& rect) const {
  const glm::vec2 native = NativeSize();
  if (!preserveAspect || native.x <= 0 || native.y <= 0 || rect.width <= 0 || rect.height <= 0)
    return rect;
  const float aspect = native.x / native.y;
  Rect fitted = rect;
  const glm::vec2 pivot = GetRectTransform().Pivot();
  if (rect.width / rect.height > aspect) {
    fitted.width = rect.height * aspect;
    fitted.x += (rect.width - fitted.width) * pivot.x;
  } else {
    fitted.height = rect.width / aspect;
    fitted.y += (rect.height - fitted.height) * pivot.y;
  }
  return fitted;
}

void Image::Populate(std::vector<UIMesh>& into, const Rect& rect, const GraphicContext&) {
  UIMesh& mesh = into.emplace_back();
  const Sprite* own = sprite.Get();
  glm::vec4 uv(0, 0, 1, 1);
  if (own) {
    mesh.texture = own->GetTexture();
    uv = own->UVRect();
  }
  switch (type) {
    case Type::Sliced:
      if (own && own->Border() != glm::vec4(0)) {
        PopulateSliced(mesh, rect, uv);
        return;
      }
      // Without a border there is nothing to slice, so the sprite is stretched over the whole
      // rectangle, with no aspect fitting.
      break;
    case Type::Filled:
      PopulateFilled(mesh, AspectFitted(rect), uv);
      return;
    case Type::Simple:
      break;
  }
  const Rect shown = type == Type::Simple ? AspectFitted(rect) : rect;
  mesh.AddQuad(shown.Min(), shown.Max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
}

// Needs a sprite, which Populate has checked: it is dereferenced at once.
void Image::PopulateSliced(UIMesh& mesh, const Rect& rect, glm::vec4 uv) const {
  const Sprite& own = *sprite;
  const glm::vec4 border = own.Border();  // left, bottom, right, top in texels
  const float toUnits = 100.0f / std::max(own.PixelsPerUnit(), 1e-6f);
  glm::vec4 edge = border * toUnits;
  // A rectangle smaller than both borders shrinks them in proportion.
  const glm::vec2 sum(edge.x + edge.z, edge.y + edge.w);
  // Both edges shrink by the same factor because `sum` was taken beforehand. With edges of 10 and
  // 10 in a width of 10, each becomes 5 and the middle column vanishes.
  if (sum.x > rect.width && sum.x > 0) {
    edge.x *= rect.width / sum.x;
    edge.z *= rect.width / sum.x;
  }
  if (sum.y > rect.height && sum.y > 0) {
    edge.y *= rect.height / sum.y;
    edge.w *= rect.height / sum.y;
  }
  // Texture coordinates per texel. The cuts below use the unshrunk border, so a squeezed corner
  // still shows its whole picture. For a 64-texel sprite spanning 0.25 to 0.5, a left border of 16
  // cuts at 0.3125.
  const glm::vec2 texel = glm::vec2(uv.z - uv.x, uv.w - uv.y) / own.GetRect().Size();
  const float xs[4] = {rect.x, rect.x + edge.x, rect.x + rect.width - edge.z, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + edge.y, rect.y + rect.height - edge.w,
                       rect.y + rect.height};
  const float us[4] = {uv.x, uv.x + border.x * texel.x, uv.z - border.z * texel.x, uv.z};
  const float vs[4] = {uv.y, uv.y + border.y * texel.y, uv.w - border.w * texel.y, uv.w};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // A side without a border, or a middle squeezed to nothing, leaves empty cells that need no
      // quad.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                   {us[column + 1], vs[row + 1]}, color);
    }
}

void Image::PopulateFilled(UIMesh& mesh, const Rect& rect, glm::vec4 uv) const {
  // Besides having nothing to draw, a zero amount would make `sweep` zero, and the corner search
  // divides by it.
  if (fillAmount <= 0) return;
  const glm::vec2 min = rect.Min(), size = rect.Size();
  // Takes coordinates from the position in the full rectangle, so a partial fill cuts the picture
  // instead of squeezing it.
  auto uvAt = [&](glm::vec2 point) {
    const glm::vec2 t = size.x > 0 && size.y > 0 ? (point - min) / size : glm::vec2(0);
    return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
  };
  auto quad = [&](glm::vec2 low, glm::vec2 high) {
    mesh.AddQuad(low, high, uvAt(low), uvAt(high), color);
  };
  if (fillMethod == FillMethod::Horizontal) {
    const float width = size.x * fillAmount;
    if (fillOrigin == 1)
      quad({min.x + size.x - width, min.y}, min + size);
    else
      quad(min, {min.x + width, min.y + size.y});
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float height = size.y * fillAmount;
    if (fillOrigin == 1)
      quad({min.x, min.y + size.y - height}, min + size);
    else
      quad(min, {min.x + size.x, min.y + height});
    return;
  }
  // Around the middle: a fan from the centre through the points where the sweep meets the edge.
  const glm::vec2 center = min + size * 0.5f;
  const glm::vec2 half = size * 0.5f;
  const float pi = 3.14159265358979f;
  const float startAngles[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
  const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  // Angles grow anticlockwise with y up, hence the minus sign. A clockwise quarter from the bottom
  // runs from -pi/2 to -pi, ending at the left.
  const float sweep = fillAmount * 2 * pi * (fillClockwise ? -1.0f : 1.0f);
  // Follows the ray to whichever side it meets first. A direction nearly parallel to a side gets a
  // huge distance there, so the other side decides.
  auto edgePoint = [&](float angle) {
    const glm::vec2 direction(std::cos(angle), std::sin(angle));
    const float reach =
        std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f,
                 std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f);
    return center + direction * reach;
  };
  std::vector<float> angles{start};
  // The corners inside the sweep, in sweep order, keep the edge straight.
  const float cornerAngle = std::atan2(half.y, half.x);
  std::vector<float> corners;
  // Opposite corners lie pi apart, so two base angles and their multiples of pi reach all four.
  // The strict bounds on `along` leave out a corner that falls right on the start or end, which
  // are added separately.
  for (int k = -8; k <= 8; ++k)
    for (float base : {cornerAngle, pi - cornerAngle}) {
      const float angle = base + static_cast<float>(k) * pi;
      const float along = (angle - start) / sweep;
      if (along > 0 && along < 1) corners.push_back(angle);
    }
  std::sort(corners.begin(), corners.end(),
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(start + sweep);
  const auto first = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({center, color, uvAt(center)});
  for (float angle : angles) {
    const glm::vec2 point = edgePoint(angle);
    mesh.vertices.push_back({point, color, uvAt(point)});
  }
  // Joins neighbouring rim points to the centre. A quarter of a square from the bottom has three
  // rim points (start, one corner, end) and so two triangles.
  for (uint32_t i = 1; i + 1 < angles.size() + 1; ++i)
    mesh.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace cf

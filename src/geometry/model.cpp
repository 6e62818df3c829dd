/*
 * Builds one coloured, flat-shaded mesh from a list of simple solids. Parts come in through
 * SetParts or ReadJSON, and both pass them through CheckModelPart before Build, since the geometry
 * code relies on valid colours, sizes and side counts. BuildModelMesh gives each part a
 * FaceWriter, and the Add functions describe its faces in the part's own space, standing on y = 0
 * around the Y axis. The writer settles winding and normal, then turns and moves the points into
 * the model. No shape gets an underside.
 */
#include "geometry/model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace cf {

void ModelPart::Describe(TypeBuilder<ModelPart>& type) {
  type.Named("Geometry.ModelPart")
      .Field("shape", &ModelPart::shape)
      .Field("size", &ModelPart::size)
      .Field("at", &ModelPart::at)
      .Field("turn", &ModelPart::turn)
      .Field("sides", &ModelPart::sides)
      .Field("top", &ModelPart::top)
      .Field("crater", &ModelPart::crater)
      .Field("color", &ModelPart::color);
}

void Model::Describe(TypeBuilder<Model>& type) {
  type.Named("Geometry.Model").Base<Mesh>().Field("parts", &Model::parts);
}

void Model::SetParts(std::vector<ModelPart> newParts) {
  // Every part is tested before the first assignment, so a refused list leaves the old parts and
  // mesh in place. An empty list passes here, unlike in ReadJSON.
  for (const ModelPart& part : newParts)
    if (std::string fault = CheckModelPart(part); !fault.empty())
      throw std::invalid_argument(fault);
  parts = std::move(newParts);
  Build();
}

void Model::ReadJSON(const JSONObject& json, ContentReader& reader) {
  // The mesh's own fields would only be overwritten by the parts.
  for (const auto& [key, value] : json.Entries())
    if (key != "type" && key != "parts")
      reader.Fail(*value,
                  fmt::format("Geometry.Model has no field '{}'; a model is its parts", key));
  // This read fills `parts`, so the tests below have to follow it.
  Mesh::ReadJSON(json, reader);
  const JSONNode& described = json["parts"];
  if (parts.empty()) reader.Fail(described.IsAbsent() ? json : described, "a model needs parts");
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string field;
    if (std::string fault = CheckModelPart(parts[i], &field); !fault.empty()) {
      // Points the report at the faulty field when the JSON spells it out, or at the whole part
      // when the bad value isn't written there.
      const JSONNode& part = described[i];
      reader.Fail(part.HasKey(field) ? part[field] : part, fault);
    }
  }
  Build();
}

void Model::Build() {
  BuildModelMesh(parts, *this);
  RecalculateBounds();
}

// "#ff8000" gives 15 × 16 + 15 = 255, 8 × 16 + 0 = 128 and 0, so the colour is (1, 0.502, 0) with
// alpha 1. Digits may be of either case; a short form such as "#fff" is refused by its length.
std::optional<glm::vec4> ParseHexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  glm::vec4 color(1);
  for (int channel = 0; channel < 3; ++channel) {
    int value = 0;
    for (char digit : text.substr(1 + 2 * static_cast<size_t>(channel), 2)) {
      value *= 16;
      if (digit >= '0' && digit <= '9')
        value += digit - '0';
      else if (digit >= 'a' && digit <= 'f')
        value += digit - 'a' + 10;
      else if (digit >= 'A' && digit <= 'F')
        value += digit - 'A' + 10;
      else
        return std::nullopt;
    }
    color[channel] = static_cast<float>(value) / 255.0f;
  }
  return color;
}

// Returns the first fault found, or an empty string for a usable part. `field`, if given, is set
// only when there is a fault, to the name of the part's field as Describe registers it.
std::string CheckModelPart(const ModelPart& part, std::string* field) {
  auto fault = [&](const char* at, std::string message) {
    if (field) *field = at;
    return message;
  };
  if (!ParseHexColor(part.color))
    return fault("color", fmt::format("'{}' is no colour; write one as \"#rrggbb\"", part.color));
  // Written as a negated test so that a NaN, which fails every comparison, is refused too. The
  // tests of `top` and `crater` do the same.
  if (!(part.size.x > 0 && part.size.y > 0 && part.size.z > 0))
    return fault("size", "each of a part's sizes must be above 0");
  // Other shapes ignore `sides`, so any number passes for them.
  const bool round = part.shape == ModelShape::Prism || part.shape == ModelShape::Cone;
  if (round && (part.sides < 3 || part.sides > 64))
    return fault("sides", fmt::format("{} sides: a prism or cone takes 3 to 64", part.sides));
  if (!(part.top >= 0 && part.top <= 1))
    return fault("top", "a cone's top is a share of its base, from 0 to 1");
  if (!(part.crater >= 0 && part.crater <= part.size.y))
    return fault("crater", "a crater sinks from 0 metres to the cone's height");
  // A cone that ends in a point has no rim for a crater to sink from.
  if (part.crater > 0 && (part.shape != ModelShape::Cone || part.top <= 0))
    return fault("crater", "only a cone with a top above 0 has a crater");
  return {};
}

namespace {

/// Collects a part's faces: each a convex polygon with one colour and its own vertices.
class FaceWriter {
 public:
  // The lists are shared by the writers of all parts and must outlive them. The colour is
  // unwrapped without a test, so the part must have passed CheckModelPart.
  FaceWriter(std::vector<glm::vec3>& vertices, std::vector<glm::vec3>& normals,
             std::vector<glm::vec4>& colors, std::vector<uint32_t>& triangles,
             const ModelPart& part)
      : vertices(vertices),
        normals(normals),
        colors(colors),
        triangles(triangles),
        color(*ParseHexColor(part.color)),
        turn(glm::radians(part.turn)),
        at(part.at) {}

  /// A convex polygon, its points in order around it; `outward` points roughly the way it faces.
  void Face(std::initializer_list<glm::vec3> points, glm::vec3 outward) {
    Face(std::vector<glm::vec3>(points), outward);
  }
  // The caller may list the points either way round, as `outward` settles the direction; it only
  // has to lie within a right angle of the true normal. The points must span an area, or the
  // normal has no length to divide by.
  void Face(std::vector<glm::vec3> points, glm::vec3 outward) {
    // Newell's sum: with Y up and Z forward, the side it points to sees the points clockwise,
    // which is the engine's front.
    glm::vec3 normal(0);
    // The sum's length is twice the polygon's area: a 2 × 2 top face gives (0, 8, 0). Only its
    // direction is used.
    for (size_t i = 0; i < points.size(); ++i) {
      const glm::vec3 a = points[i], b = points[(i + 1) % points.size()];
      normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                          (a.x - b.x) * (a.y + b.y));
    }
    // Order and normal are flipped together so that they keep agreeing.
    if (glm::dot(normal, outward) < 0) {
      std::reverse(points.begin(), points.end());
      normal = -normal;
    }
    // A direction is turned with the part but not moved.
    const glm::vec3 facing = Place(glm::normalize(normal), false);
    const auto first = static_cast<uint32_t>(vertices.size());
    // Vertices are never shared between faces, so each face keeps one normal and its edges stay
    // sharp.
    for (glm::vec3 point : points) {
      vertices.push_back(Place(point, true));
      normals.push_back(facing);
      colors.push_back(color);
    }
    // A fan from the first point: four points give 0,1,2 and 0,2,3, counted from `first`. This
    // covers the polygon properly only because it is convex.
    for (uint32_t i = 1; i + 1 < points.size(); ++i)
      triangles.insert(triangles.end(), {first, first + i, first + i + 1});
  }

 private:
  /// From the part's space to the model's: turned about Y (clockwise seen from above), moved.
  glm::vec3 Place(glm::vec3 point, bool move) const {
    const float c = std::cos(turn), s = std::sin(turn);
    // At a turn of 90 degrees c = 0 and s = 1, so a point at +Z goes to +X and one at +X goes to
    // -Z.
    const glm::vec3 turned(c * point.x + s * point.z, point.y, -s * point.x + c * point.z);
    return move ? turned + at : turned;
  }

  std::vector<glm::vec3>& vertices;
  std::vector<glm::vec3>& normals;
  std::vector<glm::vec4>& colors;
  std::vector<uint32_t>& triangles;
  glm::vec4 color;
  float turn;
  glm::vec3 at;
};

// `h` holds half sizes, of which only x and z are read; the box rises from 0 to the full `height`.
void AddBox(FaceWriter& out, glm::vec3 h, float height) {
  const float y = height;
  out.Face({{-h.x, y, -h.z}, {-h.x, y, h.z}, {h.x, y, h.z}, {h.x, y, -h.z}}, {0, 1, 0});
  out.Face({{-h.x, 0, -h.z}, {-h.x, y, -h.z}, {h.x, y, -h.z}, {h.x, 0, -h.z}}, {0, 0, -1});
  out.Face({{-h.x, 0, h.z}, {-h.x, y, h.z}, {h.x, y, h.z}, {h.x, 0, h.z}}, {0, 0, 1});
  out.Face({{-h.x, 0, -h.z}, {-h.x, y, -h.z}, {-h.x, y, h.z}, {-h.x, 0, h.z}}, {-1, 0, 0});
  out.Face({{h.x, 0, -h.z}, {h.x, y, -h.z}, {h.x, y, h.z}, {h.x, 0, h.z}}, {1, 0, 0});
}

// The ridge runs along X at z = 0, with a slope down to each side and a triangular gable at both
// ends.
void AddRoof(FaceWriter& out, glm::vec3 h, float y) {
  out.Face({{-h.x, 0, -h.z}, {-h.x, y, 0}, {h.x, y, 0}, {h.x, 0, -h.z}}, {0, 1, -1});
  out.Face({{-h.x, 0, h.z}, {-h.x, y, 0}, {h.x, y, 0}, {h.x, 0, h.z}}, {0, 1, 1});
  out.Face({{-h.x, 0, -h.z}, {-h.x, y, 0}, {-h.x, 0, h.z}}, {-1, 0, 0});
  out.Face({{h.x, 0, -h.z}, {h.x, y, 0}, {h.x, 0, h.z}}, {1, 0, 0});
}

// Full height at the -Z side, sloping down to the ground at +Z.
void AddWedge(FaceWriter& out, glm::vec3 h, float y) {
  out.Face({{-h.x, 0, -h.z}, {-h.x, y, -h.z}, {h.x, y, -h.z}, {h.x, 0, -h.z}}, {0, 0, -1});
  out.Face({{-h.x, y, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, y, -h.z}}, {0, 1, 1});
  out.Face({{-h.x, 0, -h.z}, {-h.x, y, -h.z}, {-h.x, 0, h.z}}, {-1, 0, 0});
  out.Face({{h.x, 0, -h.z}, {h.x, y, -h.z}, {h.x, 0, h.z}}, {1, 0, 0});
}

/// `ratio` of the base's radii at `height`, around the part's axis.
std::vector<glm::vec3> Ring(const ModelPart& part, float ratio, float height) {
  std::vector<glm::vec3> ring;
  for (int i = 0; i < part.sides; ++i) {
    // Half a step off the axes, so that four sides make a square along them.
    const float angle =
        glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(part.sides);
    ring.emplace_back(std::cos(angle) * part.size.x / 2 * ratio, height,
                      std::sin(angle) * part.size.z / 2 * ratio);
  }
  return ring;
}

void AddRound(FaceWriter& out, const ModelPart& part) {
  const float height = part.size.y;
  // A prism is a cone that doesn't narrow; its own `top` value is ignored.
  const float top = part.shape == ModelShape::Prism ? 1 : part.top;
  const std::vector<glm::vec3> base = Ring(part, 1, 0);
  const std::vector<glm::vec3> rim = Ring(part, top, height);
  const size_t n = base.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    // The middle of a base side, seen from the axis, points outward because the ring has at least
    // 3 sides and so encloses the axis.
    const glm::vec3 outward = (base[i] + base[j]) * 0.5f;
    // At top 0 the whole rim falls on one point, so each side is a triangle to the apex, and no
    // lid is needed.
    if (top == 0)
      out.Face({base[i], glm::vec3(0, height, 0), base[j]}, outward + glm::vec3(0, 0.01f, 0));
    else
      out.Face({base[i], rim[i], rim[j], base[j]}, outward);
  }
  if (top == 0) return;
  if (part.crater == 0) {
    out.Face(rim, {0, 1, 0});
    return;
  }
  // With a height of 4 and a crater of 1 the lowest point is at 3. The lid becomes a funnel of one
  // triangle per side, whose faces look up and inward.
  const glm::vec3 bottom(0, height - part.crater, 0);
  for (size_t i = 0; i < n; ++i) out.Face({rim[i], rim[(i + 1) % n], bottom}, {0, 1, 0});
}

}  // namespace

// Faces of all parts are gathered in common lists, and the mesh's old contents are replaced only
// once these are complete. No parts leave an empty mesh.
void BuildModelMesh(std::span<const ModelPart> parts, Mesh& mesh) {
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> triangles;
  for (const ModelPart& part : parts) {
    FaceWriter out(vertices, normals, colors, triangles, part);
    const glm::vec3 half = part.size * 0.5f;
    switch (part.shape) {
      case ModelShape::Box:
        AddBox(out, half, part.size.y);
        break;
      case ModelShape::Roof:
        AddRoof(out, half, part.size.y);
        break;
      case ModelShape::Wedge:
        AddWedge(out, half, part.size.y);
        break;
      case ModelShape::Prism:
      case ModelShape::Cone:
        AddRound(out, part);
        break;
    }
  }
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetNormals(std::move(normals));
  mesh.SetColors(std::move(colors));
  mesh.SetTriangles(std::move(triangles));
  mesh.RecalculateBounds();
}

}  // namespace cf

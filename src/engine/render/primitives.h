#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/mesh.h"

namespace cf {

/// Simple shapes, centred on the origin, with a face's vertices its own (so each face is flat),
/// white vertex colours and texture coordinates from 0 to 1 across each face.
namespace Primitives {

/// A box of the given size.
std::unique_ptr<Mesh> Cube(glm::vec3 size = glm::vec3(1));
/// A flat square in the XZ plane facing up (+Y).
std::unique_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(10));
/// A flat square in the XY plane facing -Z (towards a camera that looks along +Z).
std::unique_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1));

}  // namespace Primitives

}  // namespace cf

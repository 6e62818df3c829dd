#pragma once

#include <deque>
#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace cf {

/// Leaves a ribbon behind its object: the positions its transform passed in the last `time`
/// seconds, a point every `minVertexDistance`, drawn facing the camera, its width and colour
/// running from the start (at the object) to the end (the oldest point).
class TrailRenderer final : public Renderer {
 public:
  static void Describe(TypeBuilder<TrailRenderer>& type);
  TrailRenderer() { castShadows = false; }

  float Time() const { return time; }
  /// Seconds a point lasts; 0 or less keeps none.
  void SetTime(float seconds) { time = seconds; }
  float StartWidth() const { return startWidth; }
  float EndWidth() const { return endWidth; }
  void SetWidths(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  glm::vec4 StartColor() const { return startColor; }
  glm::vec4 EndColor() const { return endColor; }
  void SetColors(glm::vec4 start, glm::vec4 end) {
    startColor = start;
    endColor = end;
  }
  float MinVertexDistance() const { return minVertexDistance; }
  void SetMinVertexDistance(float distance) { minVertexDistance = distance; }
  bool IsEmitting() const { return emitting; }
  /// While not emitting, no points are added; those there age out.
  void SetEmitting(bool emit) { emitting = emit; }

  /// Forgets every point.
  void Clear() { points.clear(); }
  /// Points kept, oldest first (the object's own position is not among them).
  size_t PositionCount() const { return points.size(); }
  glm::vec3 GetPosition(size_t index) const { return points[index].position; }

  Bounds WorldBounds() const override;
  void GatherDraws(const Camera& camera, std::vector<DrawItem>& into) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  struct Point {
    glm::vec3 position;
    float born;  ///< Game time.
  };
  void Age();

  float time = 5;
  float startWidth = 1;
  float endWidth = 0;
  glm::vec4 startColor{1};
  glm::vec4 endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  std::deque<Point> points;
  Ref<Mesh> ribbon;
};

}  // namespace cf

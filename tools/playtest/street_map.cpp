/*
 * Lays a square grid over the ground, marks the cells that walls cover, and finds the cheapest
 * ways to a goal across it. The constructor settles the blocked cells once; MeasureTo then floods
 * outward from the goal and stores each cell's cost to reach it. DistanceToGoal and Toward only
 * read that stored field, so they answer for the goal last measured, and before the first
 * MeasureTo no cell counts as reachable.
 */
#include "playtest/street_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace cf::playtest {

namespace {
constexpr float kUnreachable = std::numeric_limits<float>::infinity();

struct Step {
  int dx, dz;
  float length;  ///< In cells.
};
constexpr std::array<Step, 8> kSteps{{{1, 0, 1},
                                      {-1, 0, 1},
                                      {0, 1, 1},
                                      {0, -1, 1},
                                      {1, 1, 1.4142136f},
                                      {1, -1, 1.4142136f},
                                      {-1, 1, 1.4142136f},
                                      {-1, -1, 1.4142136f}}};

bool Covers(const GroundBox& box, glm::vec2 point) {
  return point.x >= box.low.x && point.x <= box.high.x && point.y >= box.low.y &&
         point.y <= box.high.y;
}
}  // namespace

// Rounding up keeps a partial last cell: ground 10 wide with cells of 4 gives 3 columns, the last
// reaching past the edge.
StreetMap::StreetMap(GroundBox ground, float size, std::span<const GroundBox> walls,
                     float clearance, float costThroughWalls)
    : area(ground),
      cellSize(size),
      wallCost(costThroughWalls),
      columns(std::max(1, static_cast<int>(std::ceil((ground.high.x - ground.low.x) / size)))),
      rows(std::max(1, static_cast<int>(std::ceil((ground.high.y - ground.low.y) / size)))),
      blocked(static_cast<size_t>(columns * rows), false),
      distance(blocked.size(), kUnreachable) {
  // A cell is blocked when its middle lies in the wall widened by the clearance. With cells of 1
  // from origin 0, a wall from 2.3 to 4.1 and clearance 0.5 span 1.8 to 4.6: cells 1 to 4 are
  // tried, and cell 1 stays open because its middle is 1.5.
  for (const GroundBox& wall : walls) {
    const GroundBox wide{wall.low - clearance, wall.high + clearance};
    const auto first = [&](float low, float origin) {
      return std::max(0, static_cast<int>(std::floor((low - origin) / cellSize)));
    };
    const auto last = [&](float high, float origin, int count) {
      return std::min(count - 1, static_cast<int>(std::floor((high - origin) / cellSize)));
    };
    for (int z = first(wide.low.y, area.low.y); z <= last(wide.high.y, area.low.y, rows); ++z)
      for (int x = first(wide.low.x, area.low.x); x <= last(wide.high.x, area.low.x, columns);
           ++x) {
        const size_t cell = static_cast<size_t>(z * columns + x);
        if (Covers(wide, Middle(cell))) blocked[cell] = true;
      }
  }
}

// Floor, not a bare cast, keeps points just outside out: -0.2 becomes -1 and is refused, where
// truncation would give cell 0.
std::optional<size_t> StreetMap::CellAt(glm::vec2 point) const {
  const int x = static_cast<int>(std::floor((point.x - area.low.x) / cellSize));
  const int z = static_cast<int>(std::floor((point.y - area.low.y) / cellSize));
  if (x < 0 || z < 0 || x >= columns || z >= rows) return std::nullopt;
  return static_cast<size_t>(z * columns + x);
}

glm::vec2 StreetMap::Middle(size_t cell) const {
  const auto index = static_cast<int>(cell);
  return area.low +
         (glm::vec2(static_cast<float>(index % columns), static_cast<float>(index / columns)) +
          0.5f) *
             cellSize;
}

// Dijkstra's algorithm started from all goal cells at once. Blocked cells stay passable at a
// multiplied cost, so a goal inside a wall can still be reached.
void StreetMap::MeasureTo(const GroundBox& goal) {
  std::fill(distance.begin(), distance.end(), kUnreachable);
  using Entry = std::pair<float, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (size_t cell = 0; cell < distance.size(); ++cell)
    if (Covers(goal, Middle(cell))) {
      distance[cell] = 0;
      open.emplace(0.0f, cell);
    }
  // The goal's middle cell, for a goal smaller than a cell.
  if (open.empty())
    if (const std::optional<size_t> cell = CellAt((goal.low + goal.high) * 0.5f)) {
      distance[*cell] = 0;
      open.emplace(0.0f, *cell);
    }
  while (!open.empty()) {
    const auto [far, cell] = open.top();
    open.pop();
    // A cell is queued again whenever its cost drops; this skips the outdated entries.
    if (far > distance[cell]) continue;
    const int x = static_cast<int>(cell) % columns, z = static_cast<int>(cell) / columns;
    for (const Step& step : kSteps) {
      const int nx = x + step.dx, nz = z + step.dz;
      if (nx < 0 || nz < 0 || nx >= columns || nz >= rows) continue;
      const auto next = static_cast<size_t>(nz * columns + nx);
      // With cells of 2 and a wall cost of 5, a diagonal step into a blocked cell adds about 14.1
      // instead of 2.8.
      const float through = far + step.length * cellSize * (blocked[next] ? wallCost : 1);
      if (through < distance[next]) {
        distance[next] = through;
        open.emplace(through, next);
      }
    }
  }
}

std::optional<float> StreetMap::DistanceToGoal(glm::vec2 point) const {
  const std::optional<size_t> cell = CellAt(point);
  if (!cell || distance[*cell] == kUnreachable) return std::nullopt;
  return distance[*cell];
}

// Walks downhill through the stored costs and returns a cell's middle, or the point unchanged when
// it has no way to the goal.
glm::vec2 StreetMap::Toward(glm::vec2 point, float walk) const {
  std::optional<size_t> cell = CellAt(point);
  if (!cell || distance[*cell] == kUnreachable) return point;
  const float start = distance[*cell];
  // The walk is counted in cost, so wall cells use it up faster. From cost 10 with walk 2.5 and
  // steps of 1, it stops at 7, the first cell at or past the length.
  while (distance[*cell] > 0 && start - distance[*cell] < walk) {
    const int x = static_cast<int>(*cell) % columns, z = static_cast<int>(*cell) / columns;
    size_t best = *cell;
    for (const Step& step : kSteps) {
      const int nx = x + step.dx, nz = z + step.dz;
      if (nx < 0 || nz < 0 || nx >= columns || nz >= rows) continue;
      const auto next = static_cast<size_t>(nz * columns + nx);
      if (distance[next] < distance[best]) best = next;
    }
    // With no strictly nearer neighbour the cell would stay the same and the loop would never end.
    if (best == *cell) break;
    cell = best;
  }
  return Middle(*cell);
}

}  // namespace cf::playtest

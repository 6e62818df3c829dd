/*
 * Enters the geometry code's reflected enums and classes in the type registry it is given.
 * RegisterTypes is the way in: it enters the model types itself, then passes the same registry to
 * two file-local helpers, one for curves and one for terrain and image effects. An enum has its
 * values spelled out here, each paired with its text, while a class is entered by its type alone.
 * The code keeps no state of its own.
 */
#include "geometry/register_types.h"

#include "geometry/bezier.h"
#include "geometry/bezier_3d.h"
#include "geometry/bezier_3d_mesh.h"
#include "geometry/mesh_creator.h"
#include "geometry/mesh_terrain.h"
#include "geometry/model.h"
#include "geometry/screen_effects.h"
#include "geometry/spline_decorators.h"
#include "geometry/spline_follower.h"
#include "geometry/spline_walker.h"
#include "geometry/terrain_color_data.h"
#include "geometry/terrain_steps.h"

namespace cf::geometry {

namespace {

/// Curves and splines, what moves along them or decorates them, and the meshes built on them.
void RegisterCurves(TypeRegistry& types) {
  // The quoted texts are separate from the C++ enumerators: renaming an enumerator leaves its text
  // as it was, and a new enumerator has no text until it gets a line here.
  types.Enum<BezierControlPointMode>("Geometry.BezierControlPointMode")
      .Value("Free", BezierControlPointMode::Free)
      .Value("Aligned", BezierControlPointMode::Aligned)
      .Value("Mirrored", BezierControlPointMode::Mirrored);
  // A nested enum carries its class in its registered name, which keeps it apart from an enum of
  // the same name elsewhere.
  types.Enum<SplineFollower::UPDATE_METHOD>("Geometry.SplineFollower.UPDATE_METHOD")
      .Value("FIXED_UPDATE", SplineFollower::UPDATE_METHOD::FIXED_UPDATE)
      .Value("NORMAL_UPDATE", SplineFollower::UPDATE_METHOD::NORMAL_UPDATE);
  types.Enum<SplineWalkerMode>("Geometry.SplineWalkerMode")
      .Value("Once", SplineWalkerMode::Once)
      .Value("Loop", SplineWalkerMode::Loop)
      .Value("PingPong", SplineWalkerMode::PingPong);
  types.Register<BezierBase>();
  types.Register<BezierCurve>();
  types.Register<BezierSpline>();
  types.Register<Line>();
  types.Register<SplineFollower>();
  types.Register<SplineWalker>();
  types.Register<SplineDecorator>();
  types.Register<BezierTemplateRepeator>();
  types.Register<BezierRandomTemplatePopulator>();
  types.Register<Bezier3D>();
  types.Register<Bezier3DMesh>();
}

void RegisterTerrainAndEffectTypes(TypeRegistry& types) {
  types.Enum<MeshTerrain::SNAP_DIRECTION>("Geometry.MeshTerrain.SNAP_DIRECTION")
      .Value("UP", MeshTerrain::SNAP_DIRECTION::UP)
      .Value("LEFT", MeshTerrain::SNAP_DIRECTION::LEFT)
      .Value("RIGHT", MeshTerrain::SNAP_DIRECTION::RIGHT)
      .Value("BOTTOM", MeshTerrain::SNAP_DIRECTION::BOTTOM);
  types.Enum<TerrainStepAction>("Geometry.TerrainStepAction")
      .Value("Generate", TerrainStepAction::Generate)
      .Value("Elevate", TerrainStepAction::Elevate)
      .Value("Terrace", TerrainStepAction::Terrace)
      .Value("TerraceOnto", TerrainStepAction::TerraceOnto)
      .Value("Snap", TerrainStepAction::Snap)
      .Value("Colour", TerrainStepAction::Colour);
  types.Register<MeshCreator>();
  types.Register<TerrainColor>();
  types.Register<TerrainColorData>();
  types.Register<MeshTerrain>();
  types.Register<TerrainStep>();
  types.Register<TerrainSteps>();
  // The base goes in ahead of the five effects that name it as their Base in Describe.
  // BlurController builds on Component directly.
  types.Register<SinglePassScreenEffect>();
  types.Register<Dissolve>();
  types.Register<DirectionalBlur>();
  types.Register<Deform>();
  types.Register<ShockWave>();
  types.Register<Inverter>();
  types.Register<BlurController>();
}

}  // namespace

void RegisterTypes(TypeRegistry& types) {
  // Model content picks a shape by these words, as in "shape": "Roof", so changing a text here
  // affects existing model files.
  types.Enum<ModelShape>("Geometry.ModelShape")
      .Value("Box", ModelShape::Box)
      .Value("Roof", ModelShape::Roof)
      .Value("Wedge", ModelShape::Wedge)
      .Value("Prism", ModelShape::Prism)
      .Value("Cone", ModelShape::Cone);
  types.Register<Model>();
  RegisterCurves(types);
  RegisterTerrainAndEffectTypes(types);
}

}  // namespace cf::geometry

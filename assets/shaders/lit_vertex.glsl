// The vertex stage of a surface lit in the sun, for a shader that includes it after "engine.glsl":
// it hands on the world position, the colour (vertex colour times "_BaseColor"), "_EmissionColor"
// and the first texture channel's coordinates.

#ifdef VERTEX
out vec3 v_WorldPosition;
out vec4 v_Color;
out vec3 v_Emission;
out vec2 v_UV;

void main() {
  vec4 world = cf_ObjectToWorld() * vec4(cf_Position, 1.0);
  v_WorldPosition = world.xyz;
  v_Color = cf_Color * cf_InstanceColor;
  v_Emission = cf_InstanceEmission.rgb;
  v_UV = cf_UV0;
  gl_Position = cf_MatrixVP * world;
}
#endif

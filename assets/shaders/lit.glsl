// Flat-shaded surfaces in the sun: vertex colour times "_BaseColor" times "_BaseMap", lit by the
// sun and the sky, darkened by shadows, plus "_EmissionColor".
#pragma instanced _BaseColor _EmissionColor
#include "engine.glsl"
#include "lit_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
in vec3 v_WorldPosition;
in vec4 v_Color;
in vec3 v_Emission;
in vec2 v_UV;

void main() {
  vec3 normal = cf_FlatNormal(v_WorldPosition);
  vec4 albedo = v_Color * texture(_BaseMap, v_UV);
  cf_FragColor = vec4(albedo.rgb * cf_Lighting(normal, v_WorldPosition) + v_Emission, albedo.a);
}
#endif

// Surfaces in their own colour: vertex colour times "_BaseColor" times "_BaseMap", plus
// "_EmissionColor"; no light, no shadow.
#pragma instanced _BaseColor _EmissionColor
#include "engine.glsl"

#ifdef VERTEX
out vec4 v_Color;
out vec3 v_Emission;
out vec2 v_UV;

void main() {
  v_Color = cf_Color * cf_InstanceColor;
  v_Emission = cf_InstanceEmission.rgb;
  v_UV = cf_UV0;
  gl_Position = cf_MatrixVP * cf_ObjectToWorld() * vec4(cf_Position, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
in vec4 v_Color;
in vec3 v_Emission;
in vec2 v_UV;

void main() {
  vec4 color = v_Color * texture(_BaseMap, v_UV);
  cf_FragColor = vec4(color.rgb + v_Emission, color.a);
}
#endif

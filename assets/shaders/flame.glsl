// Flames: surfaces in their own colour, vertex colour times "_BaseColor" plus "_EmissionColor",
// with no light or shadow, that flicker: each leaps and sways with the time, the more the higher
// it reaches ("_Flicker", a share of its height), out of step with flames elsewhere.
#pragma instanced _BaseColor _EmissionColor
#include "engine.glsl"

#ifdef VERTEX
uniform float _Flicker;
out vec4 v_Color;
out vec3 v_Emission;

void main() {
  mat4 toWorld = cf_ObjectToWorld();
  float t = cf_Time.x * 9.0 + dot(toWorld[3].xz, vec2(1.7, 2.3));
  vec3 p = cf_Position;
  float lift = p.y * _Flicker;
  p.y *= 1.0 + _Flicker * (0.6 * sin(t) + 0.4 * sin(t * 1.7 + 1.3));
  p.x += sin(t * 0.7 + p.z) * lift;
  p.z += cos(t * 0.9 + p.x) * lift;
  v_Color = cf_Color * cf_InstanceColor;
  v_Emission = cf_InstanceEmission.rgb;
  gl_Position = cf_MatrixVP * toWorld * vec4(p, 1.0);
}
#endif

#ifdef FRAGMENT
in vec4 v_Color;
in vec3 v_Emission;

void main() { cf_FragColor = vec4(v_Color.rgb + v_Emission, v_Color.a); }
#endif

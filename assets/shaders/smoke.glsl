// Smoke over a fire: flat-shaded puffs in vertex colour times "_BaseColor", lit softly by the sun
// and the sky and seen through by "_BaseColor"'s alpha, fading out toward "_Top" (metres above
// the fire's foot). Each puff sways and swells with the time, the more the higher it stands
// ("_Sway" metres for each metre above the flames), out of step with fires elsewhere.
#pragma instanced _BaseColor
#pragma blend alpha
#pragma zwrite off
#pragma queue 3000
#include "engine.glsl"

#ifdef VERTEX
uniform float _Sway;
out vec3 v_WorldPosition;
out vec4 v_Color;
out float v_Height;

void main() {
  mat4 toWorld = cf_ObjectToWorld();
  float t = cf_Time.x * 1.6 + dot(toWorld[3].xz, vec2(0.37, 0.61));
  vec3 p = cf_Position;
  float above = max(p.y - 2.0, 0.0);
  p.x += sin(t + p.y * 0.9) * _Sway * above;
  p.z += cos(t * 0.8 + p.y * 0.7) * _Sway * above;
  p.xz *= 1.0 + 0.08 * sin(t * 1.3 + p.y);
  p.y += (0.5 + 0.5 * sin(t * 0.6)) * 0.2 * above;
  vec4 world = toWorld * vec4(p, 1.0);
  v_WorldPosition = world.xyz;
  v_Color = cf_Color * cf_InstanceColor;
  v_Height = cf_Position.y;
  gl_Position = cf_MatrixVP * world;
}
#endif

#ifdef FRAGMENT
uniform float _Top;
in vec3 v_WorldPosition;
in vec4 v_Color;
in float v_Height;

void main() {
  vec3 normal = cf_FlatNormal(v_WorldPosition);
  float sun = max(dot(normal, -cf_LightDirection), 0.0) * 0.6;
  vec3 ambient = mix(cf_AmbientGround, cf_AmbientSky, normal.y * 0.5 + 0.5);
  float fade = 1.0 - smoothstep(_Top * 0.55, _Top, v_Height);
  cf_FragColor = vec4(v_Color.rgb * (ambient + cf_LightColor * sun), v_Color.a * fade);
}
#endif

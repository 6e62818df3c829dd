// Ground that the lava scorches: lit like shaders/lit (vertex colour times "_BaseColor", in the sun,
// plus "_EmissionColor"), and darkened wherever the burn map "_BurnMap" is marked. The map lies
// flat over the world: "_BurnRect" is (x, z of its lower corner, 1 / its width, 1 / its depth);
// with no rect set, nothing is burned. Burned ground browns at its edge and chars inward to
// "_ScorchColor" (alpha: how fully it covers the ground's own colour).
#pragma instanced _BaseColor _EmissionColor
#include "engine.glsl"
#include "lit_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D _BurnMap;
uniform vec4 _BurnRect;
uniform vec4 _ScorchColor;
in vec3 v_WorldPosition;
in vec4 v_Color;
in vec3 v_Emission;

// How burned the ground is here, 0 to 1.
float Burn(vec2 world) {
  if (_BurnRect.z <= 0.0 || _BurnRect.w <= 0.0) return 0.0;
  vec2 uv = (world - _BurnRect.xy) * _BurnRect.zw;
  if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) return 0.0;
  return smoothstep(0.04, 0.55, texture(_BurnMap, uv).r);
}

// A steady value in 0 to 1 for each cell of a coarse grid, so the char is not one flat tone.
float Grain(vec2 world) {
  vec2 cell = floor(world * 0.9);
  return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  vec3 normal = cf_FlatNormal(v_WorldPosition);
  vec3 albedo = v_Color.rgb;
  float burn = Burn(v_WorldPosition.xz);
  if (burn > 0.0) {
    vec3 singed = albedo * vec3(0.5, 0.38, 0.27);
    vec3 charred = _ScorchColor.rgb * (0.75 + 0.5 * Grain(v_WorldPosition.xz));
    albedo = mix(albedo, singed, smoothstep(0.0, 0.3, burn));
    albedo = mix(albedo, charred, smoothstep(0.2, 0.85, burn) * _ScorchColor.a);
  }
  cf_FragColor = vec4(albedo * cf_Lighting(normal, v_WorldPosition) + v_Emission, v_Color.a);
}
#endif

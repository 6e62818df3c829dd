// A ring that runs out from "_Origin" (0 to 1 across the image) as "_Progress" goes from 0 to 1,
// "_Width" wide, pushing the image outward by up to "_Force" as it passes. It swells in and fades
// out, so the image is unchanged at a progress of 0 and of 1.
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Progress;
uniform float _Width;
uniform float _Force;
uniform vec4 _Origin;
in vec2 v_UV;

void main() {
  float progress = clamp(_Progress, 0.0, 1.0);
  // Distances in units of the image's height, so that the ring is round.
  vec2 aspect = vec2(cf_ScreenParams.x * cf_ScreenParams.w, 1.0);
  vec2 fromOrigin = (v_UV - _Origin.xy) * aspect;
  float distanceOut = length(fromOrigin);
  float radius = progress * 1.5;
  float ring = 1.0 - smoothstep(0.0, max(_Width, 0.0001), abs(distanceOut - radius));
  float strength = ring * _Force * sin(3.14159265 * progress);
  vec2 direction = distanceOut > 0.0 ? fromOrigin / distanceOut : vec2(0.0);
  cf_FragColor = texture(_MainTex, v_UV - direction / aspect * strength);
}
#endif

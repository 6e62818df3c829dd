// Streaks the image away from "_Center" (0 to 1 across it): each pixel averages the image along
// the line toward the centre, the longer the farther it lies and the greater "_Progress" (0: sharp).
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Center;
uniform float _Progress;       // blur strength times the screen's density
uniform float _ScreenDensity;  // dots per inch
in vec2 v_UV;

const int kTaps = 8;

void main() {
  // A share of the way to the centre that the streak spans.
  vec2 toCentre = (_Center.xy - v_UV) * clamp(_Progress * 0.3, 0.0, 0.9);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < kTaps; ++i)
    sum += texture(_MainTex, v_UV + toCentre * (float(i) / float(kTaps - 1)));
  cf_FragColor = sum / float(kTaps);
}
#endif

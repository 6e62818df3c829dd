// A full-screen pass that averages "_MainTex" at the offsets of a multi-tap draw.
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec2 cf_TapOffsets[8];  // in texture coordinates
uniform float cf_TapCount;
in vec2 v_UV;

void main() {
  int count = int(cf_TapCount);
  if (count == 0) {
    cf_FragColor = texture(_MainTex, v_UV);
    return;
  }
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 8; ++i)
    if (i < count) sum += texture(_MainTex, v_UV + cf_TapOffsets[i]);
  cf_FragColor = sum / float(count);
}
#endif

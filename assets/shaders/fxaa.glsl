// Smooths jagged edges of a finished image that was drawn without multisampling: where the
// brightness changes sharply, it blends along the edge instead of across it.
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
in vec2 v_UV;

float Luma(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }

vec3 At(vec2 offset) { return texture(_MainTex, v_UV + offset * _MainTex_TexelSize.xy).rgb; }

void main() {
  vec3 middle = texture(_MainTex, v_UV).rgb;
  float m = Luma(middle);
  float upLeft = Luma(At(vec2(-1.0, 1.0)));
  float upRight = Luma(At(vec2(1.0, 1.0)));
  float downLeft = Luma(At(vec2(-1.0, -1.0)));
  float downRight = Luma(At(vec2(1.0, -1.0)));
  float lowest = min(m, min(min(upLeft, upRight), min(downLeft, downRight)));
  float highest = max(m, max(max(upLeft, upRight), max(downLeft, downRight)));
  if (highest - lowest < max(0.0312, highest * 0.125)) {
    cf_FragColor = vec4(middle, 1.0);
    return;
  }
  // Across the edge is where brightness changes most; blend along it.
  vec2 along = vec2((downLeft + downRight) - (upLeft + upRight), (upLeft + downLeft) - (upRight + downRight));
  float damping = max((upLeft + upRight + downLeft + downRight) * 0.03125, 0.0078125);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + damping), vec2(-8.0), vec2(8.0));
  vec3 near = 0.5 * (At(along * (-1.0 / 6.0)) + At(along * (1.0 / 6.0)));
  vec3 far = near * 0.5 + 0.25 * (At(along * -0.5) + At(along * 0.5));
  float farLuma = Luma(far);
  cf_FragColor = vec4(farLuma < lowest || farLuma > highest ? near : far, 1.0);
}
#endif

// Interface geometry over the screen: positions in pixels from the bottom left, vertex colour
// times "_MainTex", blended over what the cameras drew.
#pragma blend alpha
#pragma cull off
#pragma zwrite off
#pragma ztest always
#include "engine.glsl"

#ifdef VERTEX
out vec4 v_Color;
out vec2 v_UV;

void main() {
  v_Color = cf_Color;
  v_UV = cf_UV0;
  gl_Position = vec4(cf_Position.xy * cf_ScreenParams.zw * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_UV;

void main() { cf_FragColor = texture(_MainTex, v_UV) * v_Color; }
#endif

// A full-screen copy of "_MainTex".
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"

#ifdef VERTEX
out vec2 v_UV;

void main() {
  v_UV = cf_FullScreenUV();
  gl_Position = vec4(v_UV * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_UV;

void main() { cf_FragColor = texture(_MainTex, v_UV); }
#endif

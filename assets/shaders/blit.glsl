// A full-screen copy of "_MainTex".
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_UV;

void main() { cf_FragColor = texture(_MainTex, v_UV); }
#endif

// Pictures and glyphs: "_MainTex" times vertex colour times "_BaseColor", blended over what is
// drawn, both sides, after the opaque queue.
#pragma instanced _BaseColor
#pragma blend alpha
#pragma cull off
#pragma zwrite off
#pragma queue 3000
#include "engine.glsl"

#ifdef VERTEX
out vec4 v_Color;
out vec2 v_UV;

void main() {
  v_Color = cf_Color * cf_InstanceColor;
  v_UV = cf_UV0;
  gl_Position = cf_MatrixVP * cf_ObjectToWorld() * vec4(cf_Position, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_UV;

void main() { cf_FragColor = texture(_MainTex, v_UV) * v_Color; }
#endif

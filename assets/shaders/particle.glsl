// Particles: soft round splats in the particle's colour times "_BaseColor" times "_MainTex";
// "_Softness" (0 to 1) is how much of the radius fades out.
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
uniform float _Softness;
in vec4 v_Color;
in vec2 v_UV;

void main() {
  float distance = length(v_UV * 2.0 - 1.0);
  float soft = max(_Softness, 0.001);
  float disc = 1.0 - smoothstep(1.0 - soft, 1.0, distance);
  vec4 color = texture(_MainTex, v_UV) * v_Color;
  cf_FragColor = vec4(color.rgb, color.a * disc);
}
#endif

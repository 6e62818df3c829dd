// Particles added up into a field: each a smooth bump, "_Weight" high at its middle and 0 at its
// edge, in every channel. A field drawn from close particles runs together, and a threshold of
// it (shaders/liquid_surface) reads as one liquid. "_DepthBias" (in depth units of the clip space)
// brings the bumps forward, so that the flat ground they lie on does not cut them in half.
#pragma instanced _BaseColor
#pragma blend additive
#pragma cull off
#pragma zwrite off
#pragma queue 3000
#include "engine.glsl"

#ifdef VERTEX
uniform float _DepthBias;
out float v_Alpha;
out vec2 v_UV;

void main() {
  v_Alpha = cf_Color.a * cf_InstanceColor.a;
  v_UV = cf_UV0;
  gl_Position = cf_MatrixVP * cf_ObjectToWorld() * vec4(cf_Position, 1.0);
  gl_Position.z -= _DepthBias * gl_Position.w;
}
#endif

#ifdef FRAGMENT
uniform float _Weight;
in float v_Alpha;
in vec2 v_UV;

void main() {
  vec2 offset = v_UV * 2.0 - 1.0;
  float bump = max(1.0 - dot(offset, offset), 0.0);
  cf_FragColor = vec4(bump * bump * _Weight * v_Alpha);
}
#endif

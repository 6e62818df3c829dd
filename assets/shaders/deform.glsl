// Bends the image by "_DeformTexture": its red and green push each pixel (0.5 holds it still) by up
// to "_Force" of the image; its blue delays the pixel within the progress, eased over "_Gradient".
// At a progress of 0 the image is unchanged.
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _DeformTexture;  // white when unset: every pixel pushed the same way
uniform float _Progress;
uniform float _Force;
uniform float _Gradient;
uniform vec4 _Offset;
uniform vec4 _Scale;
in vec2 v_UV;

void main() {
  // The map tiles, whatever its texture's wrap mode.
  vec3 deform = texture(_DeformTexture, fract(v_UV * _Scale.xy + _Offset.xy)).rgb;
  float edge = max(_Gradient, 0.0001);
  float amount = clamp((_Progress * (1.0 + edge) - deform.b) / edge, 0.0, 1.0);
  vec2 push = (deform.rg * 2.0 - 1.0) * _Force * amount;
  cf_FragColor = texture(_MainTex, v_UV + push);
}
#endif

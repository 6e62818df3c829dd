// Dissolves the image into "_DissolveColor" where the mask's red lies below the progress, with a
// soft edge "_Gradient" wide. At a progress of 0 the image is unchanged; at 1 it is all colour.
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _Mask;  // white when unset: the image dissolves evenly
uniform float _Progress;
uniform float _Gradient;
uniform vec4 _Offset;
uniform vec4 _Scale;
uniform vec4 _DissolveColor;
in vec2 v_UV;

void main() {
  vec4 image = texture(_MainTex, v_UV);
  // The mask tiles, whatever its texture's wrap mode.
  float threshold = texture(_Mask, fract(v_UV * _Scale.xy + _Offset.xy)).r;
  float edge = max(_Gradient, 0.0001);
  float amount = clamp((_Progress * (1.0 + edge) - threshold) / edge, 0.0, 1.0);
  cf_FragColor = vec4(mix(image.rgb, _DissolveColor.rgb, amount * _DissolveColor.a), image.a);
}
#endif

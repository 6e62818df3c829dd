// A liquid over the image: where the splatted field "_FieldTex" passes "_Threshold", the liquid
// covers "_MainTex", its body from "_DeepColor" at the edge to "_BaseColor" where it runs
// deepest, slowly stirred and glowing hot in streaks, with a rim of "_StrokeColor" "_RimWidth" of
// the field wide. Round it, where the field falls short of the threshold by up to "_GlowWidth", its
// heat lights the ground in "_GlowColor" (alpha: how strongly).
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _FieldTex;
uniform vec4 _BaseColor;
uniform vec4 _DeepColor;
uniform vec4 _StrokeColor;
uniform float _Threshold;
uniform float _RimWidth;
uniform vec4 _GlowColor;
uniform float _GlowWidth;
in vec2 v_UV;

void main() {
  vec4 scene = texture(_MainTex, v_UV);
  float field = texture(_FieldTex, v_UV).r;
  float edge = max(fwidth(field), 0.004);
  float inside = smoothstep(_Threshold - edge, _Threshold + edge, field);
  float rim = 1.0 - smoothstep(_Threshold + _RimWidth - edge, _Threshold + _RimWidth + edge, field);
  // A slow stir over the screen, so that the body glows unevenly as it moves.
  float t = cf_Time.x;
  vec2 p = v_UV * cf_ScreenParams.xy * 0.02;
  float stir = 0.5 + 0.25 * sin(p.x * 1.7 + t * 1.3 + sin(p.y * 1.3 - t)) +
               0.25 * sin(p.y * 2.1 - t * 0.9 + sin(p.x * 0.8 + t * 0.7));
  float depth = smoothstep(_Threshold, 1.0, field);
  vec3 body = mix(_DeepColor.rgb, _BaseColor.rgb, clamp(depth * 0.8 + stir * 0.35, 0.0, 1.0));
  // Where it runs deep and the stir peaks, it glows nearly white-hot.
  body = mix(body, vec3(1.0, 0.93, 0.62), smoothstep(0.7, 1.0, stir) * depth * 0.6);
  vec3 liquid = mix(body, _StrokeColor.rgb, rim);
  float glow = smoothstep(_Threshold - max(_GlowWidth, 0.001), _Threshold, field);
  vec3 ground = scene.rgb + _GlowColor.rgb * (glow * glow * _GlowColor.a);
  cf_FragColor = vec4(mix(ground, liquid, inside), 1.0);
}
#endif

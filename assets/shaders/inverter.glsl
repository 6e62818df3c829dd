// Inverts the colours inside a circle round ("_centerX", "_centerY") (0 to 1 across the screen)
// whose radius grows with "_Progress" from nothing to the screen's diagonal.
#pragma ztest always
#pragma zwrite off
#pragma cull off
#include "engine.glsl"
#include "full_screen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Progress;
uniform float _screenW;  // pixels
uniform float _screenH;
uniform float _centerX;
uniform float _centerY;
in vec2 v_UV;

void main() {
  vec4 image = texture(_MainTex, v_UV);
  vec2 screen = vec2(_screenW, _screenH);
  float distanceOut = length((v_UV - vec2(_centerX, _centerY)) * screen);
  bool inside = distanceOut < _Progress * length(screen);
  cf_FragColor = inside ? vec4(1.0 - image.rgb, image.a) : image;
}
#endif

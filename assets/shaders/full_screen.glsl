// The vertex stage of a pass over the whole screen, for a shader that includes it after
// "engine.glsl": v_UV runs from 0 to 1 across the screen.

#ifdef VERTEX
out vec2 v_UV;

void main() {
  v_UV = cf_FullScreenUV();
  gl_Position = vec4(v_UV * 2.0 - 1.0, 0.0, 1.0);
}
#endif

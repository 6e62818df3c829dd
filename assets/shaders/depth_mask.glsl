// Writes depth and a colour of nothing: what hides a camera's other draws, and no more.
#include "engine.glsl"

#ifdef VERTEX
void main() { gl_Position = cf_MatrixVP * cf_ObjectToWorld() * vec4(cf_Position, 1.0); }
#endif

#ifdef FRAGMENT
void main() { cf_FragColor = vec4(0.0); }
#endif

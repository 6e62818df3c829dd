// The depth of shadow casters, seen from the sun, into the shadow map.
#pragma cull off
#include "engine.glsl"

#ifdef VERTEX
void main() { gl_Position = cf_MatrixVP * cf_ObjectToWorld() * vec4(cf_Position, 1.0); }
#endif

#ifdef FRAGMENT
void main() { cf_FragColor = vec4(1.0); }
#endif

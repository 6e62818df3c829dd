// What the engine hands every shader. A shader file includes it first:
//   #include "engine.glsl"
// and puts its stages under #ifdef VERTEX and #ifdef FRAGMENT. Names that start with cf_ are the
// engine's; every other uniform is a property that materials set.

#ifdef VERTEX
layout(location = 0) in vec3 cf_Position;
layout(location = 1) in vec3 cf_Normal;
layout(location = 2) in vec4 cf_Color;  // white when the mesh has no colours
layout(location = 3) in vec2 cf_UV0;
layout(location = 4) in vec2 cf_UV1;
// Each instance of an instanced draw: its world matrix, "_BaseColor" and "_EmissionColor".
layout(location = 5) in vec4 cf_InstanceMatrix0;
layout(location = 6) in vec4 cf_InstanceMatrix1;
layout(location = 7) in vec4 cf_InstanceMatrix2;
layout(location = 8) in vec4 cf_InstanceMatrix3;
layout(location = 9) in vec4 cf_InstanceColor;
layout(location = 10) in vec4 cf_InstanceEmission;

mat4 cf_ObjectToWorld() {
  return mat4(cf_InstanceMatrix0, cf_InstanceMatrix1, cf_InstanceMatrix2, cf_InstanceMatrix3);
}

// Texture coordinates of the one triangle that covers a full-screen pass: (0, 0), (2, 0), (0, 2).
vec2 cf_FullScreenUV() {
  return vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
}
#endif

#ifdef FRAGMENT
precision highp float;
precision mediump sampler2DShadow;
layout(location = 0) out vec4 cf_FragColor;
#endif

uniform mat4 cf_MatrixVP;      // world to clip space, for the camera or the light drawing
uniform vec4 cf_Time;          // (seconds of game time, seconds of this frame, 0, 0)
uniform vec4 cf_ScreenParams;  // (width, height, 1 / width, 1 / height) of the target in pixels

#ifdef FRAGMENT
uniform vec3 cf_LightDirection;  // the way the sun's light travels
uniform vec3 cf_LightColor;      // its colour times its intensity
uniform vec3 cf_AmbientSky;      // light from above
uniform vec3 cf_AmbientGround;   // light from below
uniform sampler2DShadow cf_ShadowMap;
uniform mat4 cf_ShadowMatrix;  // world to shadow-map coordinates and depth
uniform vec4 cf_ShadowParams;  // (strength, normal offset, texel size, 1 when on)

// The face's normal, from how the position changes across the pixel: every triangle flat.
vec3 cf_FlatNormal(vec3 worldPosition) {
  return normalize(cross(dFdy(worldPosition), dFdx(worldPosition)));
}

// 1 in full sun, down to 1 - strength in shadow; four filtered taps soften the edge.
float cf_Shadow(vec3 worldPosition, vec3 normal) {
  if (cf_ShadowParams.w < 0.5) return 1.0;
  vec4 coord = cf_ShadowMatrix * vec4(worldPosition + normal * cf_ShadowParams.y, 1.0);
  vec3 p = coord.xyz / coord.w;
  if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float t = cf_ShadowParams.z;
  float lit = texture(cf_ShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * t, p.z)) +
              texture(cf_ShadowMap, vec3(p.xy + vec2(0.75, -0.75) * t, p.z)) +
              texture(cf_ShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * t, p.z)) +
              texture(cf_ShadowMap, vec3(p.xy + vec2(0.75, 0.75) * t, p.z));
  return mix(1.0, lit * 0.25, cf_ShadowParams.x);
}

// Sun and sky light reaching a surface.
vec3 cf_Lighting(vec3 normal, vec3 worldPosition) {
  float facing = max(dot(normal, -cf_LightDirection), 0.0);
  float sun = facing > 0.0 ? facing * cf_Shadow(worldPosition, normal) : 0.0;
  vec3 ambient = mix(cf_AmbientGround, cf_AmbientSky, normal.y * 0.5 + 0.5);
  return ambient + cf_LightColor * sun;
}
#endif

#version 300 es
// Standard lit surface, fragment stage: the light from the vertex stage, with SHADOWS its direct
// part darkened by one filtered shadow-map lookup; then linear fog by view depth.
precision highp float;
precision highp sampler2DShadow;

in vec4 v_base;
in float v_fog;
#ifdef SHADOWS
in vec3 v_shadowCoord;
in vec3 v_direct;
uniform float u_ShadowStrength;
uniform sampler2DShadow u_ShadowMap;
#endif

uniform vec3 u_FogColor;

out vec4 fragColor;

void main() {
#ifdef SHADOWS
  vec3 s = v_shadowCoord;
  // Linear compare filtering blends the 2x2 nearest texels in this one lookup. Outside the map
  // nothing casts: its edge texels are kept clear, and the lookup clamps to them.
  float lit = texture(u_ShadowMap, vec3(s.xy, min(s.z, 1.0)));
  vec3 color = v_base.rgb + v_direct * (1.0 - u_ShadowStrength + u_ShadowStrength * lit);
#else
  vec3 color = v_base.rgb;
#endif
  fragColor = vec4(mix(color, u_FogColor, clamp(v_fog, 0.0, 1.0)), v_base.a);
}

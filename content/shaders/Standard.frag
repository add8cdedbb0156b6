#version 300 es
// Standard lit surface, fragment stage: the light from the vertex stage, with SHADOWS darkened
// by one filtered shadow-map lookup; emission added, linear distance fog.
precision highp float;
precision highp sampler2DShadow;

in vec3 v_worldPos;
in vec4 v_color;
#ifdef SHADOWS
in vec3 v_shadowCoord;
in vec3 v_direct;
in vec3 v_ambient;
uniform float u_ShadowStrength;
uniform sampler2DShadow u_ShadowMap;
#else
in vec3 v_light;
#endif

uniform vec3 u_CameraPos;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;
uniform vec4 _EmissionColor; // default 0 0 0 0

out vec4 fragColor;

void main() {
#ifdef SHADOWS
  vec3 s = v_shadowCoord;
  // Linear compare filtering blends the 2x2 nearest texels in this one lookup.
  float lit = texture(u_ShadowMap, vec3(s.xy, min(s.z, 1.0)));
  // ES 3.0 has no border colour: outside the map nothing casts.
  bool inside = all(greaterThanEqual(s.xy, vec2(0.0))) && all(lessThanEqual(s.xy, vec2(1.0)));
  vec3 light = v_ambient + v_direct * mix(1.0, inside ? lit : 1.0, u_ShadowStrength);
#else
  vec3 light = v_light;
#endif
  vec3 color = v_color.rgb * light + _EmissionColor.rgb;
  float fog = clamp((length(v_worldPos - u_CameraPos) - u_FogRange.x) * u_FogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(color, u_FogColor, fog), v_color.a);
}

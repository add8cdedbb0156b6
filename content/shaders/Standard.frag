#version 300 es
// Standard lit surface, fragment stage: Lambert light with a filtered shadow-map lookup on the
// per-pixel path, emission added, linear distance fog.
precision highp float;
precision highp sampler2DShadow;

in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_light;

uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform bool u_PerPixel;
uniform float u_ShadowStrength;
uniform mat4 u_ShadowMatrix;
uniform sampler2DShadow u_ShadowMap;
uniform vec2 u_ShadowTexel;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;
uniform vec4 _EmissionColor; // default 0 0 0 0

out vec4 fragColor;

float shadowVisibility(vec3 n) {
  // Looking up a little off the surface keeps flat ground from shadowing itself.
  vec3 p = v_worldPos + n * (u_ShadowTexel.y * 1.5);
  vec3 s = (u_ShadowMatrix * vec4(p, 1.0)).xyz;
  // ES 3.0 has no border colour: outside the map nothing casts.
  if (any(lessThan(s.xy, vec2(0.0))) || any(greaterThan(s.xy, vec2(1.0)))) return 1.0;
  s.z = min(s.z, 1.0);
  float o = u_ShadowTexel.x * 0.5;
  float sum = texture(u_ShadowMap, vec3(s.xy + vec2(-o, -o), s.z))
            + texture(u_ShadowMap, vec3(s.xy + vec2(o, -o), s.z))
            + texture(u_ShadowMap, vec3(s.xy + vec2(-o, o), s.z))
            + texture(u_ShadowMap, vec3(s.xy + vec2(o, o), s.z));
  return sum * 0.25;
}

void main() {
  vec3 light = v_light;
  if (u_PerPixel) {
    vec3 n = normalize(v_normal);
    float ndl = max(dot(n, u_LightDir), 0.0);
    float visible = 1.0;
    if (u_ShadowStrength > 0.0 && ndl > 0.0) {
      visible = mix(1.0, shadowVisibility(n), u_ShadowStrength);
    }
    light = u_Ambient + u_LightColor * ndl * visible;
  }
  vec3 color = v_color.rgb * light + _EmissionColor.rgb;
  float fog = clamp((length(v_worldPos - u_CameraPos) - u_FogRange.x) * u_FogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(color, u_FogColor, fog), v_color.a);
}

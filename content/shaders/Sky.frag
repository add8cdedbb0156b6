#version 300 es
// Sky gradient from the horizon colour to the zenith colour by the view ray's elevation.
precision highp float;

in vec4 v_near;
in vec4 v_far;

uniform vec3 u_SkyZenith;
uniform vec3 u_SkyHorizon;

out vec4 fragColor;

void main() {
  vec3 ray = normalize(v_far.xyz / v_far.w - v_near.xyz / v_near.w);
  float up = sqrt(clamp(ray.y, 0.0, 1.0));
  fragColor = vec4(mix(u_SkyHorizon, u_SkyZenith, up), 1.0);
}

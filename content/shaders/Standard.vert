#version 300 es
// Standard lit surface, vertex stage: the Lambert sum per vertex (the models are flat-shaded
// low-poly, so per pixel would look the same at several times the cost on a software
// rasteriser). With SHADOWS also the shadow-map coordinate: the light's projection is
// orthographic, so interpolating it across a triangle is exact. Uniforms u_* come from the renderer.
precision highp float;

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_color;

uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_ViewProj;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec4 _Color; // default 1 1 1 1
#ifdef SHADOWS
uniform mat4 u_ShadowMatrix;
uniform vec2 u_ShadowTexel;
out vec3 v_shadowCoord;
out vec3 v_direct;
out vec3 v_ambient;
#else
out vec3 v_light;
#endif

out vec3 v_worldPos;
out vec4 v_color;

void main() {
  vec4 world = u_Model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_color = a_color * _Color;
  vec3 normal = normalize(u_NormalMatrix * a_normal);
  vec3 direct = u_LightColor * max(dot(normal, u_LightDir), 0.0);
#ifdef SHADOWS
  // Looking up a little off the surface keeps flat ground from shadowing itself.
  v_shadowCoord = (u_ShadowMatrix * vec4(world.xyz + normal * (u_ShadowTexel.y * 1.5), 1.0)).xyz;
  v_direct = direct;
  v_ambient = u_Ambient;
#else
  v_light = u_Ambient + direct;
#endif
  gl_Position = u_ViewProj * world;
}

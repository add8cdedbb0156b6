#version 300 es
// Standard lit surface, vertex stage: world position and normal for per-pixel lighting, and
// the whole lighting sum for the per-vertex path. Uniforms u_* come from the renderer.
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

out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_light;

void main() {
  vec4 world = u_Model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = normalize(u_NormalMatrix * a_normal);
  v_color = a_color * _Color;
  v_light = u_Ambient + u_LightColor * max(dot(v_normal, u_LightDir), 0.0);
  gl_Position = u_ViewProj * world;
}

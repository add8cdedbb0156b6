#version 300 es
// Shadow-map pass: positions seen from the light; depth only.
precision highp float;

layout(location = 0) in vec3 a_position;

uniform mat4 u_Model;
uniform mat4 u_ViewProj;

void main() {
  gl_Position = u_ViewProj * (u_Model * vec4(a_position, 1.0));
}

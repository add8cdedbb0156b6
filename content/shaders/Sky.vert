#version 300 es
// Sky backdrop: a full-screen triangle on the far plane, drawn after opaque objects so that
// only uncovered pixels pay for it. Carries each corner's near and far points in world space.
precision highp float;

uniform mat4 u_InvViewProj;

out vec4 v_near;
out vec4 v_far;

void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_near = u_InvViewProj * vec4(p, -1.0, 1.0);
  v_far = u_InvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}

#version 300 es
// Full-screen triangle from gl_VertexID with texture coordinates; shared shape of every
// image-effect pass.
precision highp float;

out vec2 v_uv;

void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}

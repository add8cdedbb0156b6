#version 300 es
// 2D batch, vertex stage: pixel positions (origin top-left) to clip space; the rest passes on,
// flat where it is the same over the whole quad (the rasteriser then need not interpolate it).
precision highp float;

layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_color2;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_params;

uniform vec2 u_ViewSize;

out vec2 v_local;
flat out vec4 v_color;
flat out vec4 v_color2;
flat out vec4 v_shape;
flat out vec4 v_params;

void main() {
  v_local = a_local;
  v_color = a_color;
  v_color2 = a_color2;
  v_shape = a_shape;
  v_params = a_params;
  gl_Position = vec4(a_pos.x / u_ViewSize.x * 2.0 - 1.0, 1.0 - a_pos.y / u_ViewSize.y * 2.0, 0.0, 1.0);
}

#version 300 es
// 2D batch, fragment stage. Kind (params.x): 0 rounded rect, 1 glyph, 2 rounded rect with a
// horizontal fill cut, 3 rounded rect with a radial cut. Shapes: shape = (half size, corner
// radius, edge softness px), params.y = ring thickness (0 = filled), params.zw = cut.
// Glyphs: local = atlas uv, shape = (px per stored unit, outline px, edge value).
// Kind 4 is the plain colour, for the insides of large shapes.
// Output is premultiplied. Four programs come from this file, since this driver runs every
// branch for every pixel: GLYPHS (kind 1), RADIAL (kind 3), PLAIN (kind 4) and, with none of
// them, kinds 0 and 2.
precision highp float;

in vec2 v_local;
flat in vec4 v_color;
flat in vec4 v_color2;
flat in vec4 v_shape;
flat in vec4 v_params;

uniform sampler2D u_Texture;

out vec4 fragColor;

float roundedRect(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
#if defined(PLAIN)
  fragColor = vec4(v_color.rgb * v_color.a, v_color.a);
#elif defined(GLYPHS)
  float d = (texture(u_Texture, v_local).r - v_shape.z) * v_shape.x;
  float fill = v_color.a * clamp(d + 0.5, 0.0, 1.0);
  float outline = v_color2.a * clamp(d + v_shape.y + 0.5, 0.0, 1.0) * (1.0 - fill);
  fragColor = vec4(v_color.rgb * fill + v_color2.rgb * outline, fill + outline);
#else
  float d = roundedRect(v_local, v_shape.xy, v_shape.z);
  float thickness = v_params.y;
  if (thickness > 0.0) d = abs(d + thickness * 0.5) - thickness * 0.5;
  float alpha = smoothstep(0.0, 1.0, clamp(0.5 - d / v_shape.w, 0.0, 1.0));
#ifdef RADIAL
  if (v_params.w < 6.2831) {
    float t = mod(atan(v_local.x, -v_local.y) - v_params.z, 6.2831853);
    alpha *= clamp(min(t, v_params.w - t) * length(v_local) + 0.5, 0.0, 1.0);
  }
#else
  if (v_params.x > 1.5) {
    float along = v_local.x * v_params.w + v_shape.x;
    alpha *= clamp(v_params.z * 2.0 * v_shape.x - along + 0.5, 0.0, 1.0);
  }
#endif
  fragColor = vec4(v_color.rgb * v_color.a * alpha, v_color.a * alpha);
#endif
}

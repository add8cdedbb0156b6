#version 300 es
// Standard lit surface, vertex stage: the Lambert sum per vertex (the models are flat-shaded
// low-poly, so per pixel would look the same at several times the cost on a software
// rasteriser), the colour times the light, emission and the fog amount all worked out here, so
// that the fragment stage interpolates few values and does little. With SHADOWS the direct
// light is kept apart, with the shadow-map coordinate: the light's projection is orthographic,
// so interpolating it across a triangle is exact. Uniforms u_* come from the renderer.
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
uniform vec2 u_FogRange;
uniform vec4 _Color; // default 1 1 1 1
uniform vec4 _EmissionColor; // default 0 0 0 0
#ifdef SHADOWS
uniform mat4 u_ShadowMatrix;
uniform vec2 u_ShadowTexel;
out vec3 v_shadowCoord;
out vec3 v_direct;  // what the light adds where nothing shades it
#endif

out vec4 v_base;  // rgb: the colour lit by all but a shadowable light, plus emission; a: alpha
out float v_fog;  // the fog amount before clamping: linear in view depth, so exact across a triangle

void main() {
  vec4 world = u_Model * vec4(a_position, 1.0);
  vec4 color = a_color * _Color;
  vec3 normal = normalize(u_NormalMatrix * a_normal);
  vec3 direct = color.rgb * u_LightColor * max(dot(normal, u_LightDir), 0.0);
#ifdef SHADOWS
  // Looking up a little off the surface keeps flat ground from shadowing itself.
  v_shadowCoord = (u_ShadowMatrix * vec4(world.xyz + normal * (u_ShadowTexel.y * 1.5), 1.0)).xyz;
  v_direct = direct;
  v_base = vec4(color.rgb * u_Ambient + _EmissionColor.rgb, color.a);
#else
  v_base = vec4(color.rgb * u_Ambient + direct + _EmissionColor.rgb, color.a);
#endif
  gl_Position = u_ViewProj * world;
  // Clip w is the distance along the view of a perspective camera.
  v_fog = (gl_Position.w - u_FogRange.x) * u_FogRange.y;
}

#version 300 es
// Hexagon-grid screen effect for menu backdrops: the source image as a mosaic of tinted
// hexagons with glowing borders, a slow shimmer wave, twinkling cells and a brighter spot.
// _TimeX: clock 0..100 (every motion repeats exactly at 100, so it may wrap);
// _Value: hexagon size 0.2..10 (1 = a fortieth of the screen height);
// _PositionX/_PositionY: spot centre in 0..1 of the screen; _Radius: spot radius and
// _SpotSize: width of its soft edge, both in screen heights; _BorderSize: border width as a
// share of the cell; _AlphaHexa: 0 shows the source untouched, 1 the full hexagon look;
// _BorderColor, _HexaColor: colours, alpha = strength; _ScreenResolution: (width, height, 0, 0).
precision highp float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform vec4 _ScreenResolution;
uniform float _TimeX;      // default 0
uniform float _Value;      // default 1
uniform float _PositionX;  // default 0.5
uniform float _PositionY;  // default 0.5
uniform float _Radius;     // default 0.3
uniform float _SpotSize;   // default 0.25
uniform float _BorderSize; // default 0.06
uniform float _AlphaHexa;  // default 0.6
uniform vec4 _BorderColor; // default 1 1 1 0.3
uniform vec4 _HexaColor;   // default 0.25 0.55 1 0.3

out vec4 fragColor;

const vec2 kLattice = vec2(1.0, 1.7320508);
const float kTau = 6.2831853;

// Nearest hexagon centre of two offset rectangular lattices: xy = offset from it, zw = its id.
vec4 hexCell(vec2 p) {
  vec4 centres = floor(vec4(p, p - vec2(0.5, 1.0)) / kLattice.xyxy) + 0.5;
  vec4 offsets = vec4(p - centres.xy * kLattice, p - (centres.zw + 0.5) * kLattice);
  return dot(offsets.xy, offsets.xy) < dot(offsets.zw, offsets.zw)
      ? vec4(offsets.xy, centres.xy)
      : vec4(offsets.zw, centres.zw + 0.5);
}

// 0 at a centre, 0.5 on the edge.
float hexDistance(vec2 offset) {
  offset = abs(offset);
  return max(dot(offset, kLattice * 0.5), offset.x);
}

float hash(vec2 id) {
  return fract(sin(dot(id, vec2(127.1, 311.7))) * 43758.5453);
}

void main() {
  vec2 resolution = max(_ScreenResolution.xy, vec2(1.0));
  float cell = clamp(_Value, 0.05, 20.0) * resolution.y / 40.0;
  vec2 p = v_uv * resolution / cell;
  vec4 hex = hexCell(p);
  vec2 centreUv = clamp((p - hex.xy) * cell / resolution, 0.0, 1.0);

  vec3 source = texture(_MainTex, v_uv).rgb;
  vec3 mosaic = texture(_MainTex, centreUv).rgb;

  float id = hash(hex.zw);
  float t = _TimeX * kTau / 100.0;
  float wave = 0.5 + 0.5 * sin(dot(hex.zw, vec2(0.23, 0.41)) - 6.0 * t);
  float twinkle = pow(0.5 + 0.5 * sin((3.0 + floor(id * 5.0)) * t + id * kTau), 12.0);

  vec2 toSpot = (centreUv - vec2(_PositionX, _PositionY)) * vec2(resolution.x / resolution.y, 1.0);
  float soft = max(_SpotSize, 1e-3);
  float spot = 1.0 - smoothstep(_Radius - 0.5 * soft, _Radius + 0.5 * soft, length(toSpot));

  vec3 look = mix(mosaic, _HexaColor.rgb * (0.35 + dot(mosaic, vec3(0.3, 0.59, 0.11))),
                  _HexaColor.a * (0.6 + 0.4 * wave));
  look += _HexaColor.rgb * twinkle * 0.2;
  look = mix(look, look * 1.5 + 0.08, spot);

  float aa = 1.5 / cell;
  float border = smoothstep(0.5 - _BorderSize - aa, 0.5 - _BorderSize + aa, hexDistance(hex.xy));
  look = mix(look, _BorderColor.rgb, clamp(_BorderColor.a * border * (0.55 + 0.45 * wave + 0.5 * spot), 0.0, 1.0));

  fragColor = vec4(mix(source, look, clamp(_AlphaHexa, 0.0, 1.0)), 1.0);
}

#version 300 es
// Shadow-map pass: the depth buffer is the output, nothing else is written.
precision mediump float;

void main() {}

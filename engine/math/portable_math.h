#pragma once
// Single-precision sin, cos, tan, their inverses, exp and log that give the same bits
// on every build. The C libraries of the native and the WebAssembly builds round some
// results differently in the last bit, and a recorded game replayed on the other build
// then drifts apart; these use only IEEE double arithmetic (+ - * / sqrt), which every
// target rounds alike. Speed and last-bit accuracy are left to the C library's own.

namespace engine::portable {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float x);  // x outside [-1, 1]: NaN
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Log(float x);  // natural; 0: -infinity, negative: NaN

}  // namespace engine::portable

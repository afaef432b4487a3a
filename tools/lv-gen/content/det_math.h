// Sine, cosine, arc tangent and exponential from plain IEEE arithmetic, so pictures come out bit-identical everywhere.
#pragma once

// libm's transcendental functions may differ in the last bit between C libraries; these use only
// +, -, *, / and floor, which IEEE 754 defines exactly.
constexpr double PI = 3.14159265358979323846;

double det_sin(double x);
double det_cos(double x);
double det_atan2(double y, double x);  // in (-PI, PI]
double det_exp(double x);

// 0 below edge0, 1 above edge1, a smooth cubic in between.
double smoothstep(double edge0, double edge1, double x);
double clamp01(double x);
double pow_int(double x, int n);  // n >= 0, by repeated multiplication
double mix(double a, double b, double t);

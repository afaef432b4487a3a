// Deterministic elementary functions for the picture generator.
#include "tools/lv-gen/content/det_math.h"

#include <cmath>

// Each function first reduces its argument to a small range, where a series with a fixed number of
// terms is accurate, and then undoes the reduction. det_cos reuses det_sin a quarter turn on, and
// det_atan2 builds on atan_unit. The fixed term counts and order of operations are part of the
// result, so regrouping an expression can change the last bits of the pictures.
double det_sin(double x)
{
    double turns = std::floor(x / (2 * PI) + 0.5);
    double r = x - turns * 2 * PI;  // [-PI, PI]
    if (r > PI / 2) {
        // The sine is the same at r and PI - r, so 2 folds to about 1.14.
        r = PI - r;
    } else if (r < -PI / 2) {
        r = -PI - r;
    }
    // Taylor series to x^17: below 1e-12 on [-PI/2, PI/2].
    double r2 = r * r;
    double term = r;
    double sum = r;
    for (int k = 1; k <= 8; k++) {
        term = -term * r2 / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

double det_cos(double x)
{
    return det_sin(x + PI / 2);
}

namespace {

double atan_unit(double z)  // z in [0, 1]
{
    // Two argument halvings bring z below tan(PI / 16), where the series converges fast.
    for (int i = 0; i < 2; i++) {
        // Uses tan(a / 2) = tan a / (1 + sqrt(1 + tan² a)): 1 becomes 0.414, then 0.199. The
        // factor 4 at the end undoes both halvings.
        z = z / (1 + std::sqrt(1 + z * z));
    }
    double z2 = z * z;
    double term = z;
    double sum = z;
    for (int k = 1; k <= 12; k++) {
        term = -term * z2;
        sum += term / (2 * k + 1);
    }
    return 4 * sum;
}

}  // namespace

double det_atan2(double y, double x)
{
    if (x == 0 && y == 0) {
        return 0;
    }
    double ax = std::fabs(x);
    double ay = std::fabs(y);
    // Dividing the smaller by the larger keeps the argument in 0..1 and the divisor nonzero.
    double a = ay <= ax ? atan_unit(ay / ax) : PI / 2 - atan_unit(ax / ay);
    if (x < 0) {
        a = PI - a;
    }
    return y < 0 ? -a : a;
}

double det_exp(double x)
{
    if (x < -700) {
        return 0;
    }
    // Splits x so that e^x = 2^k * e^r: x = 1 gives k = 1 and r = 0.307.
    double k = std::floor(x / 0.69314718055994530942 + 0.5);
    double r = x - k * 0.69314718055994530942;  // |r| <= ln 2 / 2
    double term = 1;
    double sum = 1;
    for (int i = 1; i <= 16; i++) {
        term = term * r / i;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double clamp01(double x)
{
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}

double smoothstep(double edge0, double edge1, double x)
{
    // The edges must differ, because their difference is the divisor.
    double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

double pow_int(double x, int n)
{
    double r = 1;
    for (int i = 0; i < n; i++) {
        r *= x;
    }
    return r;
}

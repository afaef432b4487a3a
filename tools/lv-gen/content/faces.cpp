// The two face frames: a sculpted, lit portrait with close-ups of its eye and mouth and a film edge.
// Frame 0 has the eyes open and the mouth shut, frame 1 the eyes shut and the mouth open, so the
// scenes that alternate them make the face blink and sing.
#include <cmath>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/prng.h"

// Face space: u across (-1..1 is the head's width), v down (-1..1 its height); the eyes lie on v = 0.
// Heights are in units of u.
constexpr double HEAD_HALF_WIDTH = 118;  // pixels, in the portrait
constexpr double HEAD_HALF_HEIGHT = 190;
constexpr double V_PER_U = HEAD_HALF_HEIGHT / HEAD_HALF_WIDTH;
constexpr double EYE_U = 0.36;
constexpr double EYE_RADIUS = 0.12;
constexpr double MOUTH_V = 0.6;

struct Expression {
    bool eyes_open;
    bool mouth_open;
};

namespace {

double bump(double u, double v, double cu, double cv, double su, double sv)
{
    double du = (u - cu) / su;
    double dv = (v - cv) / sv;
    return det_exp(-0.5 * (du * du + dv * dv));
}

// Features that come in pairs, mirrored about u = 0 without a crease on the centre line.
double pair(double u, double v, double cu, double cv, double su, double sv)
{
    return bump(u, v, cu, cv, su, sv) + bump(u, v, -cu, cv, su, sv);
}

double head_extent(double u, double v)  // below 1 inside the head
{
    double half = 1 - 0.14 * v;  // narrower towards the chin
    return (u / half) * (u / half) + v * v;
}

double eye_distance(double u, double v)  // from the nearer eye's centre, in u units
{
    double du = std::fabs(u) - EYE_U;
    double dv = v * V_PER_U;
    return std::sqrt(du * du + dv * dv);
}

double face_height(double u, double v, Expression ex)
{
    double e = head_extent(u, v);
    if (e >= 1) {
        return 0;
    }
    double h = 0.75 * std::sqrt(1 - e);
    h -= 0.14 * pair(u, v, EYE_U, 0.0, 0.16, 0.1);       // eye sockets
    h += 0.06 * pair(u, v, EYE_U, -0.16, 0.19, 0.04);    // brows
    h += 0.025 * pair(u, v, EYE_U, -0.075, 0.11, 0.02);  // upper lid folds
    h += 0.045 * pair(u, v, 0.42, 0.26, 0.14, 0.12);     // cheeks
    double along = clamp01((v + 0.05) / 0.38);
    double bridge = (0.04 + 0.13 * along) * smoothstep(-0.12, 0.04, v);
    h += bridge * bump(u, v, 0, 0.14, 0.06 + 0.02 * along, 0.2);                      // nose
    h += 0.08 * bump(u, v, 0, 0.33, 0.055, 0.04);                                     // nose tip
    h += 0.04 * pair(u, v, 0.085, 0.35, 0.035, 0.03);                                 // nostril wings
    h -= 0.015 * bump(u, v, 0, 0.47, 0.02, 0.05);                                     // groove above the lip
    h += 0.05 * bump(u, v, 0, MOUTH_V - 0.035, 0.15, 0.022);                          // upper lip
    h += 0.06 * bump(u, v, 0, MOUTH_V + (ex.mouth_open ? 0.09 : 0.04), 0.13, 0.028);  // lower lip
    h += 0.05 * bump(u, v, 0, 0.86, 0.14, 0.07);                                      // chin
    double d = eye_distance(u, v);
    if (d < EYE_RADIUS) {
        h += (ex.eyes_open ? 0.6 : 0.75) * std::sqrt(EYE_RADIUS * EYE_RADIUS - d * d);
    }
    return h;
}

bool in_open_mouth(double u, double v)
{
    double w = u / 0.13;
    return w * w < 1 && std::fabs(v - (MOUTH_V + 0.025)) < 0.05 * std::sqrt(1 - w * w);
}

double face_albedo(double u, double v, Expression ex)
{
    double hairline = -0.5 + 0.12 * det_cos(u * 3.2);
    if (v < hairline) {
        double strands = value_noise(u * 60, v * 6, 0xF1);
        return 0.14 + 0.2 * strands * smoothstep(hairline - 0.4, hairline, v);
    }
    double d = eye_distance(u, v);
    if (d < EYE_RADIUS) {
        if (!ex.eyes_open) {
            return std::fabs(v * V_PER_U - 0.015) < 0.008 ? 0.08 : 0.8;  // the lash line of a shut lid
        }
        double iu = std::fabs(u) - EYE_U + 0.012;  // both look slightly inwards
        double iv = v * V_PER_U + 0.005;
        double di = std::sqrt(iu * iu + iv * iv);
        double catchlight = std::sqrt((iu + 0.018) * (iu + 0.018) + (iv + 0.018) * (iv + 0.018));
        if (catchlight < 0.009) {
            return 1.0;
        }
        return di < 0.026 ? 0.02 : (di < 0.058 ? 0.28 + 0.25 * (di - 0.026) / 0.032 : 0.92);
    }
    if (ex.mouth_open && in_open_mouth(u, v)) {
        return v < MOUTH_V + 0.0 ? 0.7 : 0.03;  // upper teeth, then the dark of the mouth
    }
    double mouth_line = MOUTH_V + 0.008 * det_cos(u * PI / 0.13);
    if (!ex.mouth_open && std::fabs(u) < 0.15 && std::fabs(v - mouth_line) < 0.006) {
        return 0.08;
    }
    double nostril = pair(u, v, 0.045, 0.375, 0.018, 0.009);
    double lips = bump(u, v, 0, MOUTH_V + 0.01, 0.14, 0.05);
    return (0.82 - 0.22 * lips) * (1 - 0.8 * clamp01(nostril));
}

// Lambert and a little specular from the upper left; the background is a dim spotlight.
double face_shade(double u, double v, double pixel_u, Expression ex)
{
    double e = head_extent(u, v);
    double background = 0.05 + 0.2 * det_exp(-(u * u + v * v) * 0.8);
    if (e >= 1.02) {
        return background;
    }
    double su = pixel_u * 0.5;
    double sv = su / V_PER_U;  // the same distance on the picture
    double hx = (face_height(u + su, v, ex) - face_height(u - su, v, ex)) / (2 * su);
    double hy = (face_height(u, v + sv, ex) - face_height(u, v - sv, ex)) / (2 * su);
    double len = std::sqrt(hx * hx + hy * hy + 1);
    double nx = -hx / len;
    double ny = -hy / len;
    double nz = 1 / len;
    const double lx = -0.48, ly = -0.56, lz = 0.67;
    double diffuse = std::fmax(0, nx * lx + ny * ly + nz * lz);
    const double hx_l = lx / 1.83, hy_l = ly / 1.83, hz_l = (lz + 1) / 1.83;  // half vector towards the viewer
    double specular = pow_int(std::fmax(0, nx * hx_l + ny * hy_l + nz * hz_l), 30);
    double shade = face_albedo(u, v, ex) * (0.1 + 0.9 * diffuse) + 0.3 * specular;
    double edge = clamp01((1 - std::sqrt(e)) / pixel_u + 0.5);  // anti-aliased silhouette
    return mix(background, shade, edge);
}

// Neck and shoulders under the head, lit from the same side, in the shadow of the chin.
double bust_shade(double x, double y, double cx)
{
    double neck = (x - cx) / 52;
    double sx = (x - cx) / 210;
    double sy = (y - 420) / 120;
    double shoulders = std::sqrt(sx * sx + sy * sy);
    if (std::fabs(neck) < 1 && y > 200) {
        double round = std::sqrt(1 - neck * neck) * (1 - 0.5 * clamp01(neck));
        return (0.06 + 0.4 * round) * smoothstep(215, 300, y);
    }
    if (shoulders < 1) {
        return 0.08 + 0.35 * (1 - shoulders) * (x < cx ? 1.0 : 0.6);
    }
    return -1;
}

struct FacePanel {
    int x, y, w, h;  // where on the picture
    double u0, v0;   // face point at the panel's centre
    double zoom;     // panel pixels per portrait pixel
};

void draw_panel(Canvas& c, const FacePanel& p, Expression ex)
{
    double pixel_u = 1 / (HEAD_HALF_WIDTH * p.zoom);
    double pixel_v = 1 / (HEAD_HALF_HEIGHT * p.zoom);
    for (int y = p.y; y < p.y + p.h; y++) {
        for (int x = p.x; x < p.x + p.w; x++) {
            double u = p.u0 + (x + 0.5 - (p.x + p.w / 2.0)) * pixel_u;
            double v = p.v0 + (y + 0.5 - (p.y + p.h / 2.0)) * pixel_v;
            at(c, x, y) = face_shade(u, v, pixel_u, ex);
        }
    }
}

// A film edge down the left: sprocket holes every 25 rows.
void draw_film_edge(Canvas& c)
{
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < 50; x++) {
            double hole_y = std::fmod(y + 0.5, 25.0) - 12.5;
            double dx = std::fmax(std::fabs(x + 0.5 - 25) - 5, 0);
            double dy = std::fmax(std::fabs(hole_y) - 5, 0);
            double hole = clamp01(3.5 - std::sqrt(dx * dx + dy * dy));
            at(c, x, y) = hole;
        }
    }
}

}  // namespace

GrayPicture make_face(int frame)
{
    Expression ex{frame == 0, frame == 1};
    Canvas c = make_canvas(640, 400, 0.0);
    // The portrait: the eyes lie in the top 100 rows, which one scene shows as a band.
    const double cx = 225;
    const double cy = 65;
    for (int y = 0; y < c.height; y++) {
        for (int x = 50; x < 352; x++) {
            double u = (x + 0.5 - cx) / HEAD_HALF_WIDTH;
            double v = (y + 0.5 - cy) / HEAD_HALF_HEIGHT;
            double value = face_shade(u, v, 1 / HEAD_HALF_WIDTH, ex);
            if (head_extent(u, v) >= 1) {
                double bust = bust_shade(x + 0.5, y + 0.5, cx);
                value = bust >= 0 ? bust : value;
            }
            at(c, x, y) = value;
        }
    }
    draw_panel(c, {362, 4, 270, 92, EYE_U, 0.0, 3.0}, ex);
    draw_panel(c, {362, 108, 270, 130, 0.0, MOUTH_V, 2.4}, ex);
    for (int k = 0; k < 4; k++) {
        draw_panel(c, {362 + k * 68, 250, 64, 140, 0.0, 0.1, 0.25},
                   {k % 2 == 0 ? ex.eyes_open : !ex.eyes_open, ex.mouth_open});
    }
    // No stretch: the black film and its white holes fix the scale for both frames.
    draw_film_edge(c);
    return quantize(c);
}

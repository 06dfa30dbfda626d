/*
 * Works out the perspective geometry for a bitmap turned in space. ProjectBitmapCorners finds
 * where the four corners land, SetRectToQuad solves for the matrix that carries the source
 * rectangle onto them, and Invert gives the way back from landed points to source points. Matrices
 * act on columns (x, y, 1): the third column holds the shift and the bottom row gives the divisor
 * w.
 */
#include "Projection.h"

#include <algorithm>
#include <cmath>

void SinCosDegrees(double degrees, double* sine, double* cosine) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 in the next step. The
    // quarter turns are then answered exactly, since sin and cos of a rounded radian value would
    // leave tiny residues where 0 is due.
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0) reduced += 360.0;
    if (reduced == 0.0) { *sine = 0; *cosine = 1; return; }
    if (reduced == 90.0) { *sine = 1; *cosine = 0; return; }
    if (reduced == 180.0) { *sine = 0; *cosine = -1; return; }
    if (reduced == 270.0) { *sine = -1; *cosine = 0; return; }
    const double radians = reduced * (M_PI / 180.0);
    *sine = std::sin(radians);
    *cosine = std::cos(radians);
}

bool ProjectBitmapCorners(int width, int height, const BitmapPlacement& at,
                          RasterPoint corners[4]) {
    const double focal = std::max(width * at.sx, height * at.sy) * (at.z + 2);
    // Written as a negation so that NaN is refused too. A 100 x 50 source at scale 1 and z 0 has
    // focal length 200; at z -2 it is 0 and fails.
    if (!(focal > 0)) return false;

    double sinX, cosX, sinY, cosY, sinZ, cosZ;
    SinCosDegrees(at.ax, &sinX, &cosX);
    SinCosDegrees(at.ay, &sinY, &cosY);
    SinCosDegrees(at.az, &sinZ, &cosZ);

    const double us[4] = {0, double(width), double(width), 0};
    const double vs[4] = {0, 0, double(height), double(height)};
    for (int i = 0; i < 4; ++i) {
        double p = (us[i] - at.ox) * at.sx;
        double q = (vs[i] - at.oy) * at.sy;
        double r = 0;
        // About X.
        double q1 = q * cosX - r * sinX;
        double r1 = q * sinX + r * cosX;
        // Both results of a turn need the old pair, so neither value is overwritten before both
        // are computed. The next two turns do the same.
        q = q1;
        r = r1;
        // About Y.
        double p2 = p * cosY + r * sinY;
        double r2 = r * cosY - p * sinY;
        p = p2;
        r = r2;
        // About Z, the other way round.
        double p3 = p * cosZ + q * sinZ;
        double q3 = q * cosZ - p * sinZ;
        p = p3;
        q = q3;

        // With focal length 200, a corner at r = 0 keeps its offset from (x, y), and one at r =
        // 200 has depth 400 and lands at half of it.
        const double depth = r + focal;
        if (!(depth > 0)) return false;
        corners[i].x = at.x + p * focal / depth;
        corners[i].y = at.y + q * focal / depth;
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return false;
    }
    return true;
}

bool ProjectiveMap::SetRectToQuad(double width, double height, const RasterPoint c[4]) {
    if (!(width > 0) || !(height > 0)) return false;
    // The unit square onto the quadrilateral, then the rectangle onto the
    // unit square.
    const double dx1 = c[1].x - c[2].x, dy1 = c[1].y - c[2].y;
    const double dx2 = c[3].x - c[2].x, dy2 = c[3].y - c[2].y;
    // These sums are 0 for a parallelogram; g and h are then 0 as well and the map is affine, with
    // no perspective.
    const double dx3 = c[0].x - c[1].x + c[2].x - c[3].x;
    const double dy3 = c[0].y - c[1].y + c[2].y - c[3].y;
    const double det = dx1 * dy2 - dx2 * dy1;
    // Zero when the two edges meeting at c[2] are parallel, which puts c[1], c[2] and c[3] on one
    // line.
    if (det == 0) return false;
    const double g = (dx3 * dy2 - dx2 * dy3) / det;
    const double h = (dx1 * dy3 - dx3 * dy1) / det;

    // Put (0, 0) in and c[0] comes out; put (1, 0) in and the x row gives (1 + g) * c[1].x over w
    // = 1 + g, which is c[1].x.
    const double square[3][3] = {
        {c[1].x - c[0].x + g * c[1].x, c[3].x - c[0].x + h * c[3].x, c[0].x},
        {c[1].y - c[0].y + g * c[1].y, c[3].y - c[0].y + h * c[3].y, c[0].y},
        {g, h, 1},
    };
    for (int row = 0; row < 3; ++row) {
        // Dividing the first two columns scales the input: at width 200, x = 200 counts as 1 in
        // the unit square.
        m[row][0] = square[row][0] / width;
        m[row][1] = square[row][1] / height;
        m[row][2] = square[row][2];
    }
    return true;
}

bool ProjectiveMap::Invert(ProjectiveMap* inverse) const {
    const double cof00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double cof01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double cof02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * cof00 + m[0][1] * cof01 + m[0][2] * cof02;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
    // The coefficients below are still read from this map while the result is written, so inverse
    // must point to a different object. Dividing by det also keeps signs right: where this map has
    // w > 0, the inverse has 1 / w at the landed point, so Apply accepts it.
    ProjectiveMap& out = *inverse;
    out.m[0][0] = cof00 / det;
    out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out.m[1][0] = cof01 / det;
    out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out.m[2][0] = cof02 / det;
    out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return true;
}

double ProjectiveMap::Denominator(double x, double y) const {
    return m[2][0] * x + m[2][1] * y + m[2][2];
}

bool ProjectiveMap::Apply(double x, double y, RasterPoint* out) const {
    const double w = Denominator(x, y);
    if (!(w > 0)) return false;
    out->x = (m[0][0] * x + m[0][1] * y + m[0][2]) / w;
    out->y = (m[1][0] * x + m[1][1] * y + m[1][2]) / w;
    return true;
}

ProjectiveMap ProjectiveMap::After(const ProjectiveMap& first) const {
    ProjectiveMap product;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0;
            // The order matters: a shift by 5 after a doubling sends x = 3 to 11, a doubling after
            // the shift sends it to 16.
            for (int k = 0; k < 3; ++k) sum += m[row][k] * first.m[k][col];
            product.m[row][col] = sum;
        }
    }
    return product;
}

ProjectiveMap ProjectiveMap::Translation(double dx, double dy) {
    // Starts as the identity, so w stays 1 and only the shift has to be set.
    ProjectiveMap map;
    map.m[0][2] = dx;
    map.m[1][2] = dy;
    return map;
}

// The geometry of the kit's perspective drawing: where the corners of a
// source bitmap land after the 3-D turn, and the projective map between the
// source rectangle and the quadrilateral of the landed corners.
#pragma once

struct RasterPoint {
    double x;
    double y;
};

// How DrawBitmap3D places a source: the origin (ox, oy) of the source lands
// at (x, y); z pushes the picture away from the eye; (sx, sy) scales it; ax,
// ay and az are the turns about the X, Y and Z axes in degrees.
struct BitmapPlacement {
    double x, y, z;
    double ox, oy;
    double sx, sy;
    double ax, ay, az;
};

// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCosDegrees(double degrees, double* sine, double* cosine);

// The landed corners of a width x height source in the order (0, 0),
// (width, 0), (width, height), (0, height). Each corner (u, v) becomes
// p = (u - ox) * sx, q = (v - oy) * sy, r = 0; it is turned about X by ax
// (q' = q cos - r sin, r' = q sin + r cos), then about Y by ay
// (p' = p cos + r sin, r' = r cos - p sin), then about Z the other way by az
// (p' = p cos + q sin, q' = q cos - p sin); with the focal length
// f = max(width * sx, height * sy) * (z + 2) it lands at
// (x + p' f / (r' + f), y + q' f / (r' + f)). False when f is not positive or
// a corner lands on or behind the eye (r' + f <= 0) or out of range.
bool ProjectBitmapCorners(int width, int height, const BitmapPlacement& placement,
                          RasterPoint corners[4]);

// A plane projective map (x, y) -> ((m00 x + m01 y + m02) / w,
// (m10 x + m11 y + m12) / w) with w = m20 x + m21 y + m22.
class ProjectiveMap {
public:
    // The map that takes the source rectangle (0, 0)-(width, height) onto the
    // quadrilateral with corners in the order of ProjectBitmapCorners. False
    // for a degenerate quadrilateral.
    bool SetRectToQuad(double width, double height, const RasterPoint corners[4]);
    // The inverse map; false when this one cannot be inverted.
    bool Invert(ProjectiveMap* inverse) const;
    // Applies the map; false when w <= 0, a point on or beyond the horizon
    // (the maps made here have w > 0 over the quadrilateral and the rectangle).
    bool Apply(double x, double y, RasterPoint* out) const;
    // The homogeneous denominator at (x, y).
    double Denominator(double x, double y) const;
    // Composes: the result applies `first`, then this map.
    ProjectiveMap After(const ProjectiveMap& first) const;
    static ProjectiveMap Translation(double dx, double dy);

    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

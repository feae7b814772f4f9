#pragma once
// Shared by the boundary shapes: one coordinate against centre ± half extent, ends inclusive.

namespace ZareVizEvado::boundary_detail {

inline bool Inside(float v, float centre, float half) {
    return centre - half <= v && v <= centre + half;
}
inline void ClampInto(float& v, float centre, float half) {
    if (v < centre - half)
        v = centre - half;
    else if (v > centre + half)
        v = centre + half;
}

}  // namespace ZareVizEvado::boundary_detail

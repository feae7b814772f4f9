/*
 * Turns an image's fill settings into the polygon that shows. The stored amount and origin may be
 * out of range, so VisibleShape reads them through the getters, which bring them into range.
 * Straight fills then cut the rectangle, while radial fills build a fan from a centre, a start
 * angle and a sweep, using Exit to find where the fan's edges meet the border.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in content
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

// Clamps on reading as well, because Describe exposes the raw field and a value written there does
// not pass through SetFillAmount.
float Image::fillAmount() const {
    return std::isnan(fillAmount_) ? 0.f : Mathf::Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount);
}

int Image::FillOriginCount(FillMethod method) {
    return method == FillMethod::Horizontal || method == FillMethod::Vertical ? 2 : 4;
}

// The stored value is kept as set: origin 3 reads 0 under Horizontal but 3 again under a radial
// method. The result also indexes the four-entry tables in VisibleShape, so it must stay in range.
int Image::fillOrigin() const {
    return fillOrigin_ >= 0 && fillOrigin_ < FillOriginCount(fillMethod) ? fillOrigin_ : 0;
}

namespace {
// Where a ray from p at `degrees` leaves the rectangle r (p inside or on its border).
Vector2 Exit(const Rect& r, Vector2 p, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    float s = Mathf::Infinity;
    // The small threshold matters for a start on the border. The cosine of 90 degrees is a tiny
    // nonzero float, and without the threshold a ray running up the left edge would stop at length
    // 0.
    if (d.x > 1e-6f) s = std::min(s, (r.xMax() - p.x) / d.x);
    if (d.x < -1e-6f) s = std::min(s, (r.xMin() - p.x) / d.x);
    if (d.y > 1e-6f) s = std::min(s, (r.yMax() - p.y) / d.y);
    if (d.y < -1e-6f) s = std::min(s, (r.yMin() - p.y) / d.y);
    if (!std::isfinite(s)) s = 0.f;
    return {p.x + d.x * s, p.y + d.y * s};
}

float ImageWrap360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0.f ? a + 360.f : a;
}
}  // namespace

std::vector<Vector2> Image::VisibleShape() const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    auto whole = [&]() -> std::vector<Vector2> {
        return {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    };
    if (type != ImageType::Filled) return whole();
    float f = fillAmount();
    if (f <= 0.f) return {};
    if (f >= 1.f) return whole();
    const int origin = fillOrigin();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            // With x from -100 to 100 and f = 0.25, the part is 50 wide and starts at 50, against
            // the right edge.
            if (origin == 1) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * f;
            if (origin == 1) part.y = r.yMax() - part.height;
        }
        return {{part.xMin(), part.yMin()},
                {part.xMin(), part.yMax()},
                {part.xMax(), part.yMax()},
                {part.xMax(), part.yMin()}};
    }

    // A fan around `centre`: from `start` degrees, sweeping `sweep` × f degrees.
    Vector2 centre = r.center();
    float start = 0.f, sweep = 360.f;
    const float dir = fillClockwise ? -1.f : 1.f;  // y up: clockwise lowers the angle
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
        start = kStart[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr float kInward[4] = {90.f, 0.f, -90.f,
                                             180.f};  // from bottom, left, top, right
        static const Vector2 kEdge[4] = {{0.5f, 0.f}, {0.f, 0.5f}, {0.5f, 1.f}, {1.f, 0.5f}};
        sweep = 180.f;
        // Half the sweep back from the inward direction. Clockwise from the bottom gives 90 + 90 =
        // 180, so the fan opens from the left, through up, to the right.
        start = kInward[origin] - dir * 90.f;
        centre = {r.x + r.width * kEdge[origin].x, r.y + r.height * kEdge[origin].y};
    } else {
        static constexpr float kInward[4] = {45.f, -45.f, -135.f, 135.f};  // BL, TL, TR, BR
        static const Vector2 kCorner[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
        sweep = 90.f;
        start = kInward[origin] - dir * 45.f;
        centre = {r.x + r.width * kCorner[origin].x, r.y + r.height * kCorner[origin].y};
    }
    const float extent = sweep * f;
    std::vector<std::pair<float, Vector2>> rim;  // offset along the sweep, point
    rim.emplace_back(0.f, Exit(r, centre, start));
    for (Vector2 c : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
        Vector2 d = c - centre;
        // A Radial90 centre is itself a corner, and a zero vector has no usable angle.
        if (d.sqrMagnitude() < 1e-12f) continue;  // the fan's own corner
        float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Degrees travelled in the sweep direction, so both directions compare with extent alike.
        // Clockwise from -90, the bottom left corner of a square at -135 gives 45.
        float offset = ImageWrap360(dir * (angle - start));
        // Strict bounds keep out a corner that coincides with the first or last rim point.
        if (offset > 0.f && offset < extent) rim.emplace_back(offset, c);
    }
    rim.emplace_back(extent, Exit(r, centre, start + dir * extent));
    // Corners were added in a fixed order; the outline needs them in sweep order, or its edges
    // would cross.
    std::sort(rim.begin(), rim.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> out{centre};
    for (const auto& [offset, p] : rim)
        out.push_back(p);
    return out;
}

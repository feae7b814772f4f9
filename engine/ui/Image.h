#pragma once
// A picture: a sprite tinted by the colour, or a flat rectangle when no sprite is named.
// A Filled image shows only part of itself, by fillAmount (always kept within 0..1) along the
// fill method, starting at the fill origin:
//   Horizontal  origin 0 Left, 1 Right          Vertical   origin 0 Bottom, 1 Top
//   Radial90    origin 0 BottomLeft, 1 TopLeft, 2 TopRight, 3 BottomRight (a corner fan)
//   Radial180   origin 0 Bottom, 1 Left, 2 Top, 3 Right (a half fan from that edge's middle)
//   Radial360   origin 0 Bottom, 1 Right, 2 Top, 3 Left (a full fan from the centre)
// Radial fills sweep clockwise unless fillClockwise is off.

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
CHITIN_ENUM(ImageType, "Simple", "Sliced", "Tiled", "Filled");
CHITIN_ENUM(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

class Image final : public Graphic {
public:
    std::string sprite;  // sprite id; empty draws the plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;
    void SetFillAmount(float amount);  // clamped to 0..1; NaN reads as 0
    // Out-of-range origins read as 0.
    int fillOrigin() const;
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    static int FillOriginCount(FillMethod method);

    // The part that shows, as a polygon in local space (pivot at the origin), for the
    // renderer: the whole rectangle unless Filled; a rectangle or a fan (first point the fan's
    // centre) when Filled; empty when nothing shows.
    std::vector<Vector2> VisibleShape() const;

    static void Describe(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1.f;
    int fillOrigin_ = 0;
};

#pragma once
// Clips everything below it to its own rectangle, for drawing and for pointer hits: a list item
// scrolled out of a scroll view's viewport can neither be seen nor pressed.

#include "engine/scene/Component.h"

class RectMask2D final : public Component {};

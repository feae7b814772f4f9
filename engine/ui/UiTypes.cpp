/*
 * Adds the interface components to the registry under names spelled like their classes. The
 * sequence of calls matters, because a class must come after the one it extends; a new component
 * needs its header included here and a line below its base.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationMarker.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

void RegisterUiTypes(Registry& registry) {
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<RectMask2D>("RectMask2D");
    // Text names Graphic as its base in Describe, so Graphic has to be added ahead of it.
    registry.Add<Graphic>("Graphic");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    // Selectable is the base that Toggle, Slider and Scrollbar name in Describe, so it precedes
    // them.
    registry.Add<Selectable>("Selectable");
    registry.Add<Button>("Button");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<Toggle>("Toggle");
    registry.Add<Slider>("Slider");
    registry.Add<Scrollbar>("Scrollbar");
    registry.Add<ScrollRect>("ScrollRect");
    registry.Add<NavigationMarker>("NavigationMarker");
    // The on-screen sticks are interface controls: pointer handlers on a rect transform.
    registry.Add<Joystick>("Joystick");
    registry.Add<FloatingJoystick>("FloatingJoystick");
}

/*
 * Describes the fields of one switch. The handlePosition entry is overwritten by
 * SwitchToggle::Start whenever the switch has a knob.
 */
#include "game/flow/TogleStruct.h"

#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

void TogleStruct::Describe(TypeBuilder<TogleStruct>& t) {
    t.Field("handleRectTransform", &TogleStruct::handleRectTransform)
        .Field("toggle", &TogleStruct::toggle)
        .Field("OnImage", &TogleStruct::OnImage)
        .Field("OffImage", &TogleStruct::OffImage)
        .Field("handlePosition", &TogleStruct::handlePosition);
}

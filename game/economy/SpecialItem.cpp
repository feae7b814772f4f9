#include "game/economy/SpecialItem.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"

namespace GalarySystem {

void SpecialItem::SetItemOnCHaracter(int index) {
    for (const Ref<GameObject>& item : items) {
        if (item) item->SetActive(false);
    }
    if (index <= 0) return;
    // A stored id from a longer catalogue than this model knows: wear nothing rather than
    // read past the list.
    if (index > static_cast<int>(items.size())) {
        Debug::LogWarning("SpecialItem '{}': no item {} on this model", name(), index);
        return;
    }
    if (GameObject* item = items[static_cast<size_t>(index - 1)].get()) item->SetActive(true);
}

void SpecialItem::Describe(TypeBuilder<SpecialItem>& t) {
    t.Field("items", &SpecialItem::items);
}

}  // namespace GalarySystem

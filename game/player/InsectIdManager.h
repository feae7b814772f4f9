#pragma once
// Numbers the open world's creatures by their order in the hierarchy, and aims the arrow at the
// one the current stage should hunt.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

namespace CharacterController3 {

class InsectID;

class InsectIdManager : public Component {
public:
    static inline InsectIdManager* instance = nullptr;
    static inline std::vector<InsectID*> insectIds;  // every InsectID below it, in order

    std::vector<int> HaveTheseNumbers;  // entry i: the stage at which creature i is the target
    int reqNumber = -1;
    int id = -1;

    // "Insect_" + n + "_Selected".
    static std::string SelectedKey(int n);

    void Awake() override;
    void OnDestroy() override;
    int ReturnID(const InsectID* insectID);
    void SetNumber();

    static void Describe(TypeBuilder<InsectIdManager>& t);
};

}  // namespace CharacterController3

/*
 * Plain data that tells a camera state where to go and whether to go now. CameraState finds it by
 * m_ToState to set the condition and tests that condition on each Execute.
 */
#pragma once
// A transition edited as data beside the camera states.

#include <string>

#include "engine/scene/Registry.h"
#include "game/utils/ITransition.h"

namespace ZareVizEvado::MVVM {

class CameraTransition : public ITransition {
public:
    std::string m_ToState;
    // Both the edited starting value and the live flag: CameraState::Exit sets it back to false,
    // so a true set in the data lasts only until the state is first left.
    bool m_condition = false;
    float m_exitTime = 0.f;

    const std::string& toState() const override { return m_ToState; }
    bool condition() const override { return m_condition; }
    void SetCondition(bool value) override { m_condition = value; }
    float exitTime() const override { return m_exitTime; }

    static void Describe(TypeBuilder<CameraTransition>& t) {
        t.Field("m_ToState", &CameraTransition::m_ToState)
            .Field("m_condition", &CameraTransition::m_condition)
            .Field("m_exitTime", &CameraTransition::m_exitTime);
    }
};

}  // namespace ZareVizEvado::MVVM

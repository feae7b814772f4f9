#pragma once
// Loads a named scene at once, a fixed delay after its object first becomes active.

#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class LoadSceneManager : public Component {
public:
    float delay = 3.f;  // seconds
    std::string sceneName = "MainMenu";

    void Start() override;

    static void Describe(TypeBuilder<LoadSceneManager>& t);

private:
    Routine LoadAfterDelay();
};

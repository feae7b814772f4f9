#pragma once
// A start-up screen that loads scene sceneToLoad in the background behind a filling bar and
// switches to it once the bar is full: at least minTimeToComplete plus one second.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class AsyncOperation;
class Image;
class Text;
template <class T>
class TypeBuilder;

class InsectSplashScreen : public Component {
public:
    int sceneToLoad = 0;    // build index
    int sceneTounLoad = 0;  // build index, unloaded at the switch
    Ref<Image> Loading;     // the bar
    Ref<Text> text;         // kept for the layout; nothing writes it
    float minTimeToComplete = 2.f;

    // Run-time state.
    std::shared_ptr<AsyncOperation> operation;
    bool DoneLoading = false;

    // Over the stored "CutScene"; nothing reads or writes it yet.
    static int CutSceneCount();
    static void SetCutSceneCount(int value);

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<InsectSplashScreen>& t);
};

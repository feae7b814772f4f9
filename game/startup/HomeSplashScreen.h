#pragma once
// A start-up screen that loads scene sceneToLoad1 in the background behind a filling bar and
// switches to it once the bar is full: at least minTimeToComplete plus one second.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class AsyncOperation;
class Image;
class Text;
template <class T>
class TypeBuilder;

class HomeSplashScreen : public Component {
public:
    static inline Ref<HomeSplashScreen> Instance;

    int sceneToLoad1 = 0;    // build index
    int sceneTounLoad1 = 0;  // build index, unloaded at the switch
    Ref<Image> Loading1;     // the bar
    Ref<Text> text;          // kept for the layout; nothing writes it
    float minTimeToComplete = 1.2f;

    // Run-time state.
    std::shared_ptr<AsyncOperation> operation;
    bool DoneLoading1 = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<HomeSplashScreen>& t);
};

#pragma once
// Scene switching by build index or name. Loads requested during a frame happen at its end;
// background loads report progress, and hold at 0.9 while activation is held back.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress = 0.f;
    bool isDone = false;
    // False keeps a finished background load waiting at 0.9 until set back to true.
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;
};

class SceneManager {
public:
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);  // loaded scenes only
    static int sceneCount();  // loaded scenes, not counting the kept-alive one
    static int sceneCountInBuildSettings();

    // Loads now instead of at the frame's end (start-up, tools, tests). False on a faulty scene,
    // which leaves the loaded scenes as they were.
    static bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single,
                             std::vector<std::string>* errors = nullptr);

    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;

    // Engine plumbing.
    static void ProcessFrameEnd();
    static void ResetState();
};

#pragma once
// A loaded (or once-loaded) scene. Scene records live as long as the engine, so a pointer to
// one never dangles; isLoaded tells whether its objects are still there.

#include <string>
#include <vector>

class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded = false;

    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    bool IsValid() const { return handle != 0; }

private:
    friend class Engine;
    std::vector<GameObject*> roots_;
};

#pragma once
// content/build.json: the scenes by build index, and the layer names.

#include <string>
#include <string_view>
#include <vector>

class BuildList {
public:
    // Reads the file on first use; a missing or faulty file gives an empty list and an error.
    static const std::vector<std::string>& Scenes();
    static int IndexOf(std::string_view sceneName);  // -1 if not listed
    static const std::string* NameAt(int buildIndex);

    // Layer index by name (0..31), -1 if unknown.
    static int LayerIndex(std::string_view layerName);
    static std::string LayerName(int index);
    static std::vector<std::string> Validate();
    static void Reload();
};

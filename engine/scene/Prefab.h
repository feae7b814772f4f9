#pragma once
// A template object loaded from content/prefabs/<name>.json. Cheap to copy; empty when the
// name named nothing.

#include <memory>
#include <string>

struct PrefabAsset;

class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const PrefabAsset> asset) : asset_(std::move(asset)) {}

    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& name() const;
    const PrefabAsset* asset() const { return asset_.get(); }
    bool operator==(const Prefab& o) const { return asset_ == o.asset_; }

private:
    std::shared_ptr<const PrefabAsset> asset_;
};

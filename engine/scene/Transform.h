/*
 * Holds a node's local pose, its links in the tree and a lazily built world matrix. Local setters
 * are the single way in for pose changes: world setters, Euler setters and the movement helpers
 * all end in one of them, which is what keeps the cached matrix honest. Const readers may refresh
 * that cache, so even a read can write to this node and its ancestors.
 */
#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        // Checked here too, so that repeated moves of an already dirty node cost no call.
        if (!dirty_) MarkDirty();
    }
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // World scale, ignoring skew.
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p) {
        if (parent_) {
            // The parent's matrix maps local to world, so its inverse gives the local position
            // that lands on p. This node's own rotation and scale play no part.
            SetLocalPosition(parent_->InverseTransformPoint(p));
        } else {
            SetLocalPosition(p);
        }
    }
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulers, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Only rotation applies, so position and scale do not affect the result; use TransformPoint()
    // for those.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    const glm::mat4& localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    GameObject* parentObject() const;
    // Keeps the world pose by default, as re-parenting in the editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Has no effect on a root, as SetSiblingIndex() returns early without a parent.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by "A/B/C" path below this transform.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class Engine;
    void MarkDirty();

    Vector3 localPosition_{0.f, 0.f, 0.f};
    Quaternion localRotation_{};
    Vector3 localScale_{1.f, 1.f, 1.f};
    // Must agree with the parent's children_: the sibling methods look this node up there and
    // expect to find it.
    Transform* parent_ = nullptr;
    // Plain pointers that this class does not delete. Their order is the sibling order, and Find()
    // takes the first match in it.
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.f};
    // Starts true so that the first read builds world_. While it is set, world_ may be stale and
    // must be read through localToWorldMatrix().
    mutable bool dirty_ = true;
};

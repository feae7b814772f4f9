/*
 * Converts poses between local and world space in a tree of transforms. Setters store local values
 * and mark the node and its subtree dirty; localToWorldMatrix() rebuilds the cached matrix on the
 * next read, going up through the parents first. World position and point conversions use that
 * matrix, while world rotation and scale are multiplied up the parent chain from the local values
 * and leave the cache alone. World-space setters turn their argument into a local value against
 * the parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/Engine.h"

void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty already: they cannot be clean before it is.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Read right to left: scale, then rotation, then translation. With position (10, 0, 0), no
        // rotation and scale 2, the local point (1, 0, 0) lands at (12, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.f), glm::vec3(localPosition_)) *
                          glm::mat4_cast(glm::quat(localRotation_)) *
                          glm::scale(glm::mat4(1.f), glm::vec3(localScale_));
        // Asking the parent through this method cleans it first, so a clean node never ends up
        // below a dirty one. MarkDirty() relies on that to stop early.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q.normalized();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis without regard to rotation: a parent scale of (2, 1, 1) over a local
    // (3, 1, 1) gives (6, 1, 1).
    for (Transform* p = parent_; p; p = p->parent_)
        s = glm::vec3(s) * glm::vec3(p->localScale_);
    return s;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(glm::vec3(position()) + glm::vec3(worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulers, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulers);
    if (worldSpace) {
        SetRotation(r * rotation());
    } else {
        // Multiplying on the right turns about the node's own axes; the world branch multiplies on
        // the left to turn about the world's.
        SetLocalRotation(localRotation_ * r);
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = glm::vec3(target) - glm::vec3(position());
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(glm::vec3(p), 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    glm::mat4 inv = glm::inverse(localToWorldMatrix());
    return glm::vec3(inv * glm::vec4(glm::vec3(p), 1.f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

GameObject* Transform::parentObject() const {
    return parent_ ? parent_->gameObject() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    Engine::Get().Reparent(*this, parent, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return Engine::Get().RootIndexOf(*gameObject());
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // The index counts positions after the removal: moving A to 1 in [A, B, C] leaves [B, C], then
    // gives [B, A, C]. The clamp therefore uses the shortened list.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // An empty path returns this transform. For "A/B" each pass takes one name and steps down to
    // the first child bearing it; a miss makes cur null and ends the loop.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

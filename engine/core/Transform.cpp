/*
 * Stores each transform's placement relative to its parent and works out the world placement when
 * it is first read. Moved drops the cached world values of a whole subtree, and the next read
 * fills them again. The world-space setters convert into the parent's space and then use the local
 * setters, which call Moved. Parent and child links are plain pointers kept in step by SetParent,
 * so both ends must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Multiplies the scales axis by axis up to the root and ignores rotation: local 2 under a parent
// of 3 under a grandparent of 0.5 gives 3.
Vector3 Transform::ComputeLossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    lossyScale_ = s;
    scaleValid_ = true;
    return s;
}

void Transform::Moved() {
    // No early stop at an already forgotten node: a child may have been read since its parent changed.
    worldValid_ = false;
    scaleValid_ = false;
    // Only a graphic that takes hits moving can change what the pointer is over; its children are
    // visited below.
    if (ui_ && gameObject()->TakesPointerHits())
        GameObject::UiChanged();
    for (Transform* c : children_)
        c->Moved();
}

void Transform::UpdateWorld() const {
    if (worldValid_)
        return;
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    worldValid_ = true;
    // One counter serves all transforms, which keeps stamps unique. It is raised before use, so 0
    // is left for a transform not yet worked out.
    static uint64_t s_stamps = 0;
    worldStamp_ = ++s_stamps;
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order: the ancestors first, then the offset, the rotation
    // and the scale. An axis scaled to 0 cannot be undone and yields 0.
    Vector3 v = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    // A target within about 0.00001 units gives no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() > 1e-10f)
        SetRotation(Quaternion::LookRotation(dir, up));
}

// Needs a parent; the callers here check for one first.
std::vector<Transform*>& Transform::SiblingList() const {
    return parent_->children_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent taken from this subtree would close a loop, and the walks up the parents would not
    // end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this)))
        return;
    // Read before the parent changes, since afterwards these would be measured under the new one.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = parent;
    gameObject()->RefreshActiveInHierarchy();
    if (gameObject()->ContainsUi())
        GameObject::UiChanged();
    Moved();
    if (parent_) {
        parent_->children_.push_back(this);
        // A child lives in its parent's scene.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = parent_->gameObject()->scene_;
            for (Transform* c : t->children_)
                stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        // A world scale of 6 under a parent of 2 becomes local 3. The field is written directly,
        // hence the Moved call after it.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        Moved();
    }
    bool nowActive = gameObject()->activeInHierarchy();
    if (wasActive != nowActive)
        gameObject()->PropagateActivation(nowActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size()))
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto& s = SiblingList();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = SiblingList();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts the siblings without this one: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, const_cast<Transform*>(this));
    // Sibling order is drawing order, and so the order of pointer hits.
    if (ui_)
        GameObject::UiChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = slash == std::string::npos ? path : path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != first)
            continue;
        if (slash == std::string::npos)
            return c;
        // Names may repeat among siblings, so when one match lacks the rest of the path the next
        // match is tried.
        if (Transform* deeper = c->Find(path.substr(slash + 1)))
            return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

} // namespace engine

#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the parent/children hierarchy in sibling order.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    // Setting the value a transform already holds (bit for bit) is no change: a unit standing still is
    // written back by the crowd every frame, a health bar turned to the camera, a layout pass writes the
    // same rectangles. Only a real change forgets the placement of the subtree (and counts for the
    // pointer's hit test).
    void SetLocalPosition(Vector3 p) {
        if (SameBits(p, localPosition_))
            return;
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        if (SameBits(q, localRotation_))
            return;
        localRotation_ = q;
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (SameBits(s, localScale_))
            return;
        localScale_ = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // Inline while the world placement is known, which is nearly always: units read it many times a frame.
    Vector3 position() const {
        if (!worldValid_)
            UpdateWorld();
        return worldPosition_;
    }
    void SetPosition(Vector3 world);
    Quaternion rotation() const {
        if (!worldValid_)
            UpdateWorld();
        return worldRotation_;
    }
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Kept until something up the chain moves: units read it for their centre many times a frame.
    Vector3 lossyScale() const { return scaleValid_ ? lossyScale_ : ComputeLossyScale(); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Changes every time the world position and rotation are worked out again after a change here or
    // above, and no two transforms ever share one: something kept from this transform's placement is
    // still right while the stamp it was taken at is the current one.
    uint64_t worldStamp() const {
        if (!worldValid_)
            UpdateWorld();
        return worldStamp_;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;

    // Whether this is the transform of a user-interface object (it has a rect transform): its changes are
    // counted in GameObject::uiEpoch().
    bool isUi() const { return ui_; }
    void MarkUi() { ui_ = true; }

private:
    Vector3 ComputeLossyScale() const;
    friend class GameObject;
    friend class World;
    // Bit equality: -0 and 0 differ, so what a later computation sees never changes.
    template <typename V> static bool SameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    std::vector<Transform*>& SiblingList() const;
    // The world position and rotation are kept until this transform or one above it changes: units read
    // each other's positions many times a frame. Every change forgets them for the whole subtree.
    void Moved();
    void UpdateWorld() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable bool worldValid_ = false;
    mutable bool scaleValid_ = false; // lossyScale_ holds the product up the parents
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable uint64_t worldStamp_ = 0;
    bool ui_ = false;
};

} // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenControls.h"

namespace engine {

class GameObject;
class IAlphaTarget;
class IColorTarget;
class Object;
class Transform;

// Handle of one tween: a value that moves from where it is to an end value over a duration, eased, and
// then calls back. Tweens start playing on the next tween phase of the frame loop after they are made.
//
// Transform tweens target the transform: they stop, without completing, once it is destroyed.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenNode> node) : TweenControls(std::move(node)) {}

    // Plays from the given value (or from current + value when relative) to the value it has now; the
    // target jumps to the start value at once. Value and transform move/scale tweens only.
    Tween From(bool isRelative = false);

    // Positions, world and local, whole or by axis.
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);
    // Local scale.
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    // Rotation to Euler angles in degrees, the shortest way.
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration);
    // Turns the transform's forward axis towards a world point.
    static Tween LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());
    // Moves to end while hopping numJumps times up to jumpPower above the straight line.
    static Tween Jump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration);
    // Moves from where it is through every point in turn, in straight lines at an even speed.
    static Tween Path(Transform* t, std::vector<Vector3> points, float duration);
    static Tween LocalPath(Transform* t, std::vector<Vector3> points, float duration);
    // Shakes the local position or scale around where it is, vibrato shakes a second, up to strength on
    // each axis, fading out unless told otherwise; ends where it started.
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                            bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                            bool fadeOut = true);

    // Colour and opacity of UI images, sprite renderers, texts and canvas groups. When the target is an
    // engine object, the tween stops once it is destroyed.
    static Tween Color(IColorTarget* target, TweenColor end, float duration);
    static Tween Fade(IAlphaTarget* target, float endAlpha, float duration);

    // Any value through a getter and a setter. Pass `target` (or call SetTarget/SetLink) so the tween
    // stops when the object the setter writes to is destroyed.
    template <typename Getter, typename Setter>
    static Tween To(Getter getter, Setter setter, float end, float duration, Object* target = nullptr) {
        return ToFloat(std::function<float()>(std::move(getter)),
                       std::function<void(float)>(std::move(setter)), end, duration, target);
    }
    template <typename Getter, typename Setter>
    static Tween To(Getter getter, Setter setter, int end, float duration, Object* target = nullptr) {
        return ToInt(std::function<int()>(std::move(getter)), std::function<void(int)>(std::move(setter)),
                     end, duration, target);
    }
    template <typename Getter, typename Setter>
    static Tween To(Getter getter, Setter setter, Vector3 end, float duration, Object* target = nullptr) {
        return ToVector3(std::function<Vector3()>(std::move(getter)),
                         std::function<void(Vector3)>(std::move(setter)), end, duration, target);
    }
    template <typename Getter, typename Setter>
    static Tween To(Getter getter, Setter setter, TweenColor end, float duration, Object* target = nullptr) {
        return ToColor(std::function<TweenColor()>(std::move(getter)),
                       std::function<void(TweenColor)>(std::move(setter)), end, duration, target);
    }

    static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                         float duration, Object* target = nullptr);
    static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
                       Object* target = nullptr);
    static Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                           float duration, Object* target = nullptr);
    static Tween ToColor(std::function<TweenColor()> getter, std::function<void(TweenColor)> setter,
                         TweenColor end, float duration, Object* target = nullptr);

    // Kills the tweens that drive this object or one of its components; returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    static size_t ActiveCount();
};

} // namespace engine

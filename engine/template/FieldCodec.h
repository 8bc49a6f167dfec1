/*
 * Compiles template values into appliers, closures that later write a field of each new instance.
 * Compile does the checking when the template loads and reports errors through the CompileContext,
 * so that instantiation has little left to do but copy. An applier gets an untyped target, which
 * must point at exactly the V its codec was chosen for. Lists are built from the appliers of their
 * elements. References are kept as indices at load and become pointers only when an applier runs
 * with the BindScope of one instance.
 */
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/template/EnumEntry.h"
#include "engine/template/TemplateRef.h"
#include "engine/template/TypeDef.h"

namespace engine {

// How a field of type V is read from a template: Compile checks the value once, when the template loads,
// and returns what writes it into each new instance. Specialised below for every kind of field templates
// can hold; structs with a Reflect are handled in TypeRegistry.h.
template <typename V> struct FieldCodec;

// An enum without a matching EnumEntries has no codec, because the primary FieldCodec is only
// declared; using it as a field then stops the build.
template <typename E>
concept TemplateEnum = std::is_enum_v<E> && requires(E e) {
    EnumEntries(e).begin();
    std::string_view(EnumEntries(e).begin()->name);
    static_cast<int64_t>(EnumEntries(e).begin()->value);
};

namespace detail {
// The value is held by the applier and copied into each target. For a shared_ptr that copies the
// pointer, not the object, so all targets share what it points at. V must be the field's exact
// type, since the cast from void* checks nothing.
template <typename V> Applier Assign(V value) {
    return [value = std::move(value)](void* target, const BindScope&) { *static_cast<V*>(target) = value; };
}
float ReadFloat(const TemplateValue& v, CompileContext& cx);
Vector2 ReadVector2(const TemplateValue& v, CompileContext& cx);
Vector3 ReadVector3(const TemplateValue& v, CompileContext& cx);
Color ReadColor(const TemplateValue& v, CompileContext& cx);
std::shared_ptr<Sprite> ReadSprite(const TemplateValue& v, CompileContext& cx);
// A material by name (the shared one, looked up when each instance is made) or a material of its own.
Applier ReadMaterial(const TemplateValue& v, CompileContext& cx);
TemplateRef ReadTemplateRef(const TemplateValue& v, CompileContext& cx);
// The object path and component type of a reference value.
std::pair<std::string, std::string> ReadReference(const TemplateValue& v, CompileContext& cx);
void CheckKeys(const TemplateValue& v, CompileContext& cx, std::span<const std::string_view> allowed);
// Lets callers write the keys as a braced list. The list's storage lasts until the call ends,
// which is long enough because the span is not kept.
inline void CheckKeys(const TemplateValue& v, CompileContext& cx,
                      std::initializer_list<std::string_view> allowed) {
    CheckKeys(v, cx, std::span<const std::string_view>(allowed.begin(), allowed.size()));
}

// Tests whether a component type is T or derives from it without having an instance. It relies on
// throwPointer throwing a pointer of the described type: a catch (T*) handler also accepts
// pointers to classes publicly derived from T, so the language does the base class test at run
// time.
template <typename T> bool IsA(const TypeDef& def) {
    if (!def.throwPointer)
        return false;
    try {
        def.throwPointer();
    } catch (T*) {
        return true;
    } catch (...) {
    }
    return false;
}

// Turns a target's indices into a pointer within one instance. Node indices count from the root of
// the template that wrote the reference, and base shifts them to where that template starts: node
// 2 of a template placed at 5 is object 7. The component index is used only in the last branch;
// for objects and transforms it is -1.
template <typename T> T* ResolveTarget(const BindScope& s, ReferenceTarget t) {
    GameObject* go = (*s.objects)[static_cast<size_t>(s.base + t.node)];
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return go->transform();
    } else {
        // The list holds Component pointers, and T may be any type that IsA accepted for this
        // component, so the cast is made at run time.
        return dynamic_cast<T*>(
            (*s.components)[static_cast<size_t>(s.base + t.node)][static_cast<size_t>(t.component)]);
    }
}
} // namespace detail

template <> struct FieldCodec<bool> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (!v.IsBool())
            cx.Fail("expected true or false, got " + v.Describe());
        return detail::Assign(v.AsBool());
    }
};

template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (!v.IsInteger())
            cx.Fail("expected a whole number, got " + v.Describe());
        int64_t n = v.AsInt();
        // The lower bound is compared as signed and the upper as unsigned, so that the maximum of
        // uint64_t does not turn into -1. The n > 0 test keeps negative numbers out of the
        // unsigned comparison, where -5 would look huge. For uint8_t, 300 fails against 255 and -1
        // fails against 0.
        if (n < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
            cx.Fail("number " + std::to_string(n) + " is out of range");
        return detail::Assign(static_cast<I>(n));
    }
};

template <typename F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        // The value passes through ReadFloat, so a double field carries float precision.
        return detail::Assign(static_cast<F>(detail::ReadFloat(v, cx)));
    }
};

template <> struct FieldCodec<std::string> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (!v.IsString())
            cx.Fail("expected text, got " + v.Describe());
        return detail::Assign(v.AsString());
    }
};

template <> struct FieldCodec<Vector2> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        return detail::Assign(detail::ReadVector2(v, cx));
    }
};

template <> struct FieldCodec<Vector3> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        return detail::Assign(detail::ReadVector3(v, cx));
    }
};

// Rotations are written as Euler angles in degrees.
template <> struct FieldCodec<Quaternion> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        // The conversion is done once at load; instances copy the finished quaternion.
        return detail::Assign(Quaternion::Euler(detail::ReadVector3(v, cx)));
    }
};

template <> struct FieldCodec<Color> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        return detail::Assign(detail::ReadColor(v, cx));
    }
};

template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        // One Sprite is made per compiled field, and the instances share it.
        return detail::Assign(detail::ReadSprite(v, cx));
    }
};

template <> struct FieldCodec<std::shared_ptr<Material>> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) { return detail::ReadMaterial(v, cx); }
};

// An engine asset of any kind: {"sprite": ...} or {"material": ...}.
template <> struct FieldCodec<std::shared_ptr<Object>> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (v.IsNull())
            return detail::Assign(std::shared_ptr<Object>());
        // Exactly one key is accepted, and a "$" note beside it counts as a second.
        if (v.IsObject() && v.Keys().size() == 1) {
            if (auto s = v.Find("sprite")) {
                CompileContext::Scope scope(cx, "sprite");
                // Converted to shared_ptr<Object> before Assign, so that the applier writes the
                // type the field really has.
                return detail::Assign(std::shared_ptr<Object>(detail::ReadSprite(*s, cx)));
            }
            if (auto m = v.Find("material")) {
                CompileContext::Scope scope(cx, "material");
                Applier material = detail::ReadMaterial(*m, cx);
                // The material applier writes to a shared_ptr<Material>, which is a different type
                // from the field. It therefore fills a local of the right type, and the result is
                // converted on assignment.
                return [material](void* target, const BindScope& s) {
                    std::shared_ptr<Material> value;
                    material(&value, s);
                    *static_cast<std::shared_ptr<Object>*>(target) = std::move(value);
                };
            }
        }
        cx.Fail("expected an asset: {\"sprite\": ...} or {\"material\": ...}, got " + v.Describe());
    }
};

template <> struct FieldCodec<TemplateRef> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        return detail::Assign(detail::ReadTemplateRef(v, cx));
    }
};

template <TemplateEnum E> struct FieldCodec<E> {
    // Accepts an entry's name or its number. The list of known names grows as entries are passed
    // over, so it is complete by the time nothing has matched. E{} serves only to find EnumEntries
    // by its argument type.
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        std::string known;
        for (const auto& entry : EnumEntries(E{})) {
            std::string_view name(entry.name);
            if ((v.IsString() && v.AsString() == name) ||
                (v.IsInteger() && v.AsInt() == static_cast<int64_t>(entry.value)))
                return detail::Assign(static_cast<E>(entry.value));
            known += (known.empty() ? "" : ", ") + std::string(name);
        }
        cx.Fail("unknown value " + v.Describe() + "; expected one of " + known);
    }
};

template <typename V> struct FieldCodec<std::vector<V>> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (!v.IsArray())
            cx.Fail("expected a list, got " + v.Describe());
        std::vector<Applier> items;
        items.reserve(v.Size());
        for (size_t i = 0; i < v.Size(); ++i) {
            CompileContext::Scope scope(cx, i);
            items.push_back(FieldCodec<V>::Compile(v.At(i), cx));
        }
        // The template's list replaces the field's default contents. Clearing before resizing
        // gives value-initialised elements, so nothing of an old element shows through where an
        // item's applier writes only part of it. The list has its final size before element
        // addresses are taken.
        return [items = std::move(items)](void* target, const BindScope& s) {
            auto& list = *static_cast<std::vector<V>*>(target);
            list.clear();
            list.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                items[i](&list[i], s);
        };
    }
};

template <typename V, size_t N> struct FieldCodec<std::array<V, N>> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        // The length must be exactly N, as an array can neither grow nor shrink. Unlike a vector,
        // its elements are not reset first: the appliers write over what the field already holds.
        if (!v.IsArray() || v.Size() != N)
            cx.Fail("expected a list of " + std::to_string(N) + ", got " + v.Describe());
        std::vector<Applier> items;
        for (size_t i = 0; i < N; ++i) {
            CompileContext::Scope scope(cx, i);
            items.push_back(FieldCodec<V>::Compile(v.At(i), cx));
        }
        return [items = std::move(items)](void* target, const BindScope& s) {
            auto& list = *static_cast<std::array<V, N>*>(target);
            for (size_t i = 0; i < N; ++i)
                items[i](&list[i], s);
        };
    }
};

// A reference to an object of the same template, by its path from the template's root ("" for the root,
// "Body/Barrel" for a grandchild), or to one of its components: {"ref": "Body", "component": "TextMesh"}.
template <typename T> struct FieldCodec<Ref<T>> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (v.IsNull())
            return [](void* target, const BindScope&) { static_cast<Ref<T>*>(target)->Reset(); };
        auto [path, component] = detail::ReadReference(v, cx);
        // The kind is fixed by the field's type: GameObject and Transform need only the object,
        // any other T needs a component on it.
        constexpr ReferenceKind kind = std::is_same_v<T, GameObject>  ? ReferenceKind::Object
                                       : std::is_same_v<T, Transform> ? ReferenceKind::Transform
                                                                      : ReferenceKind::Component;
        // Resolved while the template loads, so a wrong path or component type fails then and not
        // when an instance is made. Only indices are kept, because each instance has its own
        // objects.
        ReferenceTarget t = cx.ResolveReference(path, component, kind, &detail::IsA<T>);
        return [t](void* target, const BindScope& s) {
            *static_cast<Ref<T>*>(target) = Ref<T>(detail::ResolveTarget<T>(s, t));
        };
    }
};

} // namespace engine

/*
 * Checks JSON template values and turns them into numbers, vectors, colours, sprites, materials
 * and references while a template is compiled. The larger readers build on the smaller ones:
 * vectors and colour arrays go through ReadNumbers, which calls ReadFloat for each element. A bad
 * value ends the read through cx.Fail, which must not return, because the code after each check
 * uses the value as if the check had passed. Scope objects track the key or index being read, so
 * that a failure can be located in the document.
 */
#include "engine/template/FieldCodec.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/ColorUtility.h"

namespace engine::detail {

namespace {
// Both counts are inclusive, and callers index the result without checking again, so minCount must
// cover the elements they use. ReadVector2 passes 2 and 2, so a list of three numbers fails here
// instead of losing its last one.
std::vector<float> ReadNumbers(const TemplateValue& v, CompileContext& cx, size_t minCount, size_t maxCount,
                               const char* expected) {
    if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount)
        cx.Fail(std::string("expected ") + expected + ", got " + v.Describe());
    std::vector<float> out;
    for (size_t i = 0; i < v.Size(); ++i) {
        CompileContext::Scope scope(cx, i);
        out.push_back(ReadFloat(v.At(i), cx));
    }
    return out;
}
} // namespace

// Turns a misspelt key into a load error instead of a setting that is silently ignored. Nested
// values are not looked into; each reader checks its own object.
void CheckKeys(const TemplateValue& v, CompileContext& cx, std::span<const std::string_view> allowed) {
    for (const auto& key : v.Keys()) {
        if (!key.empty() && key[0] == '$')
            continue; // "$comment" and the like are notes for authors
        bool known = false;
        for (auto a : allowed)
            known = known || key == a;
        if (!known) {
            std::string list;
            for (auto a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            // The scope is opened just before failing, so that the location includes the unknown
            // key itself.
            CompileContext::Scope scope(cx, key);
            cx.Fail("unknown key \"" + key + "\"; expected one of " + list);
        }
    }
}

float ReadFloat(const TemplateValue& v, CompileContext& cx) {
    if (!v.IsNumber())
        cx.Fail("expected a number, got " + v.Describe());
    double d = v.AsDouble();
    if (!std::isfinite(d))
        cx.Fail("expected a finite number");
    return static_cast<float>(d);
}

Vector2 ReadVector2(const TemplateValue& v, CompileContext& cx) {
    auto n = ReadNumbers(v, cx, 2, 2, "[x, y]");
    return {n[0], n[1]};
}

Vector3 ReadVector3(const TemplateValue& v, CompileContext& cx) {
    auto n = ReadNumbers(v, cx, 3, 3, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

// A string goes to the HTML colour parser, anything else must be a list. Alpha is optional in a
// list: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
Color ReadColor(const TemplateValue& v, CompileContext& cx) {
    static const char* kExpected =
        "a colour: [r, g, b], [r, g, b, a] (each 0 to 1) or \"#rrggbb\" / \"#rrggbbaa\"";
    if (v.IsString()) {
        Color c;
        if (!ColorUtility::TryParseHtmlString(v.AsString(), c))
            cx.Fail(std::string("expected ") + kExpected + ", got " + v.Describe());
        return c;
    }
    auto n = ReadNumbers(v, cx, 3, 4, kExpected);
    // ReadNumbers has already closed its scopes, so the index is opened again for the message: [0,
    // 0.5, 2] fails at index 2.
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] < 0 || n[i] > 1) {
            CompileContext::Scope scope(cx, i);
            cx.Fail("colour channels are 0 to 1, got " + v.At(i).Describe());
        }
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

// Null means no sprite, and a bare string is short for a sprite with just an id. In the object
// form only the id is required; a key left out leaves the value the Sprite constructor set.
std::shared_ptr<Sprite> ReadSprite(const TemplateValue& v, CompileContext& cx) {
    if (v.IsNull())
        return nullptr;
    if (v.IsString())
        return std::make_shared<Sprite>(v.AsString());
    if (!v.IsObject())
        cx.Fail("expected a sprite: \"id\" or {\"id\", \"size\", \"pivot\", \"pixelsPerUnit\"}, got " +
                v.Describe());
    CheckKeys(v, cx, {"id", "size", "pivot", "pixelsPerUnit"});
    auto sprite = std::make_shared<Sprite>();
    auto id = v.Find("id");
    if (!id || !id->IsString()) {
        // The scope names "id" even when the key is absent, so the author is told where it
        // belongs.
        CompileContext::Scope scope(cx, "id");
        cx.Fail("a sprite needs its id as text");
    }
    sprite->SetId(id->AsString());
    if (auto size = v.Find("size")) {
        CompileContext::Scope scope(cx, "size");
        sprite->SetSize(ReadVector2(*size, cx));
    }
    if (auto pivot = v.Find("pivot")) {
        CompileContext::Scope scope(cx, "pivot");
        sprite->SetPivot(ReadVector2(*pivot, cx));
    }
    if (auto ppu = v.Find("pixelsPerUnit")) {
        CompileContext::Scope scope(cx, "pixelsPerUnit");
        float value = ReadFloat(*ppu, cx);
        if (value <= 0)
            cx.Fail("pixels per unit must be above 0");
        sprite->SetPixelsPerUnit(value);
    }
    return sprite;
}

// Returns an applier instead of a value because a named material has to be looked up again for
// each instance. The target must point at a shared_ptr<Material>.
Applier ReadMaterial(const TemplateValue& v, CompileContext& cx) {
    using Ptr = std::shared_ptr<Material>;
    if (v.IsNull())
        return [](void* target, const BindScope&) { static_cast<Ptr*>(target)->reset(); };
    if (v.IsString()) {
        // The name is copied into the applier, which outlives the JSON document it was read from.
        std::string name = v.AsString();
        return [name](void* target, const BindScope&) { *static_cast<Ptr*>(target) = Material::Named(name); };
    }
    if (!v.IsObject())
        cx.Fail("expected a material: \"name\" or {\"name\", \"shader\", \"tint\", \"keywords\"}, got " +
                v.Describe());
    CheckKeys(v, cx, {"name", "shader", "tint", "keywords"});
    // Built once per compiled field. The applier hands out this same pointer each time, so
    // instances of the template share the material, and a change made through one of them shows in
    // the others.
    auto material = std::make_shared<Material>();
    if (auto name = v.Find("name")) {
        CompileContext::Scope scope(cx, "name");
        if (!name->IsString())
            cx.Fail("expected text, got " + name->Describe());
        material->SetName(name->AsString());
    }
    if (auto shader = v.Find("shader")) {
        CompileContext::Scope scope(cx, "shader");
        if (!shader->IsString())
            cx.Fail("expected text, got " + shader->Describe());
        material->SetShader(shader->AsString());
    }
    if (auto tint = v.Find("tint")) {
        CompileContext::Scope scope(cx, "tint");
        material->SetTint(ReadColor(*tint, cx));
    }
    if (auto keywords = v.Find("keywords")) {
        CompileContext::Scope scope(cx, "keywords");
        if (!keywords->IsArray())
            cx.Fail("expected a list of keywords, got " + keywords->Describe());
        for (size_t i = 0; i < keywords->Size(); ++i) {
            CompileContext::Scope item(cx, i);
            if (!keywords->At(i).IsString())
                cx.Fail("expected text, got " + keywords->At(i).Describe());
            material->EnableKeyword(keywords->At(i).AsString());
        }
    }
    return [material](void* target, const BindScope&) { *static_cast<Ptr*>(target) = material; };
}

// Null and an empty string both give an empty reference. Since the named template is not loaded
// here, a template may name itself in such a field, while nesting itself is refused.
TemplateRef ReadTemplateRef(const TemplateValue& v, CompileContext& cx) {
    if (v.IsNull())
        return {};
    if (!v.IsString())
        cx.Fail("expected a template path such as \"Prefabs/Cannon\", got " + v.Describe());
    std::string path = v.AsString();
    if (path.empty())
        return {};
    // Named templates load when first used, so content may name one that is still to be made; the
    // author hears of it now, and the game meets a missing template when it asks for it.
    if (!Resources::ResolveFile(path))
        Log::Warn(TemplateError::Format(cx.path(), cx.Location(), "no template at \"" + path + "\" yet"));
    return TemplateRef(path);
}

// An empty second string means that no component type was named, and the resolver then takes the
// first component that fits the field.
std::pair<std::string, std::string> ReadReference(const TemplateValue& v, CompileContext& cx) {
    if (v.IsString())
        return {v.AsString(), {}};
    if (v.IsObject()) {
        CheckKeys(v, cx, {"ref", "component"});
        auto ref = v.Find("ref");
        auto component = v.Find("component");
        // A missing or non-text "ref", or a "component" that is not text, falls through to the
        // general failure below.
        if (ref && ref->IsString() && (!component || component->IsString()))
            return {ref->AsString(), component ? component->AsString() : std::string()};
    }
    cx.Fail("expected a reference: \"path/of/object\" or {\"ref\": \"path\", \"component\": \"Type\"}, got " +
            v.Describe());
}

} // namespace engine::detail

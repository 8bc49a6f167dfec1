/*
 * Tracks the position inside a document while it is compiled, and looks up fields by name. Scope
 * objects push a segment on entry and pop it on exit, so at any failure the joined segments name
 * the offending field. Fail turns that position into a TemplateError.
 */
#include "engine/template/TypeDef.h"

namespace engine {

// Built with append: g++ 12 warns falsely about "literal" + string at -O2.
void CompileContext::PushKey(std::string_view key) {
    std::string segment;
    // The separator is stored with the segment, so Location only has to concatenate: "children",
    // "[0]" and ".components" give "children[0].components".
    if (!segments_.empty())
        segment.push_back('.');
    segment.append(key);
    segments_.push_back(std::move(segment));
}

void CompileContext::PushIndex(size_t index) {
    std::string segment(1, '[');
    segment.append(std::to_string(index));
    segment.push_back(']');
    segments_.push_back(std::move(segment));
}

void CompileContext::Pop() {
    if (!segments_.empty())
        segments_.pop_back();
}

std::string CompileContext::Location() const {
    std::string out;
    for (const auto& s : segments_)
        out += s;
    return out;
}

void CompileContext::Fail(const std::string& problem) const {
    throw TemplateError(path_, Location(), problem);
}

// The default for documents without an object tree: every reference fails. A compiler that has
// objects overrides this.
ReferenceTarget CompileContext::ResolveReference(const std::string&, const std::string&, ReferenceKind,
                                                 const std::function<bool(const TypeDef&)>&) {
    Fail("references to objects can only be used inside an object template or scene");
}

// Matching is exact, and the pointer goes into the fields vector, so adding fields can invalidate
// it.
const FieldDef* TypeDef::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

std::string TypeDef::FieldNames() const {
    std::string out;
    for (const auto& f : fields)
        out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "(none)" : out;
}

} // namespace engine

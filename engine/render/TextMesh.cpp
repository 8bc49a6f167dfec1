/*
 * Registers the text component's fields and supplies the name table for its anchor enum.
 */
#include "engine/render/TextMesh.h"

#include "engine/template/TypeRegistry.h"

namespace engine {

namespace {
// The numbers must match the declaration order of TextAnchor, so reordering the enum means
// updating this table.
constexpr std::array<EnumEntry, 9> kAnchors{{
    {"UpperLeft", 0},
    {"UpperCenter", 1},
    {"UpperRight", 2},
    {"MiddleLeft", 3},
    {"MiddleCenter", 4},
    {"MiddleRight", 5},
    {"LowerLeft", 6},
    {"LowerCenter", 7},
    {"LowerRight", 8},
}};
} // namespace

// The argument only selects the overload by type. The span views a static array, so it stays
// valid.
std::span<const EnumEntry> EnumEntries(TextAnchor) {
    return kAnchors;
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Base<Renderer>()
        .Field("text", &TextMesh::text_)
        .Field("color", &TextMesh::color_)
        .Field("characterSize", &TextMesh::characterSize_)
        .Field("fontSize", &TextMesh::fontSize_)
        .Field("anchor", &TextMesh::anchor_);
}

} // namespace engine

/*
 * Registers the sprite's own fields on top of the Renderer base, so the shared drawing settings
 * are not listed again here.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/template/TypeRegistry.h"

namespace engine {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_)
        .Field("size", &SpriteRenderer::size_);
}

} // namespace engine

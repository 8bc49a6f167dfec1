/*
 * Asks for the object's RectTransform on waking, then looks it up again on each call, caching
 * nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

} // namespace engine

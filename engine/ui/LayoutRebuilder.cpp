/*
 * Walks a transform subtree in two recursive passes, fitting children before parents and then
 * arranging parents before children, and skips inactive objects with everything below them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void Fitters(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy())
        return;
    // Iterates over a copy, so a change to the child list during the walk can't upset the loop.
    std::vector<Transform*> children = t->children();
    for (Transform* c : children)
        Fitters(c);
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
        if (f->enabled())
            f->Fit();
}

void Groups(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy())
        return;
    // This object's groups run before the descent because they may set the rectangles that the
    // children's groups divide up.
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->enabled())
            g->SetLayout();
    std::vector<Transform*> children = t->children();
    for (Transform* c : children)
        Groups(c);
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->transform())
        return;
    root->SyncChain();
    for (int round = 0; round < 2; ++round) {
        Fitters(root->transform());
        Groups(root->transform());
    }
}

} // namespace engine

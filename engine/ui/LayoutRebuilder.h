#pragma once

namespace engine {

class RectTransform;

// Runs the layouts of a subtree now: content size fitters (deepest first), then layout groups (outermost
// first), twice, so that a wrapped label whose width its group sets gets the height that width needs.
// Canvases run this on their whole tree whenever they are brought up to date; call it directly to read
// sizes within the same frame after changing content.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

} // namespace engine

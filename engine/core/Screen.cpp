/*
 * Keeps one process-wide surface size, replaced as a pair: a width or height of zero or less
 * leaves both old values in place.
 */
#include "engine/core/Screen.h"

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
} // namespace

int Screen::width() {
    return g_width;
}

int Screen::height() {
    return g_height;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    g_width = width;
    g_height = height;
}

void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
}

} // namespace engine

#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rough advance of one character: narrow for ASCII, square for the rest (CJK and symbols).
float Advance(unsigned char lead, int fontSize) {
    return (lead < 0x80 ? 0.55f : 1.0f) * static_cast<float>(fontSize);
}

Vector2 EstimateSize(std::string_view s, int fontSize, float maxWidth) {
    const float lineHeight = 1.15f * static_cast<float>(fontSize);
    float widest = 0, line = 0;
    int lines = s.empty() ? 0 : 1;
    float wordStart = 0; // width of the line before the current word
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80)
            continue; // continuation byte of a multi-byte character
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            wordStart = 0;
            ++lines;
            continue;
        }
        float a = Advance(c, fontSize);
        if (c == ' ')
            wordStart = line + a;
        if (maxWidth > 0 && line + a > maxWidth && line > 0) {
            // Wrap at the last space when there is one on the line, else inside the word.
            float carried = wordStart > 0 && wordStart < line ? line - wordStart : 0;
            widest = std::max(widest, line - carried);
            line = carried;
            wordStart = 0;
            ++lines;
        }
        line += a;
    }
    widest = std::max(widest, line);
    return {widest, lines * lineHeight};
}

Text::Measurer& CurrentMeasurer() {
    static Text::Measurer measurer;
    return measurer;
}

} // namespace

void Text::SetMeasurer(Measurer measurer) {
    CurrentMeasurer() = std::move(measurer);
}

Vector2 Text::Measure(std::string_view plain, int fontSize, float maxWidth) {
    if (CurrentMeasurer())
        return CurrentMeasurer()(plain, fontSize, maxWidth);
    return EstimateSize(plain, fontSize, maxWidth);
}

std::vector<TextRun> Text::Runs() const {
    if (!supportRichText_) {
        if (text_.empty())
            return {};
        return {TextRun{text_, color()}};
    }
    return RichText::Parse(text_, color());
}

std::string Text::PlainText() const {
    return supportRichText_ ? RichText::Strip(text_) : text_;
}

float Text::PreferredWidth() const {
    return Measure(PlainText(), fontSize_, 0).x;
}

float Text::PreferredHeight() const {
    float wrapWidth = 0;
    if (horizontalOverflow_ == HorizontalWrapMode::Wrap)
        if (RectTransform* rt = rectTransform())
            wrapWidth = rt->rect().width;
    return Measure(PlainText(), fontSize_, wrapWidth).y * lineSpacing_;
}

} // namespace engine

#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

template <typename C> class TypeBuilder;

// A label. The renderer lays the glyphs out; this side keeps the text, its style and its coloured runs.
class Text : public Graphic {
public:
    static void Reflect(TypeBuilder<Text>& t);

    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    // Measures plain text (markup removed) at a font size, wrapped at maxWidth when it is positive. The front
    // end installs one backed by its fonts; the default estimates from character counts.
    using Measurer = std::function<Vector2(std::string_view plain, int fontSize, float maxWidth)>;
    static void SetMeasurer(Measurer measurer);
    static Vector2 Measure(std::string_view plain, int fontSize, float maxWidth);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool v) { supportRichText_ = v; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    // Best fit is not offered: texts keep their font size.
    bool resizeTextForBestFit() const { return false; }

    // The text as coloured runs (one run in the text's colour when rich text is off).
    std::vector<TextRun> Runs() const;
    // The text as shown, without markup.
    std::string PlainText() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    std::string text_;
    int fontSize_ = 14;
    std::string font_;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool supportRichText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

} // namespace engine

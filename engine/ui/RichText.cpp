/*
 * Splits marked-up text into runs of one style each. Parse walks the text once, gathering plain
 * characters in a buffer, and asks ReadTag at each '<' whether a usable tag starts there. An
 * opening tag saves the current style on a stack and changes it; a closing tag restores the saved
 * one. The buffer has to be flushed before the style changes, because a run takes the style in
 * force at the flush.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "engine/math/ColorUtility.h"

namespace engine {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

// What ReadTag found. The colour and size are filled in only by an opening tag of that kind, and
// length counts both angle brackets, so Parse can step over the whole tag.
struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color color;
    int size = 0;
    size_t length = 0;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote mark from being taken as its own pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A tag starting at text[pos] == '<', if it is one we know and it is well formed.
std::optional<Tag> ReadTag(std::string_view text, size_t pos) {
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    // A second '<' means this one was plain text. In "a < b <b>" the first '<' is rejected here
    // and the real tag is found when the scan reaches it.
    if (body.find('<') != std::string_view::npos)
        return std::nullopt;
    Tag tag;
    tag.kind = TagKind::Bold;
    tag.length = end - pos + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        std::string name = Lower(body.substr(1));
        if (name == "color")
            tag.kind = TagKind::Color;
        else if (name == "b")
            tag.kind = TagKind::Bold;
        else if (name == "i")
            tag.kind = TagKind::Italic;
        else if (name == "size")
            tag.kind = TagKind::Size;
        else
            return std::nullopt;
        return tag;
    }
    std::string lowered = Lower(body);
    if (lowered == "b") {
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (lowered == "i") {
        tag.kind = TagKind::Italic;
        return tag;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::string name = Lower(body.substr(0, eq));
    std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        tag.kind = TagKind::Color;
        if (!ColorUtility::TryParseHtmlString(value, tag.color))
            return std::nullopt;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        int n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The number must use up the whole value, so "20px" is refused, as is one too large for
        // int. Zero is refused too, since a run's size of 0 means the text's own font size.
        if (ec != std::errc() || p != value.data() + value.size() || n <= 0)
            return std::nullopt;
        tag.size = n;
        return tag;
    }
    return std::nullopt;
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    // One stack of open tags; a closing tag pops the innermost open tag of its kind.
    std::vector<std::pair<TagKind, Style>> open;
    Style style{baseColor};
    std::string pending;

    auto flush = [&] {
        if (pending.empty())
            return;
        // Merging with the previous run makes "<b>a</b><b>b</b>" one bold run "ab".
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == style.color && last.bold == style.bold && last.italic == style.italic &&
                last.size == style.size) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        runs.push_back(TextRun{pending, style.color, style.bold, style.italic, style.size});
        pending.clear();
    };

    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text, i)) {
                if (!tag->closing) {
                    flush();
                    // Saves the style from before this tag, which is what its closing tag brings
                    // back.
                    open.emplace_back(tag->kind, style);
                    switch (tag->kind) {
                    case TagKind::Color:
                        // The label's own alpha still fades tagged runs.
                        style.color = tag->color;
                        // Multiplied by the base alpha and not by that of an enclosing colour tag:
                        // 0.5 in the tag over a base of 0.5 gives 0.25 at any depth.
                        style.color.a *= baseColor.a;
                        break;
                    case TagKind::Bold:
                        style.bold = true;
                        break;
                    case TagKind::Italic:
                        style.italic = true;
                        break;
                    case TagKind::Size:
                        style.size = tag->size;
                        break;
                    }
                    i += tag->length;
                    continue;
                }
                // Closing: only when a tag of that kind is open.
                bool closed = false;
                // Searches from the innermost tag outwards. In "<b><i>x</b>y</i>" the closing b
                // restores the plain style and drops the i as well, so y is plain and the last
                // tag, with nothing left to close, stays as text.
                for (size_t k = open.size(); k-- > 0 && !closed;) {
                    if (open[k].first == tag->kind) {
                        flush();
                        style = open[k].second;
                        // Tags opened inside it and not closed end with it.
                        open.resize(k);
                        closed = true;
                    }
                }
                if (closed) {
                    i += tag->length;
                    continue;
                }
            }
        }
        // Also reached for a '<' that starts no usable tag: just that character is kept, and the
        // scan goes on right after it.
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

// Goes through Parse so that both agree on what counts as a tag; the colour passed has no effect
// on the text.
std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, Color::white()))
        out += r.text;
    return out;
}

} // namespace engine

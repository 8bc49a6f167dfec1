/*
 * Reads table text and fills model objects from it. ReadText loads the file, Split cuts it into a
 * header and numbered rows, MapColumns matches the header to properties, and Fill converts the
 * cells of one row and stores them in a model. Conversion goes through the global ConvertRegistry;
 * when a converter throws a standard exception, the failure is logged with its place and the row
 * carries on. Split also keeps the note character and the leading notes in file-wide variables,
 * and property descriptions are cached by type.
 */
#include "game/data/CsvHelper.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/ContentFault.h"
#include "engine/log/Log.h"

namespace CsvHandle {

namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

// Both variables describe the latest Split, so read them before another table is split.
char g_noteChar = '#';
std::string g_lastFileTitleNote;

std::unordered_map<std::type_index, Refect>& Refects() {
    static std::unordered_map<std::type_index, Refect> m_cacheRefects;
    return m_cacheRefects;
}

bool IsSpace(char c) {
    // The cast matters for bytes above 127, as in UTF-8 text: isspace is undefined for a negative
    // char.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

size_t Count(std::string_view s, char c) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), c));
}

// Drops every `mark` and takes the character after it literally; a mark at the very end is dropped.
std::string RemoveMarks(std::string_view s, char mark) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == mark) {
            // The index steps over the character taken, so a doubled mark leaves one: with the
            // quote as mark, a""b becomes a"b.
            if (i + 1 < s.size())
                out.push_back(s[++i]);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Puts back the commas that SplitAt removed: parts a and b with last c give "a,b,c".
std::string Join(const std::vector<std::string>& parts, std::string_view last) {
    std::string out;
    for (const auto& p : parts) {
        out += p;
        out += ',';
    }
    out += last;
    return out;
}

std::string StripOuterAndUnquote(const std::string& cell) {
    // The outer quotes go first, then doubled ones shrink: "say ""hi""" becomes say "hi". A cell
    // shorter than two characters gives empty text.
    std::string inner = cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : std::string();
    return RemoveMarks(inner, kQuote);
}

bool IsComment(std::string_view line, char note) {
    if (line.empty())
        return false;
    // The second form catches a note line whose first cell is quoted.
    return line[0] == note || (line.size() >= 2 && line[0] == kQuote && line[1] == note);
}

std::vector<std::string> SplitAt(std::string_view s, char sep) {
    std::vector<std::string> parts;
    // There is one piece more than there are separators, and empty pieces are kept: "a,,b" gives
    // three, and empty text gives one.
    parts.reserve(Count(s, sep) + 1);
    size_t start = 0;
    while (true) {
        size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            break;
        }
        parts.emplace_back(s.substr(start, pos - start));
        start = pos + 1;
    }
    return parts;
}

// Elements of an array cell: a ',' preceded by an odd number of '\' belongs to the element.
std::vector<std::string> SplitArrayCell(const std::string& cell) {
    std::vector<std::string> elements;
    std::vector<std::string> collected;
    for (auto& piece : SplitAt(cell, ',')) {
        if (Count(piece, kEscape) % 2 == 1) {
            piece.pop_back();
            collected.push_back(std::move(piece));
        } else if (collected.empty()) {
            elements.push_back(RemoveMarks(piece, kEscape));
        } else {
            elements.push_back(RemoveMarks(Join(collected, piece), kEscape));
            collected.clear();
        }
    }
    if (!collected.empty()) {
        std::string last = std::move(collected.back());
        collected.pop_back();
        elements.push_back(RemoveMarks(Join(collected, last), kEscape));
    }
    return elements;
}

// Where a cell is: its table (the resource path when the table came from one) and its line and column. The
// text is made only for a message: every cell of every table passes through here at start.
struct Place {
    // These are references, so a Place must not outlive the source, description and header it was
    // made from.
    const std::string& source;
    const Refect& refect;
    int line;
    const std::string& column;

    std::string text() const {
        return "(table " + (source.empty() ? refect.typeName : source) + ", line " + std::to_string(line) +
               ", column " + column + ")";
    }
};

Place Where(const std::string& source, const Refect& refect, int line, const std::string& column) {
    return {source, refect, line, column};
}

void LogFailure(std::type_index type, const std::string& cell, const std::string& error, const Place& where) {
    engine::Log::Error(TypeRegistry::FullName(type) + "\n" + cell + "\n" + error + "\n" + where.text());
}

// A cell whose text does not read as its type: the shipped table is broken, which is never played through.
void CellFailure(std::type_index type, const std::string& cell, const std::string& error,
                 const Place& where) {
    LogFailure(type, cell, error, where);
    // Without a source there is no resource path to record the fault under, so it is only logged.
    if (!where.source.empty())
        engine::ContentFault::Record(where.source, "the cell \"" + cell + "\" is not a valid " +
                                                       TypeRegistry::FullName(type) + " (" + error + ") " +
                                                       where.text());
}

constexpr const char* kTypeCastError = "the converter gave a value of another type (type-cast error)";
constexpr const char* kNoConverter = "类型转换不存在转换器";

// Converts one element of an array; nothing on failure (logged).
std::any ConvertElement(const PropertyInfo& p, const std::string& cell, bool logMissingConverter,
                        const Place& where) {
    auto* conv = ConvertRegistry::Global().FindFor(p.elementType, p.elementIsEnum);
    if (!conv) {
        if (logMissingConverter)
            LogFailure(p.elementType, cell, kNoConverter, where);
        return {};
    }
    // bad_any_cast derives from std::exception, so its handler has to come first. It is only
    // logged, whereas other exceptions go to CellFailure, which may also record a content fault.
    try {
        return conv->Parse(p.elementType, cell);
    } catch (const std::bad_any_cast&) {
        LogFailure(p.elementType, cell, kTypeCastError, where);
    } catch (const std::exception& e) {
        CellFailure(p.elementType, cell, e.what(), where);
    }
    // The empty value keeps the element's slot, so later values still line up with their cells.
    return {};
}

void AssignArray(const PropertyInfo& p, void* model, std::vector<std::any>&& values,
                 const std::vector<std::string>& cells, const Place& where) {
    // setArray returns the indexes of values it could not store. They are used on cells, so values
    // and cells must have the same length and order.
    for (size_t index : p.setArray(model, std::move(values)))
        LogFailure(p.elementType, cells[index], kTypeCastError, where);
}

void SetValue(const PropertyInfo& p, void* model, const std::string& cell, const Place& where) {
    if (p.isArray) {
        // An empty cell is an empty array, not one zero element.
        std::vector<std::string> elements;
        if (!Trim(cell).empty())
            for (auto& e : SplitArrayCell(cell))
                elements.push_back(Trim(e));
        std::vector<std::any> values;
        values.reserve(elements.size());
        for (const auto& e : elements)
            values.push_back(ConvertElement(p, e, true, where));
        AssignArray(p, model, std::move(values), elements, where);
        return;
    }
    auto* conv = ConvertRegistry::Global().FindFor(p.type, p.isEnum);
    // Without a converter the property keeps the value it had, and nothing is logged, unlike for
    // array elements.
    if (!conv)
        return;
    // Without an escape mark the cell stands as it is, trimmed.
    const std::string text =
        cell.find(kEscape) == std::string::npos ? Trim(cell) : Trim(RemoveMarks(cell, kEscape));
    // The set call sits inside the try as well, because a converter that returned another type
    // shows up there as a bad_any_cast.
    try {
        p.set(model, conv->Parse(p.type, text));
        return;
    } catch (const std::bad_any_cast&) {
        LogFailure(p.type, text, kTypeCastError, where);
    } catch (const std::exception& e) {
        CellFailure(p.type, text, e.what(), where);
    }
    // After a failure the property is set from an empty any, the same input that BaseTypeConvert
    // yields for an empty cell.
    p.set(model, std::any());
}

} // namespace

char CsvHelper::NoteChar() {
    return g_noteChar;
}
const std::string& CsvHelper::LastFileTitleNote() {
    // The reference is to the shared string, so its text changes with the next Split.
    return g_lastFileTitleNote;
}

const Refect* CsvHelper::FindRefect(std::type_index type) {
    auto& cache = Refects();
    auto it = cache.find(type);
    return it == cache.end() ? nullptr : &it->second;
}

void CsvHelper::CacheRefect(std::type_index type, Refect refect) {
    // emplace keeps the first description cached for a type and drops later ones, so pointers from
    // FindRefect stay valid.
    Refects().emplace(type, std::move(refect));
}

std::vector<std::string> CsvHelper::SplitCells(std::string_view line) {
    // Nearly every line has no quoted cell: its cells are its comma-separated pieces as they stand.
    if (line.find(kQuote) == std::string_view::npos)
        return SplitAt(line, ',');
    std::vector<std::string> cells;
    std::vector<std::string> open;
    bool isOpen = false;
    for (auto& piece : SplitAt(line, ',')) {
        // Quotes come in pairs once a cell is complete, so an odd count in a piece that starts
        // with a quote means the cell continues past the comma. The line "x,y",z has pieces with
        // one, one and zero quotes and yields the cells x,y and z.
        const size_t quotes = Count(piece, kQuote);
        if (!isOpen) {
            // A piece that does not start with a quote is kept as it stands, quotes inside it
            // included.
            if (piece.empty() || piece.front() != kQuote)
                cells.push_back(std::move(piece));
            else if (quotes % 2 == 0)
                cells.push_back(StripOuterAndUnquote(piece));
            else {
                isOpen = true;
                open.push_back(std::move(piece));
            }
        } else if (quotes % 2 == 1) {
            cells.push_back(StripOuterAndUnquote(Join(open, piece)));
            open.clear();
            isOpen = false;
        } else {
            // An even count while a cell is open is a middle piece; any quotes in it are doubled
            // ones.
            open.push_back(std::move(piece));
        }
    }
    // A quoted cell still open at the end of the line is dropped.
    return cells;
}

CsvHelper::Sheet CsvHelper::Split(const std::string& content, char note) {
    g_noteChar = note;
    std::string_view text = content;
    if (text.starts_with("\xEF\xBB\xBF")) // a UTF-8 byte-order mark is not part of the first column name
        text.remove_prefix(3);

    struct Line {
        std::string_view text;
        int number;
    };
    // The lines are views into content; the header and cells copied from them into the sheet are
    // strings of their own.
    std::vector<Line> lines;
    int number = 1;
    size_t start = 0;
    // The loop runs one step past the last character so that a final line without a line break is
    // closed too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        // Empty lines are dropped, but they still advance the number, so messages show the line as
        // an editor counts it.
        if (i > start)
            lines.push_back({text.substr(start, i - start), number});
        if (i < text.size() && (text[i] == '\n' || i + 1 >= text.size() || text[i + 1] != '\n'))
            ++number; // "\r\n" counts once
        start = i + 1;
    }

    size_t first = 0;
    g_lastFileTitleNote.clear();
    // Notes above the header are gathered, marks included and joined by '\n', for
    // LastFileTitleNote. Notes between rows are skipped further down.
    while (first < lines.size() && IsComment(lines[first].text, note)) {
        if (!g_lastFileTitleNote.empty())
            g_lastFileTitleNote += '\n';
        g_lastFileTitleNote += lines[first].text;
        ++first;
    }

    Sheet sheet;
    // Empty text, or text with nothing but notes, gives a sheet without header or rows.
    if (first >= lines.size())
        return sheet;
    sheet.header = SplitAt(Trim(lines[first].text), ',');
    // Trailing empty names go, because Fill treats the last header column as the open-ended one
    // when the model has params.
    while (!sheet.header.empty() && sheet.header.back().empty())
        sheet.header.pop_back();
    for (size_t i = first + 1; i < lines.size(); ++i) {
        if (IsComment(lines[i].text, note))
            continue;
        sheet.rows.push_back({lines[i].number, SplitCells(lines[i].text)});
    }
    return sheet;
}

std::vector<int> CsvHelper::MapColumns(const Refect& refect, const std::vector<std::string>& header) {
    // The result has one entry for each header column: a property index, or -1 for a column that
    // Fill skips.
    std::vector<int> map(header.size(), -1);
    for (size_t i = 0; i < header.size(); ++i) {
        // Names listed in PropertyName are tried first over all properties. A property's own name
        // counts only if none of those matched, and the lowest property index wins.
        for (size_t p = 0; p < refect.Property.size() && map[i] < 0; ++p) {
            const bool named =
                std::any_of(refect.PropertyName.begin(), refect.PropertyName.end(),
                            [&](auto& w) { return w.m_property == p && w.m_name == header[i]; });
            if (named)
                map[i] = static_cast<int>(p);
        }
        for (size_t p = 0; p < refect.Property.size() && map[i] < 0; ++p)
            if (refect.Property[p].name == header[i])
                map[i] = static_cast<int>(p);
    }
    return map;
}

void CsvHelper::Fill(const Refect& refect, const std::vector<std::string>& header,
                     const std::vector<int>& columnToProperty, void* model, const Row& row,
                     const std::string& source) {
    // With params, the last header column takes the rest of the row. For the header id,name,values
    // this is 2, so in the row 7,x,1,2,3 the cells 1, 2 and 3 all go to values.
    const size_t positional = refect.hasParams && !header.empty() ? header.size() - 1 : header.size();
    static const std::string empty;
    for (size_t i = 0; i < positional; ++i) {
        if (columnToProperty[i] < 0)
            continue;
        const auto& p = refect.Property[static_cast<size_t>(columnToProperty[i])];
        // A row shorter than the header reads as if the absent cells were empty, so those
        // properties are still set. Using a named empty string lets the reference bind without a
        // copy.
        const std::string& cell = i < row.cells.size() ? row.cells[i] : empty;
        SetValue(p, model, cell, Where(source, refect, row.line, header[i]));
    }
    if (positional == header.size() || columnToProperty[positional] < 0)
        return;
    const auto& p = refect.Property[static_cast<size_t>(columnToProperty[positional])];
    if (!p.isArray || !p.params)
        return;
    // Empty cells at the end of a row are cut off so they add no elements; empty ones between
    // filled cells stay and keep their position.
    size_t count = row.cells.size();
    while (count > 0 && row.cells[count - 1].empty())
        --count;
    std::vector<std::string> cells;
    // When the row ends before this column the loop does not run, and the property gets an empty
    // array.
    for (size_t i = positional; i < count; ++i)
        cells.push_back(Trim(row.cells[i]));
    std::vector<std::any> values;
    values.reserve(cells.size());
    // One place serves all these cells, so messages name the last header column for each of them.
    const Place where = Where(source, refect, row.line, header[positional]);
    for (const auto& cell : cells)
        values.push_back(ConvertElement(p, cell, true, where));
    AssignArray(p, model, std::move(values), cells, where);
}

std::optional<std::string> CsvHelper::ReadText(const std::string& fullName, const std::string& encoding) {
    std::string enc;
    // Letter case, '-' and '_' are ignored, so "UTF-8" and "utf_8" both compare as "utf8".
    for (char c : encoding)
        if (c != '-' && c != '_')
            enc.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // The bytes are returned without decoding, which works for UTF-8 and its subset ASCII. Another
    // encoding throws, while a file that cannot be opened is logged and gives nullopt.
    if (!enc.empty() && enc != "utf8" && enc != "ascii" && enc != "usascii")
        throw std::invalid_argument("unsupported table encoding: " + encoding);
    // Binary mode keeps the line endings as they are in the file; Split handles each kind.
    std::ifstream in(fullName, std::ios::binary);
    if (!in) {
        engine::Log::Error("cannot read table file " + fullName);
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file sets the stream's fail bit here, but str() still returns empty text, so the
    // caller gets an empty string and not nullopt.
    ss << in.rdbuf();
    return ss.str();
}

} // namespace CsvHandle

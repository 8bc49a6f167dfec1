#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/data/Refect.h"

namespace CsvHandle {

// Turns the text of a CSV table into model records. Column names of the header line are matched to the
// properties a model type describes in its static CsvColumns(Columns<T>&); each cell is converted by
// the converter registered for the property's type.
class CsvHelper {
public:
    // One data line of a table: its line number in the text (from 1) and its cells.
    struct Row {
        int line = 0;
        std::vector<std::string> cells;
    };
    struct Sheet {
        std::vector<std::string> header;
        std::vector<Row> rows;
    };

    // Parses the whole text of a table of model type T; note is the comment character. source names
    // the table in diagnostics ("CSV/SoldierModel").
    template <typename T>
    static std::vector<T> ReadContent(const std::string& content, char note, const std::string& source = "") {
        RefectType<T>();
        return Serialize<T>(Split(content, note), source);
    }

    // Reads a file's text (UTF-8 or ASCII) and parses it. A file that cannot be read is logged and gives
    // no rows; an encoding other than those two is refused.
    template <typename T>
    static std::vector<T> ReadFile(const std::string& fullName, const std::string& encoding, char note) {
        auto text = ReadText(fullName, encoding);
        if (!text)
            return {};
        return ReadContent<T>(*text, note, fullName);
    }

    // Builds and caches the property map of a model type ahead of time.
    template <typename T> static void RefectType() {
        if (FindRefect(typeid(T)))
            return;
        Columns<T> columns(TypeRegistry::FullName(typeid(T)));
        T::CsvColumns(columns);
        CacheRefect(typeid(T), columns.Build());
    }
    template <typename... Ts> static void RefectTypes() { (RefectType<Ts>(), ...); }

    // Rows to records for a type whose property map is cached.
    template <typename T>
    static std::vector<T> Serialize(const Sheet& sheet, const std::string& source = "") {
        const Refect* refect = FindRefect(typeid(T));
        if (!refect)
            throw std::runtime_error("反射属性失败,字典中不存在");
        const auto columnToProperty = MapColumns(*refect, sheet.header);
        std::vector<T> result;
        result.reserve(sheet.rows.size());
        for (const auto& row : sheet.rows) {
            T model{};
            Fill(*refect, sheet.header, columnToProperty, &model, row, source);
            result.push_back(std::move(model));
        }
        return result;
    }

    // The line, comment, header and cell rules, without models.
    static Sheet Split(const std::string& content, char note);
    static std::vector<std::string> SplitCells(std::string_view line);

    static char NoteChar();
    // The leading comment lines of the last text read, joined with '\n'.
    static const std::string& LastFileTitleNote();

private:
    static const Refect* FindRefect(std::type_index type);
    static void CacheRefect(std::type_index type, Refect refect);
    static std::vector<int> MapColumns(const Refect& refect, const std::vector<std::string>& header);
    static void Fill(const Refect& refect, const std::vector<std::string>& header,
                     const std::vector<int>& columnToProperty, void* model, const Row& row,
                     const std::string& source);
    static std::optional<std::string> ReadText(const std::string& fullName, const std::string& encoding);
};

} // namespace CsvHandle

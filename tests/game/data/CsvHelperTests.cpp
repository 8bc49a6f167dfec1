/*
 * Feeds small CSV texts to CsvHelper and checks the rows that come back. The path runs from line
 * splitting, comments and header, through cell splitting, to conversion by a registered converter
 * and assignment through the columns a row type declares in CsvColumns. Bad cells do not throw:
 * they are logged with type, text and place, and the value becomes zero, whereas misuse by the
 * program throws. The global registry and the property maps outlive a test, so the tests that
 * depend on their content use types of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/data/CsvHelper.h"
#include "support/LogCapture.h"

using CsvHandle::Columns;
using CsvHandle::CsvHelper;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

enum class Colour : int32_t { Red = 0, Green = 1, DeepBlue = 5 };
constexpr std::array<CsvHandle::EnumEntry, 3> kColours{{{"Red", 0}, {"Green", 1}, {"DeepBlue", 5}}};
// The argument only picks the overload by its type; its value is not used. Living beside Colour,
// the function can be found by argument-dependent lookup from a template in another namespace.
std::span<const CsvHandle::EnumEntry> EnumEntries(Colour) {
    return kColours;
}
std::string_view EnumTypeName(Colour) {
    return "Colour";
}

// A value type no converter knows.
struct Gadget {
    int v = 5;
};

// The initial values are neither zero nor empty: -1, unset and 1 survive when a column is absent
// from the header, whereas an empty cell under a present column gives 0 or an empty string.
struct Row {
    int id = -1;
    std::string name = "unset";
    float speed = 1;
    static void CsvColumns(Columns<Row>& c) {
        c.Column("id", &Row::id);
        c.Column("name", &Row::name);
        c.Column("speed", &Row::speed);
    }
};

struct AllTypes {
    std::string text;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    long double dec = 0;
    char ch = 0;
    uint8_t byte = 0;
    int8_t sbyte = 0;
    bool flag = false;
    Colour colour = Colour::Red;
    std::vector<int> ints;
    std::vector<std::string> texts;
    std::vector<Colour> colours;
    Gadget gadget{9};
    int hidden = 3;
    int workers = 0;

    static void CsvColumns(Columns<AllTypes>& c) {
        c.Column("text", &AllTypes::text);
        c.Column("i32", &AllTypes::i32);
        c.Column("u32", &AllTypes::u32);
        c.Column("i16", &AllTypes::i16);
        c.Column("u16", &AllTypes::u16);
        c.Column("i64", &AllTypes::i64);
        c.Column("u64", &AllTypes::u64);
        c.Column("f", &AllTypes::f);
        c.Column("d", &AllTypes::d);
        c.Column("dec", &AllTypes::dec);
        c.Column("ch", &AllTypes::ch);
        c.Column("byte", &AllTypes::byte);
        c.Column("sbyte", &AllTypes::sbyte);
        c.Column("flag", &AllTypes::flag);
        c.Column("colour", &AllTypes::colour);
        c.Column("ints", &AllTypes::ints);
        c.Column("texts", &AllTypes::texts);
        c.Column("colours", &AllTypes::colours);
        c.Column("gadget", &AllTypes::gadget);
        // The column is declared but not filled from text: a cell of 11 leaves hidden at 3.
        c.Column("hidden", &AllTypes::hidden).NonWriteValue();
        // The given name is an additional one: a header of count or of workers fills this field.
        c.Column("workers", &AllTypes::workers).WriteValue("count");
    }
};

struct Costs {
    int level = 0;
    std::vector<int> cost;
    static void CsvColumns(Columns<Costs>& c) {
        c.Column("level", &Costs::level);
        // Params makes this column take the rest of the row: in 3,10,20 the level is 3 and cost
        // becomes 10 and 20.
        c.Column("cost", &Costs::cost).Params();
    }
};

// Reads one cell of an AllTypes column.
AllTypes ReadCell(const std::string& column, const std::string& cell) {
    // "hidden" is excluded from reading, so it keeps the row from being blank when the cell is empty.
    auto rows = CsvHelper::ReadContent<AllTypes>("hidden," + column + "\n0," + cell + "\n", '#', "fixture");
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value; the next line therefore has to cope with an empty result.
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? AllTypes{} : rows[0];
}

} // namespace

TEST(CsvLines, LineCommentHeaderAndQuotingRules) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::tuple<int, std::string, float>> rows;
    };
    // Some expectations need a second look. In the header with two trailing commas the 7 has no
    // column, so speed keeps its initial 1. A space inside the header makes " name" a different
    // column, so name stays unset. A row holding just 5 still has columns for name and speed, so
    // they become empty and 0. An unclosed quote loses its cell, which leaves speed at 0 while
    // name is 2.
    const std::vector<Case> cases = {
        {"plain LF", "id,name,speed\n1,a,2\n2,b,3\n", {{1, "a", 2}, {2, "b", 3}}},
        {"CRLF reads like LF", "id,name,speed\r\n1,a,2\r\n2,b,3\r\n", {{1, "a", 2}, {2, "b", 3}}},
        {"lone CR separates lines", "id,name,speed\r1,a,2\r2,b,3", {{1, "a", 2}, {2, "b", 3}}},
        {"blank lines vanish", "\n\nid,name,speed\n\n1,a,2\n\r\n\n2,b,3\n\n", {{1, "a", 2}, {2, "b", 3}}},
        {"byte-order mark before the header", "\xEF\xBB\xBFid,name,speed\n1,a,2\n", {{1, "a", 2}}},
        {"leading comments and quoted comments",
         "#title\n\"#quoted title\nid,name,speed\n1,a,2\n",
         {{1, "a", 2}}},
        {"comment rows anywhere in the data",
         "id,name,speed\n1,a,2\n#2,b,3\n\"#3,c,4\n4,d,5\n",
         {{1, "a", 2}, {4, "d", 5}}},
        {"trailing empty header names do not count", "id,name,,\n1,a,7\n", {{1, "a", 1}}},
        {"header trimmed around, names kept as written", "  id, name,speed  \n1,a,2\n", {{1, "unset", 2}}},
        {"quoted cell holding commas", "id,name,speed\n1,\"x, y,z\",2\n", {{1, "x, y,z", 2}}},
        {"doubled quote gives one", "id,name,speed\n1,\"say \"\"hi\"\"\",2\n", {{1, "say \"hi\"", 2}}},
        {"doubled quote in a cell with a comma",
         "id,name,speed\n1,\"a \"\"b\"\", c\",2\n",
         {{1, "a \"b\", c", 2}}},
        {"quoted cell with no comma", "id,name,speed\n1,\"plain\",2\n", {{1, "plain", 2}}},
        {"unclosed quoted cell is dropped", "id,name,speed\n1,2,\"open, never closed\n", {{1, "2", 0}}},
        {"missing cells are empty", "id,name,speed\n5\n", {{5, "", 0}}},
        {"unknown columns are ignored", "id,colour,speed\n1,red,4\n", {{1, "unset", 4}}},
        {"cells are trimmed before conversion", "id,name,speed\n 7 , pad ,2\n", {{7, "pad", 2}}},
        {"no header, no rows", "#only a note\n\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = CsvHelper::ReadContent<Row>(c.text, '#');
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].id, std::get<0>(c.rows[i]));
            EXPECT_EQ(rows[i].name, std::get<1>(c.rows[i]));
            EXPECT_FLOAT_EQ(rows[i].speed, std::get<2>(c.rows[i]));
        }
    }
}

TEST(CsvLines, TitleNoteAndCommentCharacterOfTheLastRead) {
    // The comment character and the title note describe the latest read, so they have to be
    // queried before the next ReadContent. The note keeps its comment marks and joins the leading
    // lines with a newline.
    CsvHelper::ReadContent<Row>("//first\n//second\nid\n1\n", '/');
    EXPECT_EQ(CsvHelper::NoteChar(), '/');
    EXPECT_EQ(CsvHelper::LastFileTitleNote(), "//first\n//second");
    auto rows = CsvHelper::ReadContent<Row>("id\n#1\n2\n", '#');
    EXPECT_EQ(CsvHelper::NoteChar(), '#');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 2);
}

TEST(CsvLines, QuotedCellSplitting) {
    EXPECT_THAT(CsvHelper::SplitCells("a,\"b,c\",d"), ElementsAre("a", "b,c", "d"));
    EXPECT_THAT(CsvHelper::SplitCells("\"\",x"), ElementsAre("", "x"));
    EXPECT_THAT(CsvHelper::SplitCells("\"a,\"\"b\"\",c\",d"), ElementsAre("a,\"b\",c", "d"));
    // Splitting leaves the spaces in place; trimming belongs to the later conversion of a cell.
    EXPECT_THAT(CsvHelper::SplitCells(" a , b "), ElementsAre(" a ", " b "));
    EXPECT_THAT(CsvHelper::SplitCells("x,\"open,rest"), ElementsAre("x"));
}

TEST(CsvConvert, EveryBaseTypeReadsItsNotation) {
    struct Case {
        const char* column;
        const char* cell;
        std::function<bool(const AllTypes&)> ok;
    };
    // Several numbers sit at the edge of their type, so a narrower parse would fail. List cells
    // with more than one element are wrapped in CSV quotes, since a bare comma would end the cell;
    // inside them a backslash keeps a comma in its element, so a\,b,c gives two elements.
    // Enumerations accept a name regardless of case, or the number.
    const std::vector<Case> cases = {
        {"text", "hello world", [](auto& m) { return m.text == "hello world"; }},
        {"i32", "-2147483648", [](auto& m) { return m.i32 == INT32_MIN; }},
        {"i32", "+42", [](auto& m) { return m.i32 == 42; }},
        {"u32", "4294967295", [](auto& m) { return m.u32 == UINT32_MAX; }},
        {"i16", "-32768", [](auto& m) { return m.i16 == INT16_MIN; }},
        {"u16", "65535", [](auto& m) { return m.u16 == UINT16_MAX; }},
        {"i64", "-9223372036854775807", [](auto& m) { return m.i64 == -INT64_MAX; }},
        {"u64", "18446744073709551615", [](auto& m) { return m.u64 == UINT64_MAX; }},
        {"f", "-1.25", [](auto& m) { return m.f == -1.25f; }},
        {"f", "3", [](auto& m) { return m.f == 3.0f; }},
        {"d", "0.1", [](auto& m) { return m.d == 0.1; }},
        {"dec", "12.5", [](auto& m) { return m.dec == 12.5L; }},
        {"ch", "x", [](auto& m) { return m.ch == 'x'; }},
        {"byte", "255", [](auto& m) { return m.byte == 255; }},
        {"sbyte", "-128", [](auto& m) { return m.sbyte == -128; }},
        {"flag", "True", [](auto& m) { return m.flag; }},
        {"flag", "tRuE", [](auto& m) { return m.flag; }},
        {"flag", "FALSE", [](auto& m) { return !m.flag; }},
        {"colour", "deepblue", [](auto& m) { return m.colour == Colour::DeepBlue; }},
        {"colour", "GREEN", [](auto& m) { return m.colour == Colour::Green; }},
        {"colour", "5", [](auto& m) { return m.colour == Colour::DeepBlue; }},
        {"colour", "1", [](auto& m) { return m.colour == Colour::Green; }},
        {"ints", "\"1, 2 ,3\"",
         [](auto& m) {
             return m.ints == std::vector<int>{1, 2, 3};
         }},
        {"ints", "", [](auto& m) { return m.ints.empty(); }},
        {"texts", "\"a\\,b,c\"",
         [](auto& m) {
             return m.texts == std::vector<std::string>{"a,b", "c"};
         }},
        {"texts", "x\\\\y", [](auto& m) { return m.texts == std::vector<std::string>{"x\\y"}; }},
        {"colours", "\"green,deepBlue,0\"",
         [](auto& m) {
             return m.colours == std::vector<Colour>{Colour::Green, Colour::DeepBlue, Colour::Red};
         }},
        {"count", "4", [](auto& m) { return m.workers == 4; }},
        {"workers", "6", [](auto& m) { return m.workers == 6; }},
        {"hidden", "11", [](auto& m) { return m.hidden == 3; }},
        {"gadget", "anything", [](auto& m) { return m.gadget.v == 9; }},
        // A backslash escapes the next character of a single cell; a trailing one is dropped.
        {"text", "C:\\\\dir\\n\\", [](auto& m) { return m.text == "C:\\dirn"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.cell);
        EXPECT_TRUE(c.ok(ReadCell(c.column, c.cell)));
    }
}

TEST(CsvConvert, EmptyCellGivesTheZeroValue) {
    auto rows = CsvHelper::ReadContent<AllTypes>("i32,f,text,flag,colour\n,,,,\n", '#');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].i32, 0);
    EXPECT_EQ(rows[0].f, 0.0f);
    EXPECT_EQ(rows[0].text, "");
    EXPECT_FALSE(rows[0].flag);
    EXPECT_EQ(rows[0].colour, Colour::Red);
}

TEST(CsvConvert, MalformedCellIsLoggedWithWhereAndFallsBackToZero) {
    struct Case {
        const char* column;
        const char* cell;
        const char* typeName;
    };
    // Each cell breaks one rule: trailing letters, one past the int32 maximum, a sign on an
    // unsigned type, one past 255, a second decimal point, a spelled-out nan, an unknown word, two
    // characters for one, a name outside the enumeration and a number too large for its int32
    // base.
    const std::vector<Case> cases = {
        {"i32", "12abc", "int32"},      {"i32", "2147483648", "int32"},
        {"u32", "-1", "uint32"},        {"byte", "256", "byte"},
        {"f", "1.5.5", "float"},        {"f", "nan", "float"},
        {"flag", "yes", "bool"},        {"ch", "ab", "char"},
        {"colour", "purple", "Colour"}, {"colour", "99999999999", "Colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.cell);
        LogCapture log;
        // The id header matches no AllTypes column and is ignored. Line numbers count from 1 and
        // include the comment: the note is 1, the header 2, the bad row 3.
        auto rows = CsvHelper::ReadContent<AllTypes>(
            std::string("#note\nid,") + c.column + "\n1," + c.cell + "\n", '#', "CSV/Fixture");
        ASSERT_EQ(rows.size(), 1u);
        const auto& m = rows[0];
        EXPECT_EQ(m.i32, 0);
        EXPECT_EQ(m.u32, 0u);
        EXPECT_EQ(m.byte, 0);
        EXPECT_EQ(m.f, 0.0f);
        EXPECT_FALSE(m.flag);
        EXPECT_EQ(m.ch, 0);
        EXPECT_EQ(m.colour, Colour::Red);
        auto messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(messages[0], ::testing::StartsWith(std::string(c.typeName) + "\n" + c.cell + "\n"));
        EXPECT_THAT(messages[0],
                    HasSubstr("(table CSV/Fixture, line 3, column " + std::string(c.column) + ")"));
    }
}

TEST(CsvConvert, BadArrayElementIsLoggedAndLeftZero) {
    LogCapture log;
    auto m = ReadCell("ints", "\"1,x,3\"");
    // A bad element keeps its place as 0, so the 3 stays at index 2; the message quotes the
    // element x and not the whole cell.
    EXPECT_EQ(m.ints, (std::vector<int>{1, 0, 3}));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_THAT(log.Messages()[0], ::testing::StartsWith("int32\nx\n"));
}

TEST(CsvParams, TakesEveryCellToTheLastNonEmptyOne) {
    struct Case {
        std::string row;
        int level;
        std::vector<int> cost;
    };
    // The list ends at the last cell that holds something, so 10,20,30 followed by two empty cells
    // gives three values. An empty cell before that end counts as 0, so 7, empty, 9 gives three
    // values as well.
    const std::vector<Case> cases = {
        {"3,10,20,30,,", 3, {10, 20, 30}},
        {"4, 7 ,,9", 4, {7, 0, 9}},
        {"5", 5, {}},
        {"6,,,", 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto rows = CsvHelper::ReadContent<Costs>("level,cost\n" + c.row + "\n", '#');
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].level, c.level);
        EXPECT_EQ(rows[0].cost, c.cost);
    }
}

TEST(CsvParams, BadElementIsLoggedAndLeftZero) {
    LogCapture log;
    auto rows = CsvHelper::ReadContent<Costs>("level,cost\n1,5,oops,6\n", '#', "CSV/Costs");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cost, (std::vector<int>{5, 0, 6}));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_THAT(log.Messages()[0], HasSubstr("int32\noops\n"));
    EXPECT_THAT(log.Messages()[0], HasSubstr("(table CSV/Costs, line 2, column cost)"));
}

namespace {
struct Gizmo {
    int v = 5;
};
// Starts at 9 while a new Gizmo holds 5, so the test can see that a failed cast overwrites the
// field.
struct WithGizmo {
    Gizmo gizmo{9};
    static void CsvColumns(Columns<WithGizmo>& c) { c.Column("gizmo", &WithGizmo::gizmo); }
};
struct GizmoConvertGivingInt : CsvHandle::ICustomConvert {
    std::any Parse(std::type_index, const std::string&) override { return 1; }
};
// Keep this type out of ordinary reads, since SerializeNeedsACachedPropertyMap relies on there
// being no cached property map for it.
struct NeverCached {
    int id = 0;
    static void CsvColumns(Columns<NeverCached>& c) { c.Column("id", &NeverCached::id); }
};
} // namespace

TEST(CsvConvert, ConverterGivingAnotherTypeIsATypeCastError) {
    // Goes into the global registry, which outlives this test. Gizmo is therefore separate from
    // Gadget, whose case needs a type without a converter.
    CsvHandle::ConvertRegistry::Global().Register(std::make_shared<GizmoConvertGivingInt>(),
                                                  {{typeid(Gizmo)}, false});
    LogCapture log;
    auto rows = CsvHelper::ReadContent<WithGizmo>("gizmo\ng\n", '#');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gizmo.v, 5) << "a failed cast sets the zero value, not the constructed one";
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_THAT(log.Messages()[0], HasSubstr("type-cast"));
}

TEST(CsvConvert, SerializeNeedsACachedPropertyMap) {
    try {
        CsvHelper::Serialize<NeverCached>(CsvHelper::Split("id\n1\n", '#'));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "反射属性失败,字典中不存在");
    }
}

TEST(CsvConvert, ParamsOnANonArrayIsRefused) {
    struct Bad {
        int a = 0;
        static void CsvColumns(Columns<Bad>& c) { c.Column("a", &Bad::a).Params(); }
    };
    // The refusal comes while the columns are being collected, before there is a text to read.
    EXPECT_THROW(CsvHelper::RefectType<Bad>(), std::logic_error);
}

namespace {
// Returns its own tag whatever type and text it is asked for, so the registry's choice can be read
// from the result of Parse.
struct Tagged : CsvHandle::ICustomConvert {
    explicit Tagged(std::string t) : tag(std::move(t)) {}
    std::any Parse(std::type_index, const std::string&) override { return tag; }
    std::string tag;
};
struct TypeA {};
struct TypeB {};
} // namespace

TEST(ConvertRegistry, CanReplaceDecidesWhoKeepsAType) {
    struct Step {
        const char* tag;
        bool canReplace;
    };
    struct Case {
        std::vector<Step> steps;
        const char* winner;
    };
    // The cases add up to this rule: a registration with canReplace false takes the type whoever
    // holds it, and one with true takes it only while it is free. So base then custom and custom
    // then base both end with custom, two replaceable ones leave the first, and two others leave
    // the second.
    const std::vector<Case> cases = {
        {{{"base", true}}, "base"},
        {{{"base", true}, {"custom", false}}, "custom"},
        {{{"custom", false}, {"base", true}}, "custom"},
        {{{"first", true}, {"second", true}}, "first"},
        {{{"first", false}, {"second", false}}, "second"},
    };
    for (const auto& c : cases) {
        CsvHandle::ConvertRegistry registry;
        for (const auto& s : c.steps)
            registry.Register(std::make_shared<Tagged>(s.tag), {{typeid(TypeA)}, s.canReplace});
        auto* conv = registry.Find(typeid(TypeA));
        ASSERT_NE(conv, nullptr);
        EXPECT_EQ(std::any_cast<std::string>(conv->Parse(typeid(TypeA), "")), c.winner);
        EXPECT_EQ(registry.Find(typeid(TypeB)), nullptr);
    }
}

TEST(ConvertRegistry, EnumerationsWithoutTheirOwnConverterUseTheGeneralOne) {
    CsvHandle::ConvertRegistry registry;
    registry.Register(std::make_shared<Tagged>("enums"), {{typeid(CsvHandle::AnyEnum)}, true});
    // Colour has no converter of its own here, so the true flag, which marks an enumeration, leads
    // to the one stored under AnyEnum; Gadget with false gets nothing although that converter
    // exists.
    EXPECT_NE(registry.FindFor(typeid(Colour), true), nullptr);
    EXPECT_EQ(registry.FindFor(typeid(Gadget), false), nullptr);
}

TEST(CsvFile, ReadFileReadsUtf8AndRefusesOtherEncodings) {
    const std::string path = ::testing::TempDir() + "/csv_read_file.csv";
    {
        // Binary mode keeps the \r\n as written on each platform, and the inner block closes the
        // stream so that its buffer is written out before the read.
        std::ofstream out(path, std::ios::binary);
        out << "id,name\r\n3,ok\r\n";
    }
    auto rows = CsvHelper::ReadFile<Row>(path, "UTF-8", '#');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "ok");
    // An unsupported encoding is an error of the caller and throws, while a missing file just
    // gives no rows.
    EXPECT_THROW(CsvHelper::ReadFile<Row>(path, "shift-jis", '#'), std::invalid_argument);
    EXPECT_TRUE(CsvHelper::ReadFile<Row>(path + ".missing", "utf-8", '#').empty());
}

/*
 * Checks JSON settings that load from a file in the data directory, fall back to defaults, and are
 * written only by Save. The tests put a file in place first and then call a getter, since the
 * first read decides what becomes of the file. Content that does not parse is moved aside, while a
 * path that cannot be read is left alone. Reload drops the state in memory, which shows what
 * really reached the file.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/TempDataDir.h"
#include "engine/prefs/Settings.h"

using engine::Settings;

namespace {

class SettingsTest : public testutil::TempDataDir {};

TEST_F(SettingsTest, DefaultsWithoutAFileAndReadingWritesNothing) {
    EXPECT_EQ(Settings::apiBaseUrl(), Settings::DefaultApiBaseUrl);
    EXPECT_TRUE(Settings::testDevices().empty());
    EXPECT_FALSE(Settings::testMode());
    EXPECT_FALSE(std::filesystem::exists(Settings::FilePath()));
}

TEST_F(SettingsTest, ReadsTheFileAndKeepsUnknownMembersOnSave) {
    WriteFile(Settings::FilePath(), R"({"apiBaseUrl":"https://api.example.test","testDevices":["A-1","B-2"],
                                        "testMode":true,"futureOption":{"x":1}})");
    EXPECT_EQ(Settings::apiBaseUrl(), "https://api.example.test");
    EXPECT_EQ(Settings::testDevices(), (std::vector<std::string>{"A-1", "B-2"}));
    EXPECT_TRUE(Settings::testMode());

    Settings::SetTestMode(false);
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(Mode(Settings::FilePath()), 0600u);
    auto saved = nlohmann::json::parse(ReadFile(Settings::FilePath()));
    // Save has to carry over members it does not know; writing only the known ones would drop
    // futureOption.
    EXPECT_EQ(saved.at("futureOption").at("x"), 1);
    EXPECT_EQ(saved.at("testMode"), false);
    Settings::Reload();
    EXPECT_FALSE(Settings::testMode());
}

TEST_F(SettingsTest, MembersOfTheWrongKindKeepTheirDefaults) {
    WriteFile(Settings::FilePath(), R"({"apiBaseUrl":5,"testDevices":"A-1","testMode":"yes"})");
    EXPECT_EQ(Settings::apiBaseUrl(), Settings::DefaultApiBaseUrl);
    EXPECT_TRUE(Settings::testDevices().empty());
    EXPECT_FALSE(Settings::testMode());
    // The text is valid JSON, so wrong kinds cost only the members concerned and the file stays in
    // place.
    EXPECT_TRUE(FilesWith(".corrupt").empty());
}

TEST_F(SettingsTest, UnparsableFileIsMovedAside) {
    WriteFile(Settings::FilePath(), "{\"apiBaseUrl\": ");
    EXPECT_EQ(Settings::apiBaseUrl(), Settings::DefaultApiBaseUrl);
    auto aside = FilesWith(".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), "{\"apiBaseUrl\": ");
}

TEST_F(SettingsTest, OverridesWinButAreNeverSaved) {
    Settings::SetApiBaseUrl("https://saved.test");
    Settings::OverrideApiBaseUrl("https://flag.test");
    Settings::OverrideTestMode(true);
    EXPECT_EQ(Settings::apiBaseUrl(), "https://flag.test");
    EXPECT_TRUE(Settings::testMode());
    ASSERT_TRUE(Settings::Save());
    // Reload drops the overrides too, so the values below come from the file: the saved address,
    // and test mode still off.
    Settings::Reload();
    EXPECT_EQ(Settings::apiBaseUrl(), "https://saved.test");
    EXPECT_FALSE(Settings::testMode());
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeitherMovedNorWrittenOver) {
    // A directory at the file's path makes reading fail without any damaged content, which must
    // not be handled like a file that fails to parse.
    std::filesystem::create_directory(Settings::FilePath());
    EXPECT_EQ(Settings::apiBaseUrl(), Settings::DefaultApiBaseUrl);
    Settings::SetTestMode(true);
    EXPECT_FALSE(Settings::Save());
    EXPECT_TRUE(std::filesystem::is_directory(Settings::FilePath()));
    EXPECT_TRUE(FilesWith(".corrupt").empty());
}

} // namespace

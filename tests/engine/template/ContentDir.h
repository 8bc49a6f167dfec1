/*
 * Gives a test its own content folder: it points the engine's global content path at a fresh
 * temporary directory, and on destruction puts the old path back and deletes the directory.
 * Because that path is global, two live instances must be destroyed in reverse order.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/template/Template.h"
#include "tests/support/UniqueTempDir.h"

namespace testing_content {

// A throw-away content folder: files written into it are found by resource path while it lives.
class ContentDir {
public:
    ContentDir() : previous_(engine::Application::contentPath()) {
        dir_ = testsupport::MakeUniqueTempDir("cd-content-");
        engine::Application::SetContentPath(dir_.string());
        // Templates cached from another folder could otherwise answer for the same resource path.
        engine::Template::ClearCache();
    }
    ~ContentDir() {
        engine::Template::ClearCache();
        engine::Application::SetContentPath(previous_);
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    // Writes content/<resourcePath>.json.
    void Write(const std::string& resourcePath, const std::string& text) const {
        auto file = dir_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void Remove(const std::string& resourcePath) const {
        std::filesystem::remove(dir_ / (resourcePath + ".json"));
    }

private:
    std::string previous_;
    std::filesystem::path dir_;
};

} // namespace testing_content

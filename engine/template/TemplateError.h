#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A template or data asset that cannot be used: which resource, which field, and what is wrong with it.
class TemplateError : public std::runtime_error {
public:
    TemplateError(std::string path, std::string field, std::string problem)
        : std::runtime_error(Format(path, field, problem)), path_(std::move(path)), field_(std::move(field)),
          problem_(std::move(problem)) {}

    const std::string& path() const { return path_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

    static std::string Format(const std::string& path, const std::string& field, const std::string& problem) {
        return field.empty() ? path + ": " + problem : path + ": field \"" + field + "\": " + problem;
    }

private:
    std::string path_;
    std::string field_;
    std::string problem_;
};

} // namespace engine

#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// JSON text of structured preference values (talent and gear lists). Only the few files that store such
// values include this header: it brings in the JSON library. A type T is written by a to_json(json, T) and
// read by a from_json(json, T) found next to it, writing its public fields by name in declaration order.
class FileUtils {
public:
    // Thrown when a text is not valid JSON or does not hold a T (a member missing or of the wrong kind).
    class ParseError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The value as compact JSON text, without white space; a list is an array.
    template <typename T> static std::string ParseToJson(const T& data) {
        nlohmann::ordered_json j = data;
        return j.dump();
    }

    template <typename T> static T ParseToObject(const std::string& text) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
        if (j.is_discarded())
            throw ParseError("not JSON: " + text.substr(0, 80));
        try {
            return j.template get<T>();
        } catch (const ParseError&) {
            throw;
        } catch (const std::exception& e) {
            // The library's own errors and those of a type's from_json alike.
            throw ParseError(std::string("JSON does not hold the expected value: ") + e.what());
        }
    }
};

/*
 * Turns a policy text into the spending rules of one simulated player. Load reads the file and
 * names the policy after it, then hands the text to Parse, which starts from Reference and
 * overwrites what the lines set. Parse works on a local copy and assigns it at the end, so the
 * caller's policy stays as it was when a line is refused. The small helpers at the top convert one
 * value apiece and report failure by their result, which Parse turns into a message with the line
 * number.
 */
#include "desktop/SimPolicy.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace desktop {

namespace {

// Carriage returns count as blanks, so a file with Windows line ends reads the same. A text of
// blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The end pointer must reach the end of the text, so "4h" is refused rather than read as 4. errno
// is cleared first because strtod sets it on a range error but does not reset it; isfinite turns
// away "inf" and "nan".
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

// Goes through Number, so "1e3" is accepted as 1000 while "2.5" is refused. The limit of 1e9 keeps
// the cast within a 32-bit int.
bool WholeNumber(const std::string& text, int& out) {
    double v = 0;
    if (!Number(text, v) || v != std::floor(v) || std::fabs(v) > 1e9)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Case matters: "Yes" is refused. On failure out keeps its value.
bool YesNo(const std::string& text, bool& out) {
    if (text == "yes" || text == "true" || text == "on") {
        out = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

} // namespace

const std::vector<std::string>& SimPolicy::Kinds() {
    static const std::vector<std::string> kinds{"wall", "archer", "hero", "tower", "soldier", "town", "gear"};
    return kinds;
}

SimPolicy SimPolicy::Reference() {
    SimPolicy p;
    p.name = "reference";
    p.offlineHours = 4;
    p.keepCoins = 0;
    // A price is divided by its weight, so a higher weight makes a kind look cheaper: a hero step
    // of 120 coins scores 120 / 1.2 = 100, a gear step of 90 scores 90 / 0.6 = 150, and the hero
    // is bought first.
    p.weights = {{"wall", 1.0},    {"archer", 1.0}, {"hero", 1.2}, {"tower", 1.0},
                 {"soldier", 0.8}, {"town", 0.8},   {"gear", 0.6}};
    p.talents = {1, 2, 3, 4, 5, 6, 7, 8};
    p.goldMine = true;
    p.buyAutoBattle = true;
    p.maxAttempts = 10;
    return p;
}

// A kind the policy does not name weighs 0, which the camp visit takes as "do not buy".
double SimPolicy::Weight(const std::string& kind) const {
    auto it = weights.find(kind);
    return it == weights.end() ? 0.0 : it->second;
}

bool SimPolicy::Parse(const std::string& text, SimPolicy& out, std::string& error) {
    SimPolicy p = Reference();
    // The name does not come from the text: the caller sets it in out beforehand, as Load does,
    // and it is carried over here.
    p.name = out.name;
    std::istringstream in(text);
    std::string raw;
    std::set<std::string> seen;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        // The first '=' splits the line; a later one becomes part of the value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return fail("expected \"name = value\", got \"" + line + "\"");
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // The key is recorded before it is recognised, so a repeated setting is refused whatever
        // its values are.
        if (!seen.insert(key).second)
            return fail("\"" + key + "\" is set twice");
        if (value.empty())
            return fail("\"" + key + "\" has no value");
        if (key == "offline_hours") {
            if (!Number(value, p.offlineHours) || p.offlineHours < 0 || p.offlineHours > 24 * 365)
                return fail("offline_hours expects hours from 0 to 8760, got \"" + value + "\"");
        } else if (key == "keep_coins") {
            if (!WholeNumber(value, p.keepCoins) || p.keepCoins < 0)
                return fail("keep_coins expects a whole number of 0 or more, got \"" + value + "\"");
        } else if (key == "max_attempts") {
            if (!WholeNumber(value, p.maxAttempts) || p.maxAttempts < 1 || p.maxAttempts > 100)
                return fail("max_attempts expects a whole number from 1 to 100, got \"" + value + "\"");
        } else if (key == "gold_mine") {
            if (!YesNo(value, p.goldMine))
                return fail("gold_mine expects yes or no, got \"" + value + "\"");
        } else if (key == "buy_auto_battle") {
            if (!YesNo(value, p.buyAutoBattle))
                return fail("buy_auto_battle expects yes or no, got \"" + value + "\"");
        } else if (key == "weights") {
            // A weights line replaces the reference weights as a whole. After "weights = wall 1,
            // hero 2" the other kinds weigh 0 and are not bought.
            p.weights.clear();
            std::istringstream items(value);
            std::string item;
            while (std::getline(items, item, ',')) {
                std::istringstream words(Trim(item));
                std::string kind, weightText, extra;
                // The third word is read to catch a missing comma: "wall 1 hero 2" leaves "hero"
                // in extra and is refused.
                words >> kind >> weightText >> extra;
                double w = 0;
                if (kind.empty() || weightText.empty() || !extra.empty())
                    return fail("weights expects \"kind weight\" pairs separated by commas, got \"" +
                                Trim(item) + "\"");
                bool known = false;
                for (const std::string& k : Kinds())
                    known = known || k == kind;
                if (!known) {
                    std::string list;
                    for (const std::string& k : Kinds())
                        list += (list.empty() ? "" : ", ") + k;
                    return fail("unknown spending kind \"" + kind + "\" (known: " + list + ")");
                }
                if (!Number(weightText, w) || w <= 0)
                    return fail("the weight of " + kind + " must be a number above 0, got \"" + weightText +
                                "\"");
                if (!p.weights.emplace(kind, w).second)
                    return fail("weights names " + kind + " twice");
            }
        } else if (key == "talents") {
            // Like the weights, the listed ids replace the reference list. Their order matters,
            // since it settles which of two equally low talents is raised first.
            p.talents.clear();
            std::istringstream ids(value);
            std::string id;
            while (ids >> id) {
                int v = 0;
                if (!WholeNumber(id, v) || v < 1 || v > 8)
                    return fail("talents expects talent ids from 1 to 8, got \"" + id + "\"");
                p.talents.push_back(v);
            }
        } else {
            return fail("unknown setting \"" + key +
                        "\" (known: offline_hours, keep_coins, weights, talents, gold_mine, buy_auto_battle, "
                        "max_attempts)");
        }
    }
    out = p;
    return true;
}

bool SimPolicy::Load(const std::string& path, SimPolicy& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the policy " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SimPolicy p;
    p.name = std::filesystem::path(path).stem().string();
    if (p.name.empty())
        p.name = "policy";
    if (!Parse(text.str(), p, error)) {
        error = path + ", " + error;
        return false;
    }
    out = p;
    return true;
}

} // namespace desktop

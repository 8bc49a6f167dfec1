#pragma once
#include <map>
#include <string>
#include <vector>

namespace desktop {

// How the simulator's player spends between battles, read from a policy file (policies/reference.policy is
// the reference player; docs/simulator.md explains every setting).
struct SimPolicy {
    // The file's name without folder and extension ("reference" for the built-in one).
    std::string name = "reference";
    double offlineHours = 4;
    int keepCoins = 0;
    // Spending kind -> weight: the next step bought is the one with the lowest price / weight.
    std::map<std::string, double> weights;
    // Talent ids, raised one point each in turn.
    std::vector<int> talents;
    bool goldMine = true;
    bool buyAutoBattle = true;
    int maxAttempts = 10;

    // The spending kinds a policy may weigh.
    static const std::vector<std::string>& Kinds();
    // The reference player, the same as policies/reference.policy.
    static SimPolicy Reference();
    // Reads a policy text; false with "line N: what is wrong" in error. Settings left out keep the
    // reference player's values.
    static bool Parse(const std::string& text, SimPolicy& out, std::string& error);
    // Reads a policy file (its name becomes the policy's name); false with the file and line in error.
    static bool Load(const std::string& path, SimPolicy& out, std::string& error);

    double Weight(const std::string& kind) const;
};

} // namespace desktop

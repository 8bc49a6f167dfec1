#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

// List and dictionary helpers. Random picks take an optional seed: with one the generator starts from it,
// so the same seed gives the same result; without one the seed is drawn from the engine's one generator,
// so a seeded run of the game stays reproducible.
class CollectionHelper {
public:
    using Seed = std::optional<uint32_t>;

    template <typename C> static bool IsNullOrEmpty(C* collection) {
        return collection == nullptr || std::empty(*collection);
    }
    template <typename C> static bool IsNullOrEmpty(const C& collection) { return std::empty(collection); }

    // Shuffles the items from `start` on; the ones before it stay where they are. The seed has no default
    // here, so a two-argument call always means a seed and can never be taken for a start.
    template <typename T> static void Shuffle(std::vector<T>& list, int start, Seed seed) {
        if (start < 0)
            throw std::out_of_range("Shuffle start must not be negative");
        std::mt19937 random = MakeRandom(seed);
        size_t first = static_cast<size_t>(start);
        size_t n = list.size();
        while (n > first) {
            size_t r = NextIndex(random, n - first);
            --n;
            std::swap(list[first + r], list[n]);
        }
    }
    template <typename T> static void Shuffle(std::vector<T>& list, Seed seed = std::nullopt) {
        Shuffle(list, 0, seed);
    }

    template <typename T> static std::vector<T> Clone(const std::vector<T>& list) { return list; }

    // Appends newList to list, making the list first if there is none; returns it.
    template <typename T>
    static std::vector<T>& Add(std::optional<std::vector<T>>& list, const std::vector<T>& newList) {
        if (!list)
            list.emplace();
        return Add(*list, newList);
    }
    template <typename T> static std::vector<T>& Add(std::vector<T>& list, const std::vector<T>& newList) {
        list.insert(list.end(), newList.begin(), newList.end());
        return list;
    }

    // A uniformly chosen item; an empty list throws std::out_of_range.
    template <typename T>
    static const T& GetRandomItem(const std::vector<T>& list, Seed seed = std::nullopt) {
        if (list.empty())
            throw std::out_of_range("GetRandomItem needs at least one item");
        std::mt19937 random = MakeRandom(seed);
        return list[NextIndex(random, list.size())];
    }

    // A uniformly chosen value of the dictionary (not a key, whatever the name says).
    template <typename Map>
    static const typename Map::mapped_type& GetRandomKey(const Map& dict, Seed seed = std::nullopt) {
        if (dict.empty())
            throw std::out_of_range("GetRandomKey needs at least one entry");
        std::mt19937 random = MakeRandom(seed);
        auto it = dict.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(NextIndex(random, dict.size())));
        return it->second;
    }

    // `count` distinct items (by equality), each found by picking uniform random items until a new one
    // comes up. Asking for more than the list holds gives every distinct item, in random order.
    template <typename T>
    static std::vector<T> GetRandomItems(const std::vector<T>& list, int count, Seed seed = std::nullopt) {
        std::vector<T> distinct;
        for (const T& item : list)
            if (std::find(distinct.begin(), distinct.end(), item) == distinct.end())
                distinct.push_back(item);
        size_t wanted = count > 0 ? std::min(static_cast<size_t>(count), distinct.size()) : 0;
        std::vector<T> taken;
        taken.reserve(wanted);
        std::mt19937 random = MakeRandom(seed);
        while (taken.size() < wanted) {
            const T& item = list[NextIndex(random, list.size())];
            if (std::find(taken.begin(), taken.end(), item) == taken.end())
                taken.push_back(item);
        }
        return taken;
    }

    template <typename T> using Match = std::function<bool(const T&)>;
    // The predicate parameter type, kept out of deduction so lambdas can be passed.
    template <typename T> using Pred = std::type_identity_t<Match<T>>;

    template <typename T> static bool Exists(const std::vector<T>& array, const Pred<T>& match) {
        return FindIndex(array, match) >= 0;
    }
    // The first matching item; none when nothing matches.
    template <typename T> static std::optional<T> Find(const std::vector<T>& array, const Pred<T>& match) {
        int index = FindIndex(array, match);
        if (index < 0)
            return std::nullopt;
        return array[static_cast<size_t>(index)];
    }
    template <typename T> static std::vector<T> FindAll(const std::vector<T>& array, const Pred<T>& match) {
        RequireMatch(match);
        std::vector<T> found;
        for (const T& item : array)
            if (match(item))
                found.push_back(item);
        return found;
    }
    // Index of the first match, or -1.
    template <typename T> static int FindIndex(const std::vector<T>& array, const Pred<T>& match) {
        return FindIndex(array, 0, static_cast<int>(array.size()), match);
    }
    // Searches `count` items from `startIndex`; a range outside the array throws std::out_of_range.
    template <typename T>
    static int FindIndex(const std::vector<T>& array, int startIndex, int count, const Pred<T>& match) {
        RequireMatch(match);
        if (startIndex < 0 || count < 0 || static_cast<size_t>(startIndex) > array.size() ||
            static_cast<size_t>(count) > array.size() - static_cast<size_t>(startIndex))
            throw std::out_of_range("FindIndex range lies outside the array");
        for (int i = startIndex; i < startIndex + count; ++i)
            if (match(array[static_cast<size_t>(i)]))
                return i;
        return -1;
    }

    // Dictionaries, by a predicate on the value: the first matching value, and every matching value.
    template <typename Map>
    static std::optional<typename Map::mapped_type> Find(const Map& dict,
                                                         const Match<typename Map::mapped_type>& match) {
        RequireMatch(match);
        for (const auto& entry : dict)
            if (match(entry.second))
                return entry.second;
        return std::nullopt;
    }
    template <typename Map>
    static std::vector<typename Map::mapped_type> FindAll(const Map& dict,
                                                          const Match<typename Map::mapped_type>& match) {
        RequireMatch(match);
        std::vector<typename Map::mapped_type> found;
        for (const auto& entry : dict)
            if (match(entry.second))
                found.push_back(entry.second);
        return found;
    }

    // In-place sort by a key: every later item whose key is smaller (descending: larger) is swapped in.
    // Not stable; kept exactly so, because orders the game shows depend on how ties fall.
    template <typename T, typename KeyOf> static void mOrderBy(std::vector<T>& list, KeyOf handler) {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (handler(list[j]) < handler(list[i]))
                    std::swap(list[i], list[j]);
    }
    template <typename T, typename KeyOf>
    static void mOrderByDescending(std::vector<T>& array, KeyOf handler) {
        for (size_t i = 0; i < array.size(); ++i)
            for (size_t j = i + 1; j < array.size(); ++j)
                if (handler(array[i]) < handler(array[j]))
                    std::swap(array[i], array[j]);
    }

private:
    template <typename T> static void RequireMatch(const Match<T>& match) {
        if (!match)
            throw std::invalid_argument("Value cannot be null: match");
    }

    static std::mt19937 MakeRandom(Seed seed) {
        return std::mt19937(seed ? *seed : engine::Random::NextUInt());
    }

    // Uniform in 0..n-1 by rejection, so a seed gives the same picks with any standard library.
    static size_t NextIndex(std::mt19937& random, size_t n) {
        uint32_t bound = static_cast<uint32_t>(n);
        uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
        uint32_t x;
        do
            x = static_cast<uint32_t>(random());
        while (x >= limit);
        return x % bound;
    }
};

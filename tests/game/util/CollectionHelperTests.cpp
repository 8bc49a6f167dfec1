/*
 * Runs the collection helpers on small literal lists and maps. Random orders and picks come from
 * fixed seeds and are checked for membership, permutation or repeatability, so the tests do not
 * depend on which order the generator gives. A search without a match yields -1 or an empty
 * optional, while bad ranges and empty predicates end in exceptions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/util/CollectionHelper.h"

using CH = CollectionHelper;

TEST(CollectionHelper, ShuffleFromStartLeavesTheHeadAlone) {
    std::vector<int> original{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        auto list = original;
        CH::Shuffle(list, 3, seed);
        EXPECT_TRUE(std::equal(list.begin(), list.begin() + 3, original.begin())) << "seed " << seed;
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
    }
}

TEST(CollectionHelper, ShuffleReachesEveryOrderAndRepeatsWithTheSameSeed) {
    std::set<std::vector<int>> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        std::vector<int> list{1, 2, 3};
        CH::Shuffle(list, seed);
        seen.insert(list);
    }
    // Three items have 3! = 6 orders; over 200 fixed seeds a fair shuffle meets them all.
    EXPECT_EQ(seen.size(), 6u); // a swap walk that skipped a position would miss some orders

    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    CH::Shuffle(a, 1, 1234u);
    CH::Shuffle(b, 1, 1234u);
    EXPECT_EQ(a, b);

    // A lone number after the list is the seed, not a start.
    std::vector<int> whole{1, 2, 3, 4, 5, 6, 7, 8}, fromStart = whole;
    // The unsigned 5u is taken as the seed; read as a start it would leave 1 to 5 in place.
    CH::Shuffle(whole, 5u);
    CH::Shuffle(fromStart, 0, 5u);
    EXPECT_EQ(whole, fromStart);
}

TEST(CollectionHelper, ShuffleEdgeStarts) {
    std::vector<int> list{1, 2, 3};
    // A start at or past the end is no error; a negative start is.
    CH::Shuffle(list, 3, 5u); // nothing left to shuffle
    CH::Shuffle(list, 10, 5u);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    std::vector<int> empty;
    CH::Shuffle(empty, 5u);
    CH::Shuffle(empty, 0, std::nullopt);
    EXPECT_THROW(CH::Shuffle(list, -1, 5u), std::out_of_range);
}

TEST(CollectionHelper, MOrderByFollowsItsSwapWalk) {
    // Keys 2,1,2,1: the swap walk is ascending but moves ties; a stable sort would give b d a c.
    std::vector<std::pair<int, char>> list{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
    CH::mOrderBy(list, [](const auto& p) { return p.first; });
    std::string order;
    for (const auto& p : list)
        order += p.second;
    // Swapping a with b gives b a c d, then swapping a with d gives b d c a, which leaves c ahead
    // of a although their keys are equal.
    EXPECT_EQ(order, "bdca");

    std::vector<int> numbers{3, 1, 4, 1, 5, 9, 2, 6};
    CH::mOrderByDescending(numbers, [](int n) { return n; });
    EXPECT_EQ(numbers, (std::vector<int>{9, 6, 5, 4, 3, 2, 1, 1}));
}

TEST(CollectionHelper, RandomPicksComeFromTheCollection) {
    std::vector<std::string> list{"a", "b", "c"};
    const std::string& item = CH::GetRandomItem(list, 7u);
    EXPECT_NE(std::find(list.begin(), list.end(), item), list.end());
    EXPECT_EQ(CH::GetRandomItem(list, 7u), item); // same seed, same pick

    std::map<int, std::string> dict{{1, "one"}, {2, "two"}};
    std::string value = CH::GetRandomKey(dict, 3u);
    EXPECT_TRUE(value == "one" || value == "two"); // a value, whatever the name says

    EXPECT_THROW(CH::GetRandomItem(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(CH::GetRandomKey(std::map<int, int>{}), std::out_of_range);
}

TEST(CollectionHelper, GetRandomItemsTakesDistinctItems) {
    // Distinct goes by value: the three 5s count once, so this list offers four items.
    std::vector<int> list{5, 5, 5, 6, 7, 8};
    auto three = CH::GetRandomItems(list, 3, 11u);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);

    // More than the distinct items: all of them, instead of searching for ever.
    auto all = CH::GetRandomItems(list, 10, 11u);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{5, 6, 7, 8}));
    EXPECT_EQ(all.size(), 4u);
    EXPECT_TRUE(CH::GetRandomItems(std::vector<int>{}, 2).empty());
    EXPECT_TRUE(CH::GetRandomItems(list, 0).empty());
}

TEST(CollectionHelper, FindFamilyOverArraysAndDictionaries) {
    std::vector<int> array{4, 7, 10, 7};
    auto isSeven = [](const int& n) { return n == 7; };
    EXPECT_TRUE(CH::Exists(array, isSeven));
    EXPECT_EQ(CH::FindIndex(array, isSeven), 1);
    // The numbers are start and count: 2, 2 looks at indices 2 and 3, and the answer is an index
    // into the whole array. With a count of 1 the search ends before the second 7.
    EXPECT_EQ(CH::FindIndex(array, 2, 2, isSeven), 3);
    EXPECT_EQ(CH::FindIndex(array, 2, 1, isSeven), -1);
    EXPECT_EQ(CH::FindIndex(array, 4, 0, isSeven), -1); // an empty range at the end is allowed
    EXPECT_EQ(CH::Find(array, [](const int& n) { return n > 8; }), 10);
    EXPECT_FALSE(CH::Find(array, [](const int& n) { return n > 80; }).has_value());
    EXPECT_EQ(CH::FindAll(array, isSeven), (std::vector<int>{7, 7}));

    std::map<std::string, int> dict{{"a", 1}, {"b", 20}, {"c", 30}};
    // A map is searched in key order, so b's 20 is found before c's 30.
    EXPECT_EQ(CH::Find(dict, [](const int& v) { return v > 10; }), 20);
    EXPECT_EQ(CH::FindAll(dict, [](const int& v) { return v > 10; }), (std::vector<int>{20, 30}));
}

TEST(CollectionHelper, FindFamilyRejectsBadArguments) {
    std::vector<int> array{1, 2, 3};
    auto any = [](const int&) { return true; };
    EXPECT_THROW(CH::FindIndex(array, -1, 1, any), std::out_of_range);
    // Start 2 with count 2 would reach past index 2, the last one. Start 4 is beyond the size of
    // 3, so even an empty range is refused.
    EXPECT_THROW(CH::FindIndex(array, 2, 2, any), std::out_of_range);
    EXPECT_THROW(CH::FindIndex(array, 4, 0, any), std::out_of_range);
    CH::Match<int> none;
    EXPECT_THROW(CH::Find(array, none), std::invalid_argument);
    EXPECT_THROW(CH::FindAll(array, none), std::invalid_argument);
    EXPECT_THROW(CH::Exists(array, none), std::invalid_argument);
    // The predicate is checked before the walk: with an empty map it would never be called, yet
    // this throws.
    EXPECT_THROW(CH::Find(std::map<int, int>{}, CH::Match<int>{}), std::invalid_argument);
}

TEST(CollectionHelper, AddMakesTheListWhenThereIsNone) {
    std::optional<std::vector<int>> none;
    auto& made = CH::Add(none, {1, 2});
    ASSERT_TRUE(none.has_value());
    // The returned reference is the list now held by the optional, not a copy.
    EXPECT_EQ(&made, &*none);
    CH::Add(*none, {3});
    EXPECT_EQ(*none, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(CH::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(CH::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_FALSE(CH::IsNullOrEmpty(&*none));
}

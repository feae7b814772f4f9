#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/physics/PairTable.h"

namespace {

// Everything the table holds, visited once each.
std::map<PairKey, int> PairTableContents(PairTable<int>& table) {
    std::map<PairKey, int> out;
    table.ForEach([&](const PairKey& key, int& value) {
        EXPECT_TRUE(out.emplace(key, value).second) << "visited twice: " << key.lo << "," << key.hi;
    });
    return out;
}

TEST(PairTableTest, AgreesWithAnOrderedMapThroughMixedInsertsAndErases) {
    // Few distinct keys and a table kept small, so probe runs are long, wrap around the end and
    // are cut by erases: the cases where shifting entries back can lose or double one.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const uint64_t spread = seed % 2 ? 40 : 300;
        std::uniform_int_distribution<uint64_t> pick(1, spread);
        std::uniform_int_distribution<int> op(0, 2);
        PairTable<int> table;
        std::map<PairKey, int> expected;
        for (int i = 0; i < 20000; ++i) {
            const PairKey key{pick(rng), pick(rng) % 3 + 1};
            switch (op(rng)) {
                case 0: {
                    bool added = false;
                    int& v = table.Insert(key, added);
                    EXPECT_EQ(added, !expected.contains(key));
                    if (added) {
                        EXPECT_EQ(v, 0) << "a new entry starts default-made";
                    }
                    v = i;
                    expected[key] = i;
                    break;
                }
                case 1:
                    EXPECT_EQ(table.Erase(key), expected.erase(key) == 1);
                    break;
                default: {
                    int* v = table.Find(key);
                    auto it = expected.find(key);
                    ASSERT_EQ(v != nullptr, it != expected.end());
                    if (v) {
                        EXPECT_EQ(*v, it->second);
                    }
                }
            }
            ASSERT_EQ(table.size(), expected.size());
            if (i % 97 == 0) {
                ASSERT_EQ(PairTableContents(table), expected) << "after op " << i;
            }
        }
        ASSERT_EQ(PairTableContents(table), expected);
        // Emptied, it holds nothing and takes everything back.
        for (const auto& [key, value] : expected)
            EXPECT_TRUE(table.Erase(key));
        EXPECT_TRUE(table.empty());
        EXPECT_TRUE(PairTableContents(table).empty());
        bool added = false;
        table.Insert({7, 7}, added);
        EXPECT_TRUE(added);
        EXPECT_NE(table.Find({7, 7}), nullptr);
    }
}

TEST(PairTableTest, EmptyTableFindsAndErasesNothing) {
    PairTable<int> table;
    EXPECT_EQ(table.Find({1, 2}), nullptr);
    EXPECT_FALSE(table.Erase({1, 2}));
    EXPECT_TRUE(PairTableContents(table).empty());
}

TEST(PairTableTest, KeysDifferingOnlyInOneHalfStayApart) {
    // Pair keys share a collider on one side all the time.
    PairTable<int> table;
    bool added = false;
    for (uint64_t i = 1; i <= 500; ++i) {
        table.Insert({5, i}, added) = int(i);
        table.Insert({i, 5}, added) = -int(i);
    }
    EXPECT_EQ(table.size(), 999u);  // {5, 5} is one key
    EXPECT_EQ(*table.Find({5, 9}), 9);
    EXPECT_EQ(*table.Find({9, 5}), -9);
    EXPECT_EQ(*table.Find({5, 5}), -5);
}

}  // namespace

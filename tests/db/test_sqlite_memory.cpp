// Tests of the embedded engine's small-block memory: every size the engine asks
// for is there whole, keeps its bytes through a resize, and blocks may be freed
// on another thread than the one that took them.
#include "platform/db/sqlite_memory_p.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>
#include <vector>

namespace {

class SqliteMemory : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Installed here unless an earlier test of the program opened a store first.
        tavro::db::engine::useSmallBlockMemory();
        ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    }
};

void fill(void* block, int size, unsigned char seed)
{
    auto* bytes = static_cast<unsigned char*>(block);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i);
}

bool holds(const void* block, int size, unsigned char seed)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(seed + i))
            return false;
    }
    return true;
}

TEST_F(SqliteMemory, EverySizeIsThereWholeAndKeepsItsBytesThroughAResize)
{
    struct Case
    {
        int size, resized;
    };
    const Case cases[] = {{1, 15},      {15, 16},   {16, 17},   {17, 1},       {100, 1024},
                          {1024, 1025}, {1025, 64}, {64, 5000}, {5000, 70000}, {70000, 3}};
    for (const Case& c : cases) {
        void* block = sqlite3_malloc(c.size);
        ASSERT_NE(block, nullptr) << c.size;
        EXPECT_GE(sqlite3_msize(block), sqlite3_uint64(c.size)) << c.size;
        fill(block, c.size, static_cast<unsigned char>(c.size));
        void* resized = sqlite3_realloc(block, c.resized);
        ASSERT_NE(resized, nullptr) << c.size << " to " << c.resized;
        EXPECT_GE(sqlite3_msize(resized), sqlite3_uint64(c.resized));
        EXPECT_TRUE(holds(resized, std::min(c.size, c.resized), static_cast<unsigned char>(c.size)))
            << c.size << " to " << c.resized;
        sqlite3_free(resized);
    }
}

TEST_F(SqliteMemory, BlocksFreedOnAnotherThreadAndAfterTheirThreadEnded)
{
    std::vector<void*> blocks;
    std::thread taker([&] {
        for (int i = 0; i < 600; ++i) {
            void* block = sqlite3_malloc(1 + i % 1100);
            fill(block, 1 + i % 1100, 7);
            blocks.push_back(block);
        }
        // Some go back here, before the thread ends with its lists.
        for (int i = 0; i < 100; ++i) {
            sqlite3_free(blocks.back());
            blocks.pop_back();
        }
    });
    taker.join();
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_TRUE(holds(blocks[i], 1 + int(i) % 1100, 7)) << i;
        sqlite3_free(blocks[i]);
    }
    // Taken again here, from what this thread's frees kept.
    void* again = sqlite3_malloc(40);
    ASSERT_NE(again, nullptr);
    fill(again, 40, 1);
    EXPECT_TRUE(holds(again, 40, 1));
    sqlite3_free(again);
}

} // namespace

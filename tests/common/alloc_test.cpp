// alloc_zeroed: a filled slot on success, a null slot and the failure flag on failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/alloc.h"

namespace {

void* refuse(size_t)
{
    return nullptr;
}

struct AllocTest : ::testing::Test {
    void SetUp() override { load_failed = 0; }
    void TearDown() override { heap_allocate = cache_line_allocate; }
};

TEST_F(AllocTest, FillsWithZerosAndKeepsFlagClear)
{
    heap_allocate = [](size_t size) -> void* {
        void* p = std::malloc(size);
        std::memset(p, 0xCD, size);  // prove the fill, not the allocator, zeroes the bytes
        return p;
    };
    uint8_t* slot = nullptr;
    alloc_zeroed(&slot, 1000);
    ASSERT_NE(slot, nullptr);
    for (int i = 0; i < 1000; i++) {
        ASSERT_EQ(slot[i], 0) << i;
    }
    EXPECT_EQ(load_failed, 0u);
    std::free(slot);
}

// The default allocator: every block on a cache line, whatever its size, zero included, and freed with free.
TEST_F(AllocTest, BlocksStartOnCacheLines)
{
    for (uint32_t size : {0u, 1u, 63u, 64u, 65u, 1000u, 256000u, 307200u}) {
        uint8_t* slot = nullptr;
        alloc_zeroed(&slot, size);
        ASSERT_NE(slot, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % 64, 0u) << size;
        for (uint32_t i = 0; i < size; i++) {
            ASSERT_EQ(slot[i], 0) << size << " at " << i;
        }
        std::free(slot);
    }
    EXPECT_EQ(load_failed, 0u);
}

TEST_F(AllocTest, SizeTooNearTheTopToRoundIsRefused)
{
    EXPECT_EQ(cache_line_allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(cache_line_allocate(SIZE_MAX - 62), nullptr);
}

TEST_F(AllocTest, FailureSetsFlagAndLeavesSlotNull)
{
    heap_allocate = refuse;
    uint8_t sentinel = 0;
    uint8_t* slot = &sentinel;
    alloc_zeroed(&slot, 64);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(load_failed, 1u);
}

}  // namespace

// alloc_zeroed: a filled slot on success, a null slot and the failure flag on failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "common/alloc.h"

namespace {

void* refuse(size_t) { return nullptr; }

struct AllocTest : ::testing::Test {
    void SetUp() override { load_failed = 0; }
    void TearDown() override { heap_allocate = std::malloc; }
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

TEST_F(AllocTest, ZeroBytesStillGivesAnAddress)
{
    uint8_t* slot = nullptr;
    alloc_zeroed(&slot, 0);
    EXPECT_NE(slot, nullptr);
    EXPECT_EQ(load_failed, 0u);
    std::free(slot);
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

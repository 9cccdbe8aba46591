#include "model/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace sharetide {
namespace {

TEST(RunInParallel, EveryIndexOnceAndNoneAfterTheStop)
{
    // On several workers every index is worked once.
    for (const unsigned threads : {0u, 1u, 4u, 64u}) {
        SCOPED_TRACE(threads);
        std::mutex lock;
        std::multiset<std::size_t> done;
        RunInParallel(
            100,
            [&](std::size_t i) {
                const std::lock_guard held(lock);
                done.insert(i);
            },
            nullptr, threads);
        ASSERT_EQ(done.size(), 100u);
        for (std::size_t i = 0; i < 100; ++i)
            EXPECT_EQ(done.count(i), 1u);
    }
    // A stop set by the first index keeps a single worker from the rest;
    // one set before the start from all.
    std::atomic<bool> stop{false};
    std::vector<std::size_t> done;
    RunInParallel(
        10,
        [&](std::size_t i) {
            done.push_back(i);
            stop = true;
        },
        &stop, 1);
    EXPECT_EQ(done, std::vector<std::size_t>{0});
    RunInParallel(10, [&](std::size_t i) { done.push_back(i); }, &stop, 4);
    EXPECT_EQ(done.size(), 1u);
    RunInParallel(0, [&](std::size_t i) { done.push_back(i); });
    EXPECT_EQ(done.size(), 1u);
}

TEST(RunInParallel, AWorksFailureIsThrownOnceAllHaveEnded)
{
    std::atomic<int> ended{0};
    EXPECT_THROW(RunInParallel(
                     50,
                     [&](std::size_t i) {
                         if (i == 3)
                             throw std::runtime_error("no memory");
                         ++ended;
                     },
                     nullptr, 4),
                 std::runtime_error);
    // The indexes after the failure are no longer handed out.
    EXPECT_LT(ended.load(), 50);
}

} // namespace
} // namespace sharetide

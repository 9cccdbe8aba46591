/*
 * Workers take indexes from one shared atomic counter, so a slow item holds up only its own
 * worker. The first exception is stored under a lock and moves the counter to the end, which stops
 * further work; the caller gets it after the pool has joined.
 */
#include "parallel.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sharetide {

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work, const std::atomic<bool>* stop,
                   unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>(threads, count);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        for (;;) {
            if (stop && stop->load())
                return;
            const std::size_t i = next.fetch_add(1);
            if (i >= count)
                return;
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    if (workers <= 1) {
        run();
    } else {
        // Leaving this block joins the threads, so `failure` can be read below without the lock.
        std::vector<std::jthread> pool;
        pool.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w)
            pool.emplace_back(run);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace sharetide

#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace sharetide {

// Runs work(i) once for every i below `count` on up to `threads` workers
// (0: one a processor core), handing out the indexes in order, and returns
// once every worker has ended. Once `stop` is set no further index is
// handed out. The first exception a work throws is thrown again here,
// after the others have ended.
void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                   const std::atomic<bool>* stop = nullptr, unsigned threads = 0);

} // namespace sharetide

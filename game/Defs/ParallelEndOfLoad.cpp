#include "game/Defs/ParallelEndOfLoad.h"

#include "engine/Core/LoadingThreadPool.h"
#include "engine/Data/DataDefObject.h"

#include <atomic>

namespace
{
// Below this many definitions sharing them out costs more than it saves.
constexpr size_t MIN_PARALLEL_DEFS = 64;
// Definitions a thread takes at once: few enough to even out the threads'
// shares, enough that the shared counter is seldom touched.
constexpr size_t DEFS_PER_TAKE = 16;

struct SEndOfLoadRun
{
    CDataDefObject* const* defs;
    size_t count;
    std::atomic<size_t> next{0};
    std::atomic<int32_t> failures{0};

    void Work()
    {
        int32_t failed = 0;
        for (size_t first = next.fetch_add(DEFS_PER_TAKE); first < count; first = next.fetch_add(DEFS_PER_TAKE)) {
            const size_t last = first + DEFS_PER_TAKE < count ? first + DEFS_PER_TAKE : count;
            for (size_t i = first; i < last; ++i) {
                if (defs[i] != nullptr && defs[i]->OnEndLoadData() == 0) {
                    ++failed;
                }
            }
        }
        failures.fetch_add(failed);
    }
};
} // namespace

int32_t CallOnEndLoadDataInParallel(CDataDefObject* const* defs, size_t count, unsigned threads)
{
    if (defs == nullptr || count == 0) {
        return 0;
    }
    SEndOfLoadRun run;
    run.defs = defs;
    run.count = count;
    CLoadingTaskBatch helpers;
    if (count >= MIN_PARALLEL_DEFS) {
        for (unsigned i = 1; i < threads; ++i) {
            helpers.Start([&run]() { run.Work(); });
        }
    }
    run.Work();
    helpers.Wait();
    return run.failures.load();
}

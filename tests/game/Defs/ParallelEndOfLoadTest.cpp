#include "game/Defs/ParallelEndOfLoad.h"

#include "engine/Data/DataDefObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Counts its end-of-load calls and the thread of the last one; fails when told.
class CCountingDef : public CDataDefObject
{
public:
    explicit CCountingDef(bool fails) : m_Fails(fails) {}
    int OnEndLoadData() override
    {
        m_Calls.fetch_add(1);
        m_Thread = std::this_thread::get_id();
        return m_Fails ? 0 : 1;
    }
    int SetField(const char*, const char*) override { return 1; }
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    HRESULT WriteXML(const char*, int) override { return E_NOTIMPL; }

    std::atomic<int> m_Calls{0};
    std::thread::id m_Thread;
    bool m_Fails;
};

struct SDefs
{
    std::vector<std::unique_ptr<CCountingDef>> owned;
    std::vector<CDataDefObject*> list;   // every fifth entry null
};

SDefs MakeDefs(size_t count)
{
    SDefs defs;
    for (size_t i = 0; i < count; ++i) {
        if (i % 5 == 4) {
            defs.list.push_back(nullptr);
            continue;
        }
        defs.owned.push_back(std::make_unique<CCountingDef>(i % 7 == 0));
        defs.list.push_back(defs.owned.back().get());
    }
    return defs;
}

int ExpectedFailures(const SDefs& defs)
{
    int failures = 0;
    for (const auto& def : defs.owned) {
        failures += def->m_Fails ? 1 : 0;
    }
    return failures;
}
} // namespace

// Every definition finished exactly once and every failure counted, on one
// thread and shared out, for lists around the share size and the threshold.
TEST(ParallelEndOfLoad, FinishesEachDefinitionOnceAndCountsFailures)
{
    for (size_t count : {size_t(1), size_t(17), size_t(63), size_t(64), size_t(1000)}) {
        for (unsigned threads : {0u, 1u, 4u}) {
            SDefs defs = MakeDefs(count);
            EXPECT_EQ(CallOnEndLoadDataInParallel(defs.list.data(), defs.list.size(), threads), ExpectedFailures(defs))
                << count << " definitions on " << threads << " threads";
            for (const auto& def : defs.owned) {
                EXPECT_EQ(def->m_Calls.load(), 1) << count << " definitions on " << threads << " threads";
            }
        }
    }
    EXPECT_EQ(CallOnEndLoadDataInParallel(nullptr, 10, 4), 0);
}

// A short list starts no thread: its definitions are finished by the caller.
TEST(ParallelEndOfLoad, ShortListStaysOnTheCallingThread)
{
    SDefs defs = MakeDefs(40);
    CallOnEndLoadDataInParallel(defs.list.data(), defs.list.size(), 4);
    for (const auto& def : defs.owned) {
        EXPECT_EQ(def->m_Thread, std::this_thread::get_id());
    }
}

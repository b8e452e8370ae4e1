#include "game/Defs/Terrain/NamedDefList.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TaxRateDef.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using TaxRateList = CNamedDefList<CTaxRateDef>;

// The list's whole block as one record, for the archive helpers.
struct SNamedDefListBlock
{
    TaxRateList& list;
    int Save(CSaveArchive* archive) { return list.SaveAll(*archive); }
    int Load(CSaveArchive* archive) { return list.LoadAll(*archive); }
};

std::string NameOf(const CTaxRateDef* def)
{
    return def != nullptr ? def->GetInternalName() : "(none)";
}
} // namespace

// Names are found through the list's index: it must follow every change of
// the list (replace, rollback, destroy, a block read from a stream) and keep
// the first listed of a name.
TEST(NamedDefList, FindsNamesThroughEveryChangeOfTheList)
{
    TaxRateList list("TaxRateDef", NAMED_DEF_REUSE_FOUND);
    SmartPtr<CTaxRateDef> first;
    first.Attach(list.FindOrAdd("High"));
    SmartPtr<CTaxRateDef> again;
    again.Attach(list.FindOrAdd("High"));
    EXPECT_EQ(first.Get(), again.Get());
    SmartPtr<CTaxRateDef> other;
    other.Attach(list.CreateNew("High"));   // a second of the name, listed after the first
    ASSERT_NE(other.Get(), first.Get());
    SmartPtr<CTaxRateDef> found;
    found.Attach(list.Find("High"));
    EXPECT_EQ(found.Get(), first.Get());
    found.Attach(list.Find("high"));
    EXPECT_EQ(found.Get(), nullptr);
    first->SetField("TaxRate", "1.5");
    SmartPtr<CTaxRateDef> low;
    low.Attach(list.FindOrAdd("Low"));
    SNamedDefListBlock block{list};
    const std::vector<uint8_t> bytes = SaveToBytes(block, TEST_ARCHIVE_VERSION);
    first.Reset();
    again.Reset();
    other.Reset();
    found.Reset();
    low.Reset();

    // Read from a stream, each definition is listed before it has its name.
    list.BeginReplace();
    found.Attach(list.Find("High"));
    EXPECT_EQ(found.Get(), nullptr);
    ASSERT_EQ(LoadFromBytes(block, bytes), 1);
    found.Attach(list.Find("High"));
    ASSERT_NE(found.Get(), nullptr);
    EXPECT_FLOAT_EQ(found->GetTaxRate(), 1.5f);
    found.Attach(list.Find("Low"));
    EXPECT_EQ(NameOf(found.Get()), "Low");
    found.Reset();

    list.RollbackReplace();
    found.Attach(list.Find("Low"));
    EXPECT_EQ(NameOf(found.Get()), "Low");
    found.Reset();
    list.DestroyPass();
    EXPECT_EQ(list.Find("Low"), nullptr);
    found.Attach(list.FindOrAdd("Low"));
    EXPECT_EQ(list.GetCount(), 1u);
    found.Reset();
    list.DestroyPass();
}

// Loading threads asking for the same names at once get one definition a
// name, whoever made it first.
TEST(NamedDefList, ThreadsAskingForTheSameNamesShareOneDefinition)
{
    constexpr int THREADS = 4;
    constexpr int NAMES = 300;
    TaxRateList list("TaxRateDef", NAMED_DEF_REUSE_FOUND);
    std::vector<std::vector<CTaxRateDef*>> got(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&list, &got, t] {
            for (int i = 0; i < NAMES; ++i) {
                got[size_t(t)].push_back(list.FindOrAdd(("Rate" + std::to_string(i)).c_str()));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(list.GetCount(), size_t(NAMES));
    for (int i = 0; i < NAMES; ++i) {
        for (int t = 1; t < THREADS; ++t) {
            EXPECT_EQ(got[size_t(t)][size_t(i)], got[0][size_t(i)]);
        }
    }
    for (const std::vector<CTaxRateDef*>& defs : got) {
        for (CTaxRateDef* def : defs) {
            def->Release();
        }
    }
    list.DestroyPass();
}

/*
 * Builds a small pack on disk, opens it through a pack manager and checks lookup, caching,
 * iteration and reference counts. The manager holds one reference to each pack it keeps, and
 * GetPack hands the caller another, which the test must release. SManager does the same job for
 * the manager itself. The last test has four threads read one shared pack, using a manager created
 * with its lock argument set.
 */
#include "engine/Core/ZUDedoManager.h"

#include "engine/Core/ZipWriter.h"

#include "TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const LAYOUT = "<Screen Name=\"Main\"/>";

// Writes three entries with mixed letter case, one of them empty. The writer is closed before the
// path is returned, so that the pack is complete when a test opens it.
std::string WritePack(const CScratchFolder& folder)
{
    const std::string path = folder.File("Screens.zudedo");
    CZipWriter writer(path.c_str());
    EXPECT_EQ(writer.AddData(LAYOUT, std::strlen(LAYOUT), nullptr, "foo.DXSCREEN"), 1);
    EXPECT_EQ(writer.AddData("<Other/>", 8, nullptr, "Other.dxscreen"), 1);
    EXPECT_EQ(writer.AddFile(folder.Write("Empty.dxscreen", "").c_str(), nullptr), 1);
    EXPECT_EQ(writer.Close(), 1);
    return path;
}

// Holds the manager's reference for one test.
struct SManager
{
    // The pointer is already null when this body runs, because member initialisers come first. A
    // failed creation therefore leaves the destructor nothing to release. Copying a holder would
    // release the same reference twice.
    explicit SManager(int useLock) { EXPECT_EQ(CreateZUDedoManager(&manager, useLock), S_OK); }
    ~SManager()
    {
        if (manager) {
            manager->Release();
        }
    }
    IPWPackManager* manager = nullptr;
};
} // namespace

TEST(ZUDedoManager, KeepsEachPackOnceByName)
{
    CScratchFolder folder;
    const std::string path = WritePack(folder);
    // Declared after the folder and so destroyed before it: the manager lets go of its packs while
    // the folder object still exists.
    SManager holder(0);
    IPWPackManager* manager = holder.manager;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetRefCount(), 1);   // the caller's only reference

    {
        CTestLog log;
        // A second argument of 1 loads a pack that is not yet held, while 0 only looks it up. A
        // failed load must leave no entry behind, which the unload on the next line confirms.
        EXPECT_EQ(manager->GetPack(folder.File("Absent.zudedo").c_str(), 1), nullptr);
        EXPECT_EQ(manager->UnloadPack(folder.File("Absent.zudedo").c_str()), 0);   // nothing was kept
        EXPECT_NE(log.Read().find("ERROR: CZUDedoManager"), std::string::npos);
    }
    EXPECT_EQ(manager->GetPack(path.c_str(), 0), nullptr);
    EXPECT_EQ(manager->GetPack(nullptr, 1), nullptr);

    EXPECT_EQ(manager->LoadPack(path.c_str()), 1);
    // Zero here means the pack was already held, not that reading it failed.
    EXPECT_EQ(manager->LoadPack(path.c_str()), 0);
    IZUDedo* first = manager->GetPack(path.c_str(), 0);
    ASSERT_NE(first, nullptr);
    // One reference belongs to the manager and one to this caller; the next GetPack raises the
    // count to 3.
    EXPECT_EQ(first->GetRefCount(), 2);
    IZUDedo* second = manager->GetPack(path.c_str(), 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 3);
    second->Release();

    // Unloading drops the manager's reference; the caller's keeps the pack alive.
    EXPECT_EQ(manager->UnloadPack(path.c_str()), 1);
    EXPECT_EQ(manager->UnloadPack(path.c_str()), 0);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_NE(first->GetEntryData("Other.dxscreen"), nullptr);
    first->Release();

    // Pack names are compared whole, letter case included.
    EXPECT_EQ(manager->LoadPack(path.c_str()), 1);
    EXPECT_EQ(manager->GetPack(folder.File("screens.zudedo").c_str(), 0), nullptr);
    IZUDedo* kept = manager->GetPack(path.c_str(), 0);
    ASSERT_NE(kept, nullptr);
    kept->Release();
}

TEST(ZUDedoManager, AnswersItsInterfaceIds)
{
    SManager holder(1);
    IPWPackManager* manager = holder.manager;
    struct SCase { int32_t id; int answered; };
    const SCase cases[] = {{ZUDEDO_INTERFACE_ID, 1}, {PACK_MANAGER_INTERFACE_ID, 1}, {59, 0}, {0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        // A non-null start value makes it visible that a refused query writes null to the output.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(manager->QueryInterface(c.id, &out), c.answered);
        if (c.answered) {
            EXPECT_EQ(out, manager);
            EXPECT_EQ(manager->GetRefCount(), 2);
            // A successful query added a reference. Keeping it would make the next case start from
            // 2 instead of 1.
            manager->Release();
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(manager->GetRefCount(), 1);
        }
    }
    EXPECT_EQ(CreateZUDedoManager(nullptr, 0), E_INVALIDARG);
}

TEST(ZUDedoFile, ReadsEntriesInAnyLetterCaseAndServesThemFromItsCache)
{
    CScratchFolder folder;
    const std::string path = WritePack(folder);
    SManager holder(0);
    IZUDedo* pack = holder.manager->GetPack(path.c_str(), 1);
    ASSERT_NE(pack, nullptr);

    const uint8_t* data = pack->GetEntryData("Foo.dxscreen");
    ASSERT_NE(data, nullptr);
    // The length is given explicitly, so the check does not depend on a terminating zero after the
    // data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), std::strlen(LAYOUT)), LAYOUT);
    EXPECT_EQ(pack->GetEntrySize("FOO.dxscreen"), std::strlen(LAYOUT));
    // The same address, not just equal bytes, shows that differently cased names share one cached
    // copy.
    EXPECT_EQ(pack->GetEntryData("foo.DXSCREEN"), data);   // cached, not read again
    EXPECT_EQ(pack->GetEntryData("Foo.dxscreen"), data);
    // Size first: the entry is read by the size query itself.
    EXPECT_EQ(pack->GetEntrySize("other.DXSCREEN"), 8u);
    EXPECT_EQ(std::memcmp(pack->GetEntryData("Other.dxscreen"), "<Other/>", 8), 0);

    EXPECT_EQ(pack->GetEntryData("Missing.dxscreen"), nullptr);
    EXPECT_EQ(pack->GetEntrySize("Missing.dxscreen"), 0u);
    // An empty entry answers these two calls just like a missing one; only the walk below shows
    // that it exists.
    EXPECT_EQ(pack->GetEntryData("Empty.dxscreen"), nullptr);
    EXPECT_EQ(pack->GetEntrySize("Empty.dxscreen"), 0u);

    std::vector<std::string> names;
    std::vector<size_t> sizes;
    // The walk gives entries in the order they were written, with their stored letter case, and
    // ends at the first failing result.
    for (HRESULT hr = pack->FirstEntry(); SUCCEEDED(hr); hr = pack->NextEntry()) {
        names.push_back(pack->GetCurrentEntryName());
        // Starting from 99 proves that the size is really written, even when it is 0.
        size_t size = 99;
        pack->ReadCurrentEntry(&size);
        sizes.push_back(size);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"foo.DXSCREEN", "Other.dxscreen", "Empty.dxscreen"}));
    EXPECT_EQ(sizes, (std::vector<size_t>{std::strlen(LAYOUT), 8u, 0u}));
    EXPECT_EQ(pack->NextEntry(), E_FAIL);
    pack->Release();
}

TEST(ZUDedoFile, SharedPackServesEveryThreadTheSameBytes)
{
    CScratchFolder folder;
    const std::string path = WritePack(folder);
    SManager holder(1);
    IZUDedo* pack = holder.manager->GetPack(path.c_str(), 1);
    ASSERT_NE(pack, nullptr);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run. Everything else is shared by reference and outlives them, thanks to the
        // joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Odd and even threads start on different names and alternate, so both entries are
                // requested at the same time. Thread 0 begins with other.dxscreen, thread 1 with
                // FOO.dxscreen.
                const char* name = ((i + t) % 2) ? "FOO.dxscreen" : "other.dxscreen";
                const uint8_t* data = pack->GetEntryData(name);
                const size_t size = pack->GetEntrySize(name);
                const bool isFoo = name[0] == 'F';
                const char* expected = isFoo ? LAYOUT : "<Other/>";
                // The size is compared before the bytes, so memcmp never reads past a shorter
                // entry.
                if (!data || size != std::strlen(expected) || std::memcmp(data, expected, size) != 0) {
                    ++mismatches;
                }
            }
        });
    }
    // The threads use the pack through this test's single reference, so all must finish before it
    // is released.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    pack->Release();
}

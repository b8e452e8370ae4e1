/*
 * Keeps map stamps in one reference-holding list that the XML factory, the editor calls and the
 * saved image all feed, and offers that list to the definition registry through a driver at the
 * end. Stamps enter by being obtained, created, added or loaded. Since each tile holds a reference
 * back on its stamp, a stamp has to be emptied before its last outside reference goes, and the
 * dropping paths here follow that order. The tallies are separate state, correct only as of the
 * last count, so counting comes after loading and before the per-frequency and per-style queries.
 * One recursive lock covers list, tallies and folders.
 */
#include "game/Map/MapStampList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Map/MapStamp.h"

#include <array>
#include <cstring>
#include <new>

namespace
{
// The least a stored stamp takes: the base form's four empty texts and three words.
constexpr size_t MAP_STAMP_MIN_BYTES = 28;

// Both arrays start at zero and are indexed directly by frequency and by style, so an index has to
// be range-checked before it gets here. The folders are empty until the setters run.
struct SMapStampTallies
{
    std::array<int32_t, CMapStamp::FREQUENCY_COUNT> byFrequency = {};
    std::array<int32_t, CMapStamp::STYLE_COUNT> byStyle = {};
    std::string coreFolder;
    std::string userFolder;
};

// Built on the first call, so code running during static initialisation can use the list whatever
// the order of the source files.
CRefDefList<CMapStamp>& GetMapStampStorage()
{
    static CRefDefList<CMapStamp> list("DeleteAllMapStamps");
    return list;
}

// Guarded by the list's lock.
SMapStampTallies& GetMapStampTallies()
{
    static SMapStampTallies tallies;
    return tallies;
}

// The lock has to be recursive: FindOrCreateMapStamp holds it while calling CreateMapStamp, and
// DeleteAllMapStamps while calling ClearAllMapStamps, and both callees lock again.
CSpinningRecursiveMutex& GetMapStampLock()
{
    return GetMapStampStorage().GetLock();
}

// A new stamp stamped with the stamp type and the type's next number, not
// listed, with one reference for the caller.
CMapStamp* NewNumberedMapStamp(const char* internalName)
{
    CMapStamp* stamp = new (std::nothrow) CMapStamp();
    if (stamp == nullptr) {
        EchoDebugMessage("ERROR: CreateMapStamp: out of memory for stamp '%s'", internalName);
        return nullptr;
    }
    stamp->AddRef();
    stamp->SetTagName(CMapStamp::TAG);
    stamp->SetTypeID(CMapStamp::TYPE_ID);
    const std::vector<int32_t> counters = GetDataDefCreationCounters();
    // The stamp takes the counter's present value and the counter is then raised past it. With 7
    // in the entry this stamp gets 7 and the next one a higher number. Callers hold the list's
    // lock across both steps.
    const int32_t number = counters[size_t(CMapStamp::TYPE_ID)];
    stamp->SetSequenceNumber(number);
    RaiseDataDefCreationCounterPast(CMapStamp::TYPE_ID, number);
    stamp->SetInternalName(internalName, 1);
    return stamp;
}

// Lets a stamp the list no longer holds go: its tiles hold it back, so
// when nobody else does it is emptied first, which lets it be freed.
void GiveBackMapStamp(CMapStamp* stamp)
{
    // One reference is the list's and each tile accounts for one more. A stamp of 12 tiles with a
    // count of 13 has no other holder and is emptied; at 14 somebody still uses it, so its
    // contents are left alone.
    if (stamp->GetRefCount() <= 1 + int32_t(stamp->GetTileCount())) {
        stamp->Clear();
    }
    stamp->SetKeepAlive(0);
    stamp->Release();
}
} // namespace

CMapStamp* ObtainMapStampDefinition(const char* name)
{
    // Taken before the lookup, so that two loading threads asking for the same name cannot both
    // miss it and list two stamps.
    std::lock_guard hold(GetMapStampLock());
    CMapStamp* stamp = FindMapStampByName(name);
    if (stamp == nullptr) {
        stamp = new (std::nothrow) CMapStamp();
        if (stamp == nullptr) {
            EchoDebugMessage("ERROR: StampType: out of memory for stamp '%s'", name != nullptr ? name : "");
            return nullptr;
        }
        // The lookup finds nothing for a null or empty name, so each unnamed element gets a stamp
        // of its own, left without an internal name.
        if (name != nullptr && name[0] != '\0') {
            stamp->SetInternalName(name, 0);
        }
        GetMapStampStorage().Append(stamp);
        stamp->AddRef();
    }
    stamp->SetReserved(1);
    return stamp;
}

CMapStamp* CreateMapStamp(const char* internalName, const char* displayName)
{
    if (internalName == nullptr || internalName[0] == '\0') {
        return nullptr;
    }
    std::lock_guard hold(GetMapStampLock());
    CMapStamp* stamp = NewNumberedMapStamp(internalName);
    if (stamp == nullptr) {
        return nullptr;
    }
    stamp->SetDisplayName(displayName);
    GetMapStampStorage().Append(stamp);
    return stamp;
}

CMapStamp* FindMapStampByName(const char* name)
{
    // Refused before hashing, so a request without a name cannot match an unnamed stamp.
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    return GetMapStampStorage().FindByNameHash(HashDefName(name));
}

CMapStamp* FindOrCreateMapStamp(const char* name)
{
    // Held over both the search and the creation, which makes them one step. A null or empty name
    // fails in both, and the result is null.
    std::lock_guard hold(GetMapStampLock());
    if (CMapStamp* found = FindMapStampByName(name)) {
        return found;
    }
    return CreateMapStamp(name, "New Stamp");
}

void AddOrReplaceMapStamp(CMapStamp* stamp)
{
    if (stamp == nullptr) {
        return;
    }
    std::lock_guard hold(GetMapStampLock());
    std::vector<CMapStamp*>& items = GetMapStampStorage().Items();
    bool listed = false;
    // The whole list is walked, since CreateMapStamp may have listed several stamps under one
    // name. The index stays put after an erase: in A, B, C with B dropped at 1, C slides to 1 and
    // is looked at next.
    for (size_t i = 0; i < items.size();) {
        CMapStamp* held = items[i];
        // Identity is tested before the name, because a listed stamp matches its own hash and
        // would otherwise be dropped as its own duplicate.
        if (held == stamp) {
            listed = true;
            ++i;
        } else if (held->GetNameHash() == stamp->GetNameHash()) {
            items.erase(items.begin() + std::ptrdiff_t(i));
            // The vector was changed directly and not through the list's own calls, so the list
            // has to be told.
            GetMapStampStorage().NoteItemsChanged();
            GiveBackMapStamp(held);
        } else {
            ++i;
        }
    }
    // A stamp listed twice would be saved, counted and deleted twice.
    if (!listed) {
        // A newly listed stamp goes to the end, not into the slot of the one it replaces, so
        // indices after that slot shift down by one.
        stamp->SetKeepAlive(1);
        GetMapStampStorage().Append(stamp);
    }
}

size_t GetNumMapStamps()
{
    return GetMapStampStorage().GetCount();
}

CMapStamp* GetMapStampByIndex(size_t index)
{
    // Checked before narrowing to int32_t: with a 64-bit size_t, index 4294967296 would become 0
    // and return the first stamp.
    if (index > size_t(INT32_MAX)) {
        return nullptr;
    }
    return GetMapStampStorage().GetAt(int32_t(index));
}

void GetAllMapStamps(std::vector<SmartPtr<CMapStamp>>& out)
{
    std::lock_guard hold(GetMapStampLock());
    // Appends to out without emptying it. The references let the caller walk the result after the
    // lock is released, even if stamps are dropped from the list meanwhile.
    for (CMapStamp* stamp : GetMapStampStorage().Items()) {
        out.emplace_back(stamp);
    }
}

void ClearAllMapStamps()
{
    std::lock_guard hold(GetMapStampLock());
    for (CMapStamp* stamp : GetMapStampStorage().Items()) {
        stamp->Clear();
    }
}

void DeleteAllMapStamps()
{
    std::lock_guard hold(GetMapStampLock());
    // Emptied first: a tile's reference on its stamp would otherwise keep
    // the stamp from being freed.
    ClearAllMapStamps();
    GetMapStampStorage().DestroyAll();
    // The counts must not describe stamps that are gone. The two folders in the same struct are
    // kept.
    SMapStampTallies& tallies = GetMapStampTallies();
    tallies.byFrequency.fill(0);
    tallies.byStyle.fill(0);
}

void ResetMapStampPlacementCounts()
{
    std::lock_guard hold(GetMapStampLock());
    for (CMapStamp* stamp : GetMapStampStorage().Items()) {
        stamp->SetPlacedCount(0);
    }
}

size_t CountMapStamps()
{
    std::lock_guard hold(GetMapStampLock());
    SMapStampTallies& tallies = GetMapStampTallies();
    // Zeroed first, so that counting again does not add to the earlier result.
    tallies.byFrequency.fill(0);
    tallies.byStyle.fill(0);
    const std::vector<CMapStamp*>& items = GetMapStampStorage().Items();
    for (CMapStamp* stamp : items) {
        stamp->OnEndLoadData();
        const int32_t frequency = stamp->GetFrequency();
        // A frequency outside the table counts nowhere (and is never picked).
        if (frequency >= 0 && frequency < CMapStamp::FREQUENCY_COUNT) {
            ++tallies.byFrequency[size_t(frequency)];
        }
        // A stamp of frequency 2 with styles 1 and 4 adds one to byFrequency[2], byStyle[1] and
        // byStyle[4], so the style counts can add up to more than the number of stamps.
        for (int32_t style : stamp->GetStyles()) {
            ++tallies.byStyle[size_t(style)];
        }
    }
    return items.size();
}

// Answers from the last CountMapStamps; a stamp listed or given another frequency since then does
// not show.
int32_t GetStampCountByFrequency(int32_t frequency)
{
    if (frequency < 0 || frequency >= CMapStamp::FREQUENCY_COUNT) {
        return 0;
    }
    std::lock_guard hold(GetMapStampLock());
    return GetMapStampTallies().byFrequency[size_t(frequency)];
}

int32_t GetStampCountByStyle(int32_t style)
{
    if (style < 0 || style >= CMapStamp::STYLE_COUNT) {
        return 0;
    }
    std::lock_guard hold(GetMapStampLock());
    return GetMapStampTallies().byStyle[size_t(style)];
}

int SaveAllMapStamps(CSaveArchive& archive)
{
    std::lock_guard hold(GetMapStampLock());
    const std::vector<CMapStamp*>& items = GetMapStampStorage().Items();
    // The count goes out before the records, so after a failed stamp the block promises more than
    // it holds and the 0 returned means it is unusable.
    archive.WriteInt32(int32_t(items.size()));
    for (CMapStamp* stamp : items) {
        if (stamp->Save(&archive) == 0) {
            EchoDebugMessage("ERROR: SaveAllMapStamps: stamp '%s' could not be written", stamp->GetInternalName());
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

int LoadAllMapStamps(CSaveArchive& archive)
{
    std::lock_guard hold(GetMapStampLock());
    CRefDefList<CMapStamp>& list = GetMapStampStorage();
    // Marks where this block begins. With 5 stamps listed and the third record bad, the two
    // already appended at 5 and 6 are removed and 0 to 4 stay.
    const size_t before = list.GetCount();
    const uint32_t count = archive.ReadCount(MAP_STAMP_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        SmartPtr<CMapStamp> stamp(new (std::nothrow) CMapStamp());
        if (!stamp) {
            archive.SetError("out of memory while loading map stamps");
            break;
        }
        // A record of another type would be listed and saved as a stamp: the
        // stream is not ours to trust.
        if (stamp->Load(&archive) == 0 || std::strcmp(stamp->GetTagName(), CMapStamp::TAG) != 0 ||
            stamp->GetTypeID() != CMapStamp::TYPE_ID) {
            archive.SetError("a map stamp could not be read");
            // Listed nowhere: freed with the holder's reference.
            stamp->Clear();
            stamp->SetKeepAlive(0);
            break;
        }
        // Keeps stamps created later from reusing a number that came from the archive.
        RaiseDataDefCreationCounterPast(CMapStamp::TYPE_ID, stamp->GetSequenceNumber());
        list.Append(stamp.Get());
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadAllMapStamps: the map stamp block could not be read");
        // Emptied before DestroyFrom for the tiles' sake, and only from the mark on, so stamps
        // listed earlier keep their contents.
        for (size_t i = before; i < list.Items().size(); ++i) {
            list.Items()[i]->Clear();
        }
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void SetCoreStampFolder(const std::string& folder)
{
    std::lock_guard hold(GetMapStampLock());
    GetMapStampTallies().coreFolder = folder;
}

void SetUserStampFolder(const std::string& folder)
{
    std::lock_guard hold(GetMapStampLock());
    GetMapStampTallies().userFolder = folder;
}

// Returned by value: the copy is made while the lock is held, so a later SetCoreStampFolder cannot
// change it under the caller.
std::string GetCoreStampFolder()
{
    std::lock_guard hold(GetMapStampLock());
    return GetMapStampTallies().coreFolder;
}

std::string GetUserStampFolder()
{
    std::lock_guard hold(GetMapStampLock());
    return GetMapStampTallies().userFolder;
}

bool SaveMapStampToFile(CMapStamp* stamp, int overwrite, bool rename)
{
    if (stamp == nullptr) {
        return false;
    }
    if (rename) {
        std::string name;
        if (MakeSafeFileName(stamp->GetDisplayName().c_str(), name, false, nullptr, nullptr) == 0 || name.empty()) {
            EchoDebugMessage("ERROR: SaveMapStampToFile: stamp '%s' has no display name to be named after",
                             stamp->GetInternalName());
            return false;
        }
        // The new internal name stays on the stamp even when the write below fails.
        stamp->SetInternalName(name.c_str(), 1);
    }
    if (!stamp->HasInternalName()) {
        EchoDebugMessage("ERROR: SaveMapStampToFile: a stamp without a name cannot be saved");
        return false;
    }
    std::string fileName;
    // The internal name becomes a file name: nothing in it may leave the folder.
    MakeSafeFileName(stamp->GetInternalName(), fileName, true, nullptr, "xml");
    // The core flag alone picks the folder, so changing it sends the next save to the other one.
    const std::string folder = stamp->IsCore() != 0 ? GetCoreStampFolder() : GetUserStampFolder();
    const std::string path = JoinPath(folder, fileName);
    stamp->SetSourceFile(path.c_str());
    return SUCCEEDED(stamp->WriteXML(path.c_str(), overwrite));
}

namespace
{
// The registry's view of the stamp list. Its replace transaction empties
// each stamp it drops first, as DeleteAllMapStamps does, so that no stamp is
// kept alive by its own tiles.
class CMapStampDefTypeList : public CRegistryDefTypeList
{
public:
    explicit CMapStampDefTypeList(const SRegistryDefCalls& calls) : CRegistryDefTypeList(calls) {}

    // Starts a replacement by moving the present stamps aside whole, references included, and
    // leaving the list empty for the new load. Anything still set aside is dropped first, because
    // the swap hands that vector to the list.
    void BeginReplace() override
    {
        std::lock_guard hold(GetMapStampLock());
        Drop(m_SetAside);
        m_SetAside.swap(GetMapStampStorage().Items());
        GetMapStampStorage().NoteItemsChanged();
    }
    // Keeps what was loaded since BeginReplace and lets the old stamps go; the list itself is not
    // touched.
    void CommitReplace() override
    {
        std::lock_guard hold(GetMapStampLock());
        Drop(m_SetAside);
    }
    // The reverse of CommitReplace: with 3 stamps set aside and 2 loaded since, the 2 are dropped
    // and the 3 return in their old order. Call it only after BeginReplace, or the live stamps are
    // dropped and an empty list takes their place.
    void RollbackReplace() override
    {
        std::lock_guard hold(GetMapStampLock());
        Drop(GetMapStampStorage().Items());
        GetMapStampStorage().Items().swap(m_SetAside);
        GetMapStampStorage().NoteItemsChanged();
    }
    size_t GetCount() const override { return GetMapStampStorage().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard hold(GetMapStampLock());
        const std::vector<CMapStamp*>& items = GetMapStampStorage().Items();
        // No references are added here, so the pointers are good only while the list keeps the
        // stamps.
        out.insert(out.end(), items.begin(), items.end());
    }

private:
    static void Drop(std::vector<CMapStamp*>& stamps)
    {
        for (CMapStamp* stamp : stamps) {
            stamp->Clear();
        }
        GetMapStampStorage().Destroy(stamps);
    }

    std::vector<CMapStamp*> m_SetAside;   // one reference each
};
} // namespace

// The calls capture nothing and work on the one shared list, so every driver made here sees the
// same stamps, while each has its own set-aside vector. A null archive skips saving but counts as
// a failed load.
std::unique_ptr<IDataDefTypeList> CreateMapStampDefList()
{
    // The clear pass empties every stamp, the destroy pass deletes them, the
    // end-of-load main pass finishes and counts them.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return ObtainMapStampDefinition(name); },
        [](CSaveArchive* archive) {
            if (archive != nullptr) {
                SaveAllMapStamps(*archive);
            }
        },
        [](CSaveArchive* archive) { return archive != nullptr ? LoadAllMapStamps(*archive) : 0; },
        ClearAllMapStamps,
        DeleteAllMapStamps,
        [] { CountMapStamps(); },
    };
    return std::make_unique<CMapStampDefTypeList>(calls);
}

/*
 * Owns the single list of item types and offers the functions that create, find, draw, save, load
 * and destroy them. Lookups by name go through a hash table kept beside the list, and the other
 * searches walk the list itself. The list's recursive lock protects both, and the helpers that
 * find or hand out a type expect their caller to hold it already. Types given out carry a
 * reference for the caller to release. CreateGameItemTypeDefList wraps these functions in a driver
 * for the loading passes, one of which adds item unlocks to technologies.
 */
#include "game/Defs/GameItemTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <mutex>
#include <new>

namespace
{
CRefDefList<CGameItemType>& GetItemTypeList()
{
    // Being local to the function, the list is built on first use, so code that runs during static
    // initialisation can already reach it.
    static CRefDefList<CGameItemType> list("DestroyGameItemTypes");
    return list;
}

CSpinningRecursiveMutex& GetItemTypeLock()
{
    return GetItemTypeList().GetLock();
}

// Borrowed; under the lock.
// The first listed type of each name hash: a walk of the list for each name
// made reading thousands of items quadratic. Under the list's lock.
CDefNameTable<CGameItemType>& GetItemTypeNameTable()
{
    static CDefNameTable<CGameItemType> table;
    return table;
}

// The pointer carries no reference of its own. Both callers therefore add one before they let go
// of the lock.
CGameItemType* FindListedItemType(const char* name)
{
    CRefDefList<CGameItemType>& list = GetItemTypeList();
    return GetItemTypeNameTable().FindName(list.Items(), list.GetGeneration(), name);
}

// The counting rule, under the lock: null at the limit, else referenced.
CGameItemType* HandOutItemType(CGameItemType* type, int32_t countFlag)
{
    if (type == nullptr) {
        return nullptr;
    }
    if (countFlag != 0) {
        // A limit of 0 means no limit. With a limit of 1, the first counted request raises the
        // count to 1 and gets the type, and the next gets null, just as for an unknown name.
        // Requests with countFlag 0 neither raise the count nor are stopped by it.
        if (type->GetLimitInWorld() != 0 && type->GetCountInWorld() >= type->GetLimitInWorld()) {
            return nullptr;
        }
        type->IncrementCountInWorld();
    }
    type->AddRef();
    return type;
}

template <class Accept>
void CollectItemTypes(std::vector<CGameItemType*>& out, Accept accept)
{
    // The accept test runs with the lock held, so it should stay short. Matches are added behind
    // whatever out already contains.
    std::lock_guard hold(GetItemTypeLock());
    for (CGameItemType* type : GetItemTypeList().Items()) {
        if (accept(*type)) {
            type->AddRef();
            out.push_back(type);
        }
    }
}

bool IsItemRarityCandidate(const CGameItemType& type, const char* rarity)
{
    // A null or empty rarity lets every type take part.
    return rarity == nullptr || rarity[0] == '\0' || platform::EqualsNoCase(type.GetRarityDisplay(), rarity);
}

bool TechShowsItemUnlock(const CTechData& tech, const CGameItemType& type)
{
    for (int32_t i = 0; i < tech.GetTechBonusCount(); ++i) {
        // Other kinds of bonus give null from the cast and are passed over. Finding an existing
        // entry for the item is what lets RegisterItemTechUnlocks run again without listing the
        // same unlock twice.
        const auto* unlock = dynamic_cast<const CItemPrereqTechBonus*>(tech.PeekTechBonus(i));
        if (unlock != nullptr && platform::EqualsNoCase(unlock->GetItemName(), type.GetInternalName())) {
            return true;
        }
    }
    return false;
}

void RegisterOneItemTechUnlock(CGameItemType& type, const CPrereqType& prereq)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(prereq.GetAttribute().c_str()));
    // A prerequisite naming a technology that cannot be found is skipped without a message.
    if (!tech || TechShowsItemUnlock(*tech, type)) {
        return;
    }
    CTechBonus* bonus = new (std::nothrow) CItemPrereqTechBonus(
        type.GetInternalName(), type.GetDisplayName().c_str(), type.GetDescription().c_str(),
        type.GetIconFile(nullptr), &prereq);
    if (bonus == nullptr) {
        EchoDebugMessage("ERROR: RegisterItemTechUnlocks: out of memory for the unlock of '%s'",
                         type.GetInternalName());
        return;
    }
    tech->AddTechBonus(bonus);
}

// The registry's driver with the technology-bonus pass of its own.
class CGameItemTypeDefList : public CRefRegistryDefTypeList<CGameItemType>
{
public:
    CGameItemTypeDefList(CRefDefList<CGameItemType>& list, const SRegistryDefCalls& calls)
        : CRefRegistryDefTypeList<CGameItemType>(list, calls)
    {
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Unlocks get a pass of their own because they look technologies up by name and drop those
        // not found, so the technologies have to be there first. The remaining passes go to the
        // base class.
        if (pass == DATADEF_FINISH_TECH_BONUS) {
            RegisterItemTechUnlocks();
            return 1;
        }
        return CRefRegistryDefTypeList<CGameItemType>::FinishLoading(pass);
    }
};
} // namespace

CGameItemType* CreateGameItemType(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        EchoDebugMessage("WARNING: GameItemType: an element without an internal name is skipped");
        return nullptr;
    }
    // Looked up and appended under one hold: two loading threads meeting
    // the same name must end with one type.
    std::lock_guard hold(GetItemTypeLock());
    if (CGameItemType* found = FindListedItemType(name)) {
        // A name that is defined again reuses the listed object. Pointers held elsewhere stay
        // valid and see the new definition, and the contents of the earlier one are cleared
        // instead of merged.
        found->Reset();
        found->AddRef();
        return found;
    }
    CGameItemType* type = new (std::nothrow) CGameItemType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: CreateGameItemType: out of memory for item type %s", name);
        return nullptr;
    }
    // The name is set before the type is listed, because lookups in the list go by name.
    type->SetInternalName(name, 0);
    GetItemTypeList().Append(type);
    // This reference is for the caller and is separate from the list's hold on the type.
    type->AddRef();
    return type;
}

CGameItemType* FindGameItemType(const char* name, int32_t countFlag)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    std::lock_guard hold(GetItemTypeLock());
    return HandOutItemType(FindListedItemType(name), countFlag);
}

CGameItemType* GetGameItemTypeByIndex(int32_t index, int32_t countFlag)
{
    std::lock_guard hold(GetItemTypeLock());
    const std::vector<CGameItemType*>& items = GetItemTypeList().Items();
    // The index is tested under the lock, since the list may have changed after the caller asked
    // for the count.
    if (index < 0 || size_t(index) >= items.size()) {
        return nullptr;
    }
    return HandOutItemType(items[size_t(index)], countFlag);
}

int32_t GetGameItemTypeCount()
{
    return int32_t(GetItemTypeList().GetCount());
}

CGameItemType* FindGameItemTypeBySerial(int32_t serial, int32_t countFlag)
{
    std::lock_guard hold(GetItemTypeLock());
    for (CGameItemType* type : GetItemTypeList().Items()) {
        if (type->GetSequenceNumber() == serial) {
            return HandOutItemType(type, countFlag);
        }
    }
    return nullptr;
}

CGameItemType* PickRandomGameItemType(const char* rarity)
{
    std::lock_guard hold(GetItemTypeLock());
    // Negative weights take no part: they would let the total reach 0 or
    // less with candidates left, and the draw below divides by it.
    int64_t total = 0;
    for (CGameItemType* type : GetItemTypeList().Items()) {
        if (IsItemRarityCandidate(*type, rarity) && type->GetLikelihood() > 0) {
            total += type->GetLikelihood();
        }
    }
    if (total <= 0) {
        return nullptr;
    }
    // With weights 5, 3 and 2 the total is 10. A draw of 7 leaves 2 after the first type and -1
    // after the second, so the second is chosen; draws 0 to 4 take the first and 8 to 9 the third.
    int64_t remaining = int64_t(platform::CrtRand()) % total;
    for (CGameItemType* type : GetItemTypeList().Items()) {
        // This filter has to match the one in the summing loop exactly. Otherwise the weights
        // walked here would not add up to total, and the draw could run off the end or favour the
        // wrong type.
        if (!IsItemRarityCandidate(*type, rarity) || type->GetLikelihood() <= 0) {
            continue;
        }
        remaining -= type->GetLikelihood();
        if (remaining < 0) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

void GetGameItemTypesForSlot(int32_t slot, std::vector<CGameItemType*>& out)
{
    // Only the first slot is compared, so a type with several slots is found under its first one
    // alone. Asking for ITEM_SLOT_NONE also returns the types without slots.
    CollectItemTypes(out, [slot](const CGameItemType& type) { return type.GetSlotType(0) == slot; });
}

void GetGameItemTypesWithSlotTypes(const std::vector<int32_t>& slots, std::vector<CGameItemType*>& out)
{
    CollectItemTypes(out, [&slots](const CGameItemType& type) { return HasAllSlotTypes(slots, &type); });
}

void GetAccessoryGameItemTypes(std::vector<CGameItemType*>& out)
{
    CollectItemTypes(out, [](const CGameItemType& type) { return type.GetIsAccessory() != 0; });
}

void GetSellableGameItemTypes(std::vector<CGameItemType*>& out)
{
    CollectItemTypes(out, [](const CGameItemType& type) {
        // Takes the buying price at a neutral city factor of 1. A ShopValue of -1 comes through
        // GetValue unchanged and, like a value of 0, keeps the type out of the result.
        const int32_t value = type.GetValue(0, 1.0f);
        return value != 0 && value != -1;
    });
}

void SaveGameItemTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    std::lock_guard hold(GetItemTypeLock());
    WriteDefChildren(archive, GetItemTypeList().Items());
}

int LoadGameItemTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard hold(GetItemTypeLock());
    // Remembers where this load begins, so that a failure removes the types it added and leaves
    // the earlier ones listed.
    const size_t before = GetItemTypeList().Items().size();
    const uint32_t count = archive->ReadCount(MIN_DEF_CHILD_RECORD_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CGameItemType* type = new (std::nothrow) CGameItemType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading item types");
            break;
        }
        // The type is listed before it is read. If its record is broken, the clean-up below then
        // removes it together with the others from this load.
        GetItemTypeList().Append(type);
        // The type id is compared after Load, so a record that leaves the object with a different
        // id is refused as well.
        if (type->Load(archive) == 0 || type->GetTypeID() != CGameItemType::TYPE_ID) {
            archive->SetError("a game item type could not be read");
            break;
        }
    }
    // Failures inside the loop are recorded in the archive, so this one test covers a bad count, a
    // bad record and a lack of memory.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: GameItemType: the item type block could not be read");
        GetItemTypeList().DestroyFrom(before);
        return 0;
    }
    return 1;
}

void FinishGameItemTypes()
{
    GetItemTypeList().EndLoadAll();
}

void ResetGameItemTypes()
{
    std::lock_guard hold(GetItemTypeLock());
    for (CGameItemType* type : GetItemTypeList().Items()) {
        // The types stay in the list, so pointers held elsewhere remain valid and indexes do not
        // shift.
        type->Reset();
    }
}

void DestroyGameItemTypes()
{
    std::lock_guard hold(GetItemTypeLock());
    for (CGameItemType* type : GetItemTypeList().Items()) {
        // Resetting comes before the list lets go, so a type kept alive by a reference elsewhere
        // has been reset too.
        type->Reset();
    }
    GetItemTypeList().DestroyAll();
}

void RegisterItemTechUnlocks()
{
    std::lock_guard hold(GetItemTypeLock());
    for (CGameItemType* type : GetItemTypeList().Items()) {
        for (int32_t i = 0; i < type->GetPrereqCount(); ++i) {
            SmartPtr<CPrereqType> prereq;
            // GetPrereq has already added a reference; Attach takes it over, and the smart pointer
            // releases it at the end of each turn.
            prereq.Attach(type->GetPrereq(i));
            if (prereq && prereq->GetKind() == CPrereqType::KIND_TECH) {
                RegisterOneItemTechUnlock(*type, *prereq);
            }
        }
    }
}

std::unique_ptr<IDataDefTypeList> CreateGameItemTypeDefList()
{
    // The entries are matched to the fields of SRegistryDefCalls by position, so their order
    // matters. The table is static so that it outlives the driver built from it. The lambda is
    // there because CreateGameItemType returns a more specific pointer type than the one declared
    // for the call.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateGameItemType(name); },
        SaveGameItemTypes,
        LoadGameItemTypes,
        ResetGameItemTypes,
        DestroyGameItemTypes,
        FinishGameItemTypes,
    };
    return std::make_unique<CGameItemTypeDefList>(GetItemTypeList(), calls);
}

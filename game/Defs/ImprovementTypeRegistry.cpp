/*
 * Keeps every improvement type in one shared list and finds them by index, name, name hash or
 * technology. Three structures share the registry's lock: the list itself, a name table for
 * lookups, and an index from technology to types that holds references of its own. Because of
 * those references the index has to be cleared whenever types are reset, destroyed or replaced.
 * CImprovementTypeDefList plugs all this into the loading framework, whose finish passes attach
 * technology bonuses and link upgrades. The lock is recursive, so functions here call each other
 * while holding it.
 */
#include "game/Defs/ImprovementTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "platform/os/AsciiText.h"

#include <map>
#include <new>

namespace
{
CRefDefList<CImprovementType>& GetImprovementTypeRegistry()
{
    static CRefDefList<CImprovementType> registry("DeleteAllImprovementTypes");
    return registry;
}

// The first registered type of each name hash: a walk of the registry for
// each name made linking thousands of types quadratic. Guarded by the
// registry's lock.
CDefNameTable<CImprovementType>& GetImprovementTypeNameTable()
{
    static CDefNameTable<CImprovementType> table;
    return table;
}

CSpinningRecursiveMutex& GetImprovementTypeLock()
{
    return GetImprovementTypeRegistry().GetLock();
}

// Technology name hash -> type, one reference per entry; guarded by the
// registry's lock.
std::multimap<int32_t, CImprovementType*>& GetImprovementTypeTechIndex()
{
    static std::multimap<int32_t, CImprovementType*> index;
    return index;
}

// Compares by pointer: the question is whether this very bonus object is attached, not an equal
// one.
bool TechHoldsImprovementBonus(const CTechData& tech, const CTechBonus* bonus)
{
    for (int32_t i = 0; i < tech.GetTechBonusCount(); ++i) {
        if (tech.PeekTechBonus(i) == bonus) {
            return true;
        }
    }
    return false;
}

// Compares by improvement name, since the unlock bonus is created anew in each attach pass and its
// pointer would never match.
bool TechHoldsImprovementUnlock(const CTechData& tech, const CImprovementType& type)
{
    for (int32_t i = 0; i < tech.GetTechBonusCount(); ++i) {
        const auto* unlock = dynamic_cast<const CImprovementPrereqTechBonus*>(tech.PeekTechBonus(i));
        if (unlock != nullptr && platform::EqualsNoCase(unlock->GetImprovementName(), type.GetInternalName())) {
            return true;
        }
    }
    return false;
}

// The registry's view for the framework, with the tech-bonus passes and a
// technology index that follows the replace transaction.
class CImprovementTypeDefList : public CRefRegistryDefTypeList<CImprovementType>
{
public:
    CImprovementTypeDefList(CRefDefList<CImprovementType>& list, const SRegistryDefCalls& calls)
        : CRefRegistryDefTypeList<CImprovementType>(list, calls)
    {
    }

    // Passes not listed need no work here and still report success.
    int FinishLoading(EDataDefFinishPass pass) override
    {
        switch (pass) {
        case DATADEF_FINISH_TECH_BONUS:
            AttachImprovementPrereqTechBonuses();
            break;
        case DATADEF_FINISH_FURTHER:
            AttachImprovementTechBonuses();
            break;
        case DATADEF_FINISH_MAIN:
            EndLoadImprovementTypes();
            break;
        default:
            break;
        }
        return 1;
    }

    // The index must not keep the set-aside types alive past the commit;
    // after a rollback the restored types enter their links again.
    void BeginReplace() override
    {
        // Runs before the base sets the types aside, while the index still refers to the current
        // ones.
        ClearImprovementTypeTechIndex();
        CRefRegistryDefTypeList<CImprovementType>::BeginReplace();
    }

    void RollbackReplace() override
    {
        // Drops links made by the types being discarded. The relinking below must wait for the
        // base call, because only then does the list hold the restored types again.
        ClearImprovementTypeTechIndex();
        CRefRegistryDefTypeList<CImprovementType>::RollbackReplace();
        std::lock_guard hold(GetImprovementTypeLock());
        for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
            type->LinkTechnologies();
        }
    }
};
} // namespace

CImprovementType* FindOrCreateImprovementType(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        // No lookup could ever reach a nameless type, nor an improvement
        // name it: the element is skipped.
        EchoDebugMessage("WARNING: ImprovementType: an element without an internal name is skipped");
        return nullptr;
    }
    // Held from the lookup to the append, so two threads cannot both miss the name and register it
    // twice. FindImprovementTypeByName takes the same lock again, which its recursion allows.
    std::lock_guard hold(GetImprovementTypeLock());
    // A second element of the same name fills the same type further.
    if (CImprovementType* found = FindImprovementTypeByName(name)) {
        return found;
    }
    CImprovementType* type = new (std::nothrow) CImprovementType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateImprovementType: out of memory for improvement type %s",
                         name != nullptr ? name : "");
        return nullptr;
    }
    // The name is set before the type joins the list, so it is never registered without one.
    type->SetInternalName(name, 0);
    GetImprovementTypeRegistry().Append(type);
    // The caller's own reference, matching the one the lookup adds for a type that already
    // existed; either way the caller releases once.
    type->AddRef();
    return type;
}

int32_t GetImprovementTypeCount()
{
    return int32_t(GetImprovementTypeRegistry().GetCount());
}

CImprovementType* GetImprovementTypeByIndex(int32_t index)
{
    return GetImprovementTypeRegistry().GetAt(index);
}

// The result is referenced while the lock is still held, so it cannot be destroyed between the
// lookup and the caller's use.
CImprovementType* FindImprovementTypeByName(const char* name)
{
    std::lock_guard hold(GetImprovementTypeLock());
    CRefDefList<CImprovementType>& registry = GetImprovementTypeRegistry();
    CImprovementType* found = GetImprovementTypeNameTable().FindName(registry.Items(), registry.GetGeneration(), name);
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

CImprovementType* FindImprovementTypeByNameHash(int32_t nameHash)
{
    // Hash 0 stands for no name and is turned away before the lock is taken.
    if (nameHash == 0) {
        return nullptr;
    }
    std::lock_guard hold(GetImprovementTypeLock());
    CRefDefList<CImprovementType>& registry = GetImprovementTypeRegistry();
    CImprovementType* found = GetImprovementTypeNameTable().Find(registry.Items(), registry.GetGeneration(), nameHash);
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

void SaveImprovementTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    std::lock_guard hold(GetImprovementTypeLock());
    archive->WriteUInt32(uint32_t(GetImprovementTypeRegistry().Items().size()));
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        // A presence flag goes before each type; LoadImprovementTypes skips an entry whose flag is
        // 0.
        archive->WriteInt32(1);
        type->Save(archive);
    }
}

int LoadImprovementTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard hold(GetImprovementTypeLock());
    // Remembers where the loaded types begin, so a failure removes those alone. With 10 types
    // registered and the second of 3 failing, entries 10 and 11 go and the first 10 stay.
    const size_t before = GetImprovementTypeRegistry().Items().size();
    // Each entry takes at least its four-byte flag, which is the smallest size the count is
    // checked with.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        if (archive->ReadInt32() == 0) {
            continue;
        }
        CImprovementType* type = new (std::nothrow) CImprovementType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading improvement types");
            break;
        }
        // Registered before it is read, so a type that fails halfway is removed by the same
        // DestroyFrom as the complete ones.
        GetImprovementTypeRegistry().Append(type);
        if (type->Load(archive) == 0) {
            // Makes sure the archive is marked as failed even if the type returned 0 without doing
            // so; the cleanup below depends on that mark.
            archive->SetError("an improvement type could not be read");
            break;
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: ImprovementType: the improvement type block could not be read");
        GetImprovementTypeRegistry().DestroyFrom(before);
        return 0;
    }
    return 1;
}

void EndLoadImprovementTypes()
{
    std::lock_guard hold(GetImprovementTypeLock());
    // Each type's step adds its links to the types it upgrades to, so they
    // are dropped first: a second end of load then adds nothing.
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        type->ClearUpgradeLinks();
    }
    GetImprovementTypeRegistry().EndLoadAll();
}

// The types stay registered and keep their places; only their content is reset. The technology
// links are dropped first, since they came from the old content.
void ResetImprovementTypes()
{
    std::lock_guard hold(GetImprovementTypeLock());
    ClearImprovementTypeTechIndex();
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        type->Reset();
    }
}

void DestroyImprovementTypes()
{
    std::lock_guard hold(GetImprovementTypeLock());
    // The index holds a reference to each linked type, which would keep it alive after the list
    // let go of it.
    ClearImprovementTypeTechIndex();
    GetImprovementTypeRegistry().DestroyAll();
}

void AddImprovementTypeTechLink(const CTechData& tech, CImprovementType* type)
{
    if (type == nullptr) {
        return;
    }
    std::lock_guard hold(GetImprovementTypeLock());
    auto& index = GetImprovementTypeTechIndex();
    const auto range = index.equal_range(tech.GetNameHash());
    // Adding the same link again changes nothing, so a type with two prerequisites on one
    // technology is listed once and linking can be repeated.
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second == type) {
            return;
        }
    }
    type->AddRef();
    index.emplace(tech.GetNameHash(), type);
}

// Appends to out with a reference per type, and returns the number added by this call, not out's
// size.
int32_t GetImprovementTypesForTech(const CTechData* tech, std::vector<CImprovementType*>& out)
{
    if (tech == nullptr) {
        return 0;
    }
    std::lock_guard hold(GetImprovementTypeLock());
    int32_t added = 0;
    const auto range = GetImprovementTypeTechIndex().equal_range(tech->GetNameHash());
    for (auto entry = range.first; entry != range.second; ++entry) {
        entry->second->AddRef();
        out.push_back(entry->second);
        ++added;
    }
    return added;
}

void ClearImprovementTypeTechIndex()
{
    // The entries are moved out under the lock and released afterwards, so a release that deletes
    // a type finds the index already empty. When the caller holds the lock itself, as
    // ResetImprovementTypes does, the releases still run under it.
    std::multimap<int32_t, CImprovementType*> held;
    {
        std::lock_guard hold(GetImprovementTypeLock());
        held.swap(GetImprovementTypeTechIndex());
    }
    for (auto& entry : held) {
        entry.second->Release();
    }
}

// Gives each type's own bonuses to the technologies they name. Unknown technologies are skipped,
// and the check for bonuses already held lets the pass run twice without doubling any.
void AttachImprovementTechBonuses()
{
    std::lock_guard hold(GetImprovementTypeLock());
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        for (CTechBonus* bonus : type->GetTechBonuses()) {
            SmartPtr<CTechData> tech;
            tech.Attach(FindTechData(bonus->GetTech()));
            if (tech && !TechHoldsImprovementBonus(*tech, bonus)) {
                tech->AddTechBonus(bonus);
            }
        }
    }
}

// Gives each technology a bonus for every improvement it unlocks. The prerequisite's kind is not
// looked at: its attribute is tried as a technology name, and one that names none is skipped. The
// check by name keeps it to one unlock per type and technology, even with repeated prerequisites.
void AttachImprovementPrereqTechBonuses()
{
    std::lock_guard hold(GetImprovementTypeLock());
    for (CImprovementType* type : GetImprovementTypeRegistry().Items()) {
        for (const CPrereqType* prereq : type->GetPrereqs()) {
            SmartPtr<CTechData> tech;
            tech.Attach(FindTechData(prereq->GetAttribute().c_str()));
            if (!tech || TechHoldsImprovementUnlock(*tech, *type)) {
                continue;
            }
            CTechBonus* bonus = new (std::nothrow) CImprovementPrereqTechBonus(*type, prereq);
            if (bonus == nullptr) {
                EchoDebugMessage("ERROR: AttachImprovementPrereqTechBonuses: out of memory for the bonus of '%s'",
                                 type->GetInternalName());
                // Ends the whole pass; bonuses attached so far stay in place.
                return;
            }
            tech->AddTechBonus(bonus);
        }
    }
}

// The call table is static, so it outlives any list built with it. The entries are positional and
// must follow the member order of SRegistryDefCalls. The lambda is there because a function
// returning CImprovementType* does not convert to a pointer to one returning CDataDefObject*.
std::unique_ptr<IDataDefTypeList> CreateImprovementTypeDefList()
{
    // The clear pass resets every type, the destroy pass deletes them; the
    // end-of-load passes are the list's own.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return FindOrCreateImprovementType(name); },
        SaveImprovementTypes,
        LoadImprovementTypes,
        ResetImprovementTypes,
        DestroyImprovementTypes,
        EndLoadImprovementTypes,
    };
    return std::make_unique<CImprovementTypeDefList>(GetImprovementTypeRegistry(), calls);
}

/*
 * Keeps the game's unit formations in one shared list and finds them by name, index or troop
 * count. Formations are created by name or appended from an archive block, and
 * FinishUnitFormations is to run once they are all in. The registry reaches the same functions
 * through the call table at the end. Loops over the items hold the list's lock, and the functions
 * that return a formation leave the caller a reference to release.
 */
#include "game/Defs/UnitFormationList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/UnitFormation.h"
#include "platform/os/CrtRandom.h"

#include <mutex>
#include <new>

namespace
{
CRefDefList<CUnitFormation>& GetUnitFormationList()
{
    static CRefDefList<CUnitFormation> list("ReleaseUnitFormations");
    return list;
}

// The least a stored formation takes: the base form (four texts, three
// int32), the troop count and the position count.
constexpr size_t UNIT_FORMATION_MIN_BYTES = 4 * 4 + 3 * 4 + 4 + 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_UNIT_FORMATIONS = 4096;
// Even odds for each candidate when picking at random.
constexpr int UNIT_FORMATION_PICK_PERCENT = 50;
} // namespace

// Does not look for an existing formation first: two calls with the same name list two formations.
CUnitFormation* CreateUnitFormation(const char* name)
{
    CUnitFormation* formation = new (std::nothrow) CUnitFormation();
    if (formation == nullptr) {
        EchoDebugMessage("NewUnitFormation FAILED - out of memory");
        return nullptr;
    }
    if (name != nullptr) {
        formation->SetInternalName(name, 0);
    }
    GetUnitFormationList().Append(formation);
    formation->AddRef();
    return formation;
}

int32_t GetUnitFormationCount()
{
    return int32_t(GetUnitFormationList().GetCount());
}

CUnitFormation* GetUnitFormationByIndex(int32_t index)
{
    return GetUnitFormationList().GetAt(index);
}

CUnitFormation* FindUnitFormation(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetUnitFormationList().FindByExactName(name);
}

CUnitFormation* FindUnitFormationForTroopCount(int32_t troopCount, int32_t pickRandomly)
{
    CRefDefList<CUnitFormation>& list = GetUnitFormationList();
    std::lock_guard hold(list.GetLock());
    CUnitFormation* candidate = nullptr;
    for (CUnitFormation* formation : list.Items()) {
        if (formation == nullptr || formation->GetTroopCount() != troopCount) {
            continue;
        }
        // Set before the draw, so when no draw stops the loop the last match is returned instead
        // of null.
        candidate = formation;
        // A draw of 50 to 99 stops at this match and 0 to 49 moves on to the next. With three
        // matches the first is picked about half the time and the other two about a quarter each.
        // Without pickRandomly the first match wins and no random number is drawn; otherwise one
        // is used up per match reached, so the list's order also affects later draws.
        if (pickRandomly == 0 || platform::CrtRand() % 100 >= UNIT_FORMATION_PICK_PERCENT) {
            break;
        }
    }
    if (candidate != nullptr) {
        candidate->AddRef();
    }
    return candidate;
}

void SaveUnitFormations(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<CUnitFormation>& list = GetUnitFormationList();
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CUnitFormation* formation : list.Items()) {
        formation->Save(archive);
    }
}

int LoadUnitFormations(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CUnitFormation>& list = GetUnitFormationList();
    std::lock_guard hold(list.GetLock());
    const size_t before = list.Items().size();
    // The least size of a record is 36 bytes: 16 for the texts, 12 for the numbers, then 4 for
    // each of the two counts.
    const uint32_t count = archive->ReadCount(UNIT_FORMATION_MIN_BYTES);
    if (count > MAX_UNIT_FORMATIONS) {
        // The error keeps the loop from starting, so a count of 4097 goes straight to the failure
        // branch with nothing to drop.
        archive->SetError("LoadUnitFormations: more unit formations than any data set holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CUnitFormation* formation = new (std::nothrow) CUnitFormation();
        if (formation == nullptr) {
            archive->SetError("LoadUnitFormations: out of memory");
            break;
        }
        // Listed before it is read, so that DestroyFrom also drops a formation whose own record
        // failed, while those listed before the call stay.
        list.Append(formation);
        if (formation->Load(archive) == 0) {
            archive->SetError("LoadUnitFormations: a unit formation could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadUnitFormations: the unit formation block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetUnitFormations()
{
    CRefDefList<CUnitFormation>& list = GetUnitFormationList();
    std::lock_guard hold(list.GetLock());
    for (CUnitFormation* formation : list.Items()) {
        // Only the positions go; the formations stay listed with their names and troop counts.
        formation->Reset();
    }
}

void ReleaseUnitFormations()
{
    GetUnitFormationList().DestroyAll();
}

void FinishUnitFormations()
{
    GetUnitFormationList().EndLoadAll();
}

std::unique_ptr<IDataDefTypeList> CreateUnitFormationDefList()
{
    // The entries must follow the member order of SRegistryDefCalls. The last three functions have
    // the same signature, so swapping them would still compile and, for example, release the list
    // where it should only be reset. The table is static, so it outlives the list object made from
    // it.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateUnitFormation(name); },
        SaveUnitFormations,
        LoadUnitFormations,
        ResetUnitFormations,
        ReleaseUnitFormations,
        FinishUnitFormations,
    };
    return std::make_unique<CRefRegistryDefTypeList<CUnitFormation>>(GetUnitFormationList(), calls);
}

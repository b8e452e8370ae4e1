#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/SavedRecordFrame.h"

#include <string>
#include <vector>

namespace
{
// The smallest champion record: four empty names, four values and the
// record's length.
constexpr size_t CHAMPION_RECORD_MIN_BYTES = 9 * 4;

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A champion made from a record that proved unreadable leaves the game again.
void DropCreatedChampion(CUnit* champion)
{
    champion->Destroy(1, 0);
    champion->Release();
}
} // namespace

void CWorld::SaveCampaignProgression(CSaveArchive* archive)
{
    CPlayer* local = GetLocalPlayer();
    if (archive == nullptr || local == nullptr) {
        return;
    }
    local->SaveTechCampaignState(archive);
    local->WriteUnlockedSpells(archive);
    local->WriteStoredResources(archive);
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    // The champions join the sovereign: without one there is nothing for
    // them to join, and the next chapter's reader stops with the resources.
    if (!sovereign) {
        return;
    }
    sovereign->WriteState(archive);
    std::vector<CUnit*> champions;
    local->CollectChampionsExceptSovereign(champions);
    archive->WriteInt32(int32_t(champions.size()));
    for (CUnit* champion : champions) {
        SaveChampionRecord(archive, champion);
        champion->Release();
    }
}

int CWorld::LoadCampaignProgression(CSaveArchive* archive)
{
    CPlayer* local = GetLocalPlayer();
    // An empty archive: the chapter that ended had no local player to carry.
    if (archive == nullptr || local == nullptr || archive->GetRemaining() == 0) {
        return 0;
    }
    if (local->LoadTechCampaignState(archive) == 0 && !archive->HasError()) {
        // Without a technology manager the research state cannot be read
        // past, and nothing after it either.
        archive->SetError("campaign progression: the local player keeps no research state");
    }
    // Each reader has logged what it refused.
    if (archive->HasError() || local->ReadUnlockedSpells(archive) == 0 || local->ReadStoredResources(archive) == 0) {
        return 0;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    // A chapter that ended without a sovereign carried no more; one that
    // starts without a sovereign has none to give the rest to.
    if (sovereign && archive->GetRemaining() > 0) {
        if (sovereign->ReadState(archive) == 0) {
            archive->SetError("campaign progression: the sovereign's record is unreadable");
            return 0;
        }
        const uint32_t count = archive->ReadCount(CHAMPION_RECORD_MIN_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            LoadChampionRecord(archive, sovereign.Get());
        }
        if (archive->HasError()) {
            return 0;
        }
    }
    // The main screen's empire tree shows the carried player's units anew.
    TreeRefreshRequested.store(1);
    // The main screen's panels show the carried player meanwhile.
    GetGamePresentation().RequestMainScreenRefresh();
    DebugMessage("Loading campaign data - Complete");
    return 1;
}

void CWorld::SaveChampionRecord(CSaveArchive* archive, CUnit* champion)
{
    if (archive == nullptr || champion == nullptr) {
        return;
    }
    archive->WriteString(champion->GetName());
    archive->WriteString(TextOrEmpty(champion->GetUnitTypeName()));
    archive->WriteString(TextOrEmpty(champion->GetFormationName()));
    archive->WriteString(TextOrEmpty(champion->GetGroupingTypeName()));
    archive->WriteInt32(champion->GetLevel());
    archive->WriteInt32(champion->GetUnitClass() == UNIT_CLASS_NPC_CHAMP ? 1 : 0);
    archive->WriteInt32(champion->GetTroopCount());
    archive->WriteInt32(champion->GetRoamRadius());
    CSavedRecordLengthWriter length(archive);
    champion->WriteState(archive);
    length.Finish();
}

int CWorld::LoadChampionRecord(CSaveArchive* archive, CUnit* sovereign, CUnit** created)
{
    if (created != nullptr) {
        *created = nullptr;
    }
    if (archive == nullptr || sovereign == nullptr) {
        return 0;
    }
    std::string name;
    std::string typeName;
    std::string formationName;
    std::string groupingName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    // The grouping's troop count chooses the formation again (SetGroupingType).
    archive->ReadString(formationName);
    archive->ReadString(groupingName);
    const int32_t level = archive->ReadInt32();
    const bool npcChampion = archive->ReadInt32() != 0;
    // The troops follow from the grouping; the count is kept for the record.
    archive->ReadInt32();
    const int32_t roamRadius = archive->ReadInt32();
    CSavedRecordLengthReader length(archive, "campaign champion");
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::LoadChampionRecord: the record of champion '%s' is cut short", name.c_str());
        return 0;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(typeName.c_str()));
    if (!type) {
        EchoDebugMessage("WARNING: Couldn't find unit type %s on campaign load", typeName.c_str());
        return length.SkipRest();
    }
    const int32_t owner = sovereign->GetOwner();
    const int32_t x = sovereign->GetTileX();
    const int32_t y = sovereign->GetTileY();
    // Its items come with its record: none are made for it here.
    CWorldUnit* made = npcChampion ? CreateNPCChampion(owner, name.c_str(), x, y, 1, type.Get(), level, NO_ID,
                                                       roamRadius, 1)
                                   : CreateChampion(owner, name.c_str(), x, y, 1, type.Get(), level, NO_ID,
                                                    roamRadius, 1);
    CUnit* champion = dynamic_cast<CUnit*>(made);
    if (champion == nullptr) {
        if (made != nullptr) {
            made->Release();
        }
        EchoDebugMessage("WARNING: CWorld::LoadChampionRecord: champion '%s' of type %s could not be made",
                         name.c_str(), typeName.c_str());
        return length.SkipRest();
    }
    SmartPtr<CUnitGroupingType> grouping;
    grouping.Attach(FindUnitGroupingType(groupingName.c_str()));
    if (grouping && grouping.Get() != champion->GetGroupingType()) {
        champion->SetGroupingType(grouping.Get());
    }
    if (champion->ReadState(archive) == 0 || length.Finish() == 0) {
        if (!archive->HasError()) {
            archive->SetError("campaign champion record unreadable");
        }
        DropCreatedChampion(champion);
        return 0;
    }
    champion->JoinArmyWith(sovereign);
    if (created != nullptr) {
        *created = champion;
    } else {
        champion->Release();
    }
    return 1;
}

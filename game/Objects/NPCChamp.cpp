/*
 * Sets up the actions a wandering champion offers and keeps them in step with its recruited flag.
 * The constructor starts it as recruitable and not exploring; SetRecruited swaps those two actions
 * once it has joined a player. The save and state records both consist of the champion's own part
 * followed by one 32-bit word, so readers and writers must keep that order. Both readers raise the
 * flag through SetRecruited so that the actions follow it.
 */
#include "game/Objects/NPCChamp.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/World/IGameContext.h"

namespace
{
// Dynasty succession; no wandering champion may take part in it.
constexpr int32_t ACTION_DYNASTY = 17;
constexpr int32_t ACTION_CAMPAIGN_ONLY = 26;

bool AreDynastiesEnabled()
{
    // Rules that are not loaded count as dynasties switched off, so the constructor then leaves
    // the action list alone.
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr && static_cast<const SOrvaneRuleValues&>(*defs).EnableDynasties != 0;
}
} // namespace

CNPCChamp::CNPCChamp(int32_t notSovereign, CUnitType* unitType, CUnitGroupingType* groupingType,
                     CUnitFormation* formation)
    : CChampion(notSovereign, unitType, groupingType, formation)
{
    AddAvailableAction(ACTION_RECRUIT_CHAMPION);
    RemoveAvailableAction(ACTION_AUTO_EXPLORE);
    if (AreDynastiesEnabled()) {
        RemoveAvailableAction(ACTION_DYNASTY);
    }
    if (!GetGameContext().IsCampaign()) {
        RemoveAvailableAction(ACTION_CAMPAIGN_ONLY);
    }
}

void CNPCChamp::SetRecruited(int32_t recruited)
{
    m_Recruited = recruited != 0 ? 1 : 0;
    // Only joining changes the actions: passing 0 clears the flag but neither gives the recruit
    // action back nor takes auto-exploring away.
    if (m_Recruited != 0) {
        RemoveAvailableAction(ACTION_RECRUIT_CHAMPION);
        AddAvailableAction(ACTION_AUTO_EXPLORE);
    }
}

int CNPCChamp::Load(CSaveArchive* archive)
{
    if (CChampion::Load(archive) == 0) {
        return 0;
    }
    const int32_t recruited = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CNPCChamp::Load: record of champion '%s' ends early", GetName().c_str());
        return 0;
    }
    // Only a stored 1 counts as recruited; 0, 2 or -1 leave the champion a wanderer.
    m_Recruited = 0;
    if (recruited == 1) {
        SetRecruited(1);
    }
    return 1;
}

int CNPCChamp::Save(CSaveArchive* archive)
{
    if (CChampion::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Recruited);
    return archive->HasError() ? 0 : 1;
}

int CNPCChamp::WriteState(CSaveArchive* archive)
{
    if (CChampion::WriteState(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Recruited);
    return archive->HasError() ? 0 : 1;
}

int CNPCChamp::ReadState(CSaveArchive* archive)
{
    if (CChampion::ReadState(archive) == 0) {
        return 0;
    }
    const int32_t recruited = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CNPCChamp::ReadState: state of champion '%s' ends early", GetName().c_str());
        return 0;
    }
    m_Recruited = 0;
    if (recruited == 1) {
        SetRecruited(1);
    }
    return 1;
}

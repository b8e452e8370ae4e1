// A unit's army as the saved army records and the spawn events see it: the
// leader's group of members, each member referring back to its leader.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

uint32_t CUnit::GetArmyMemberCount() const
{
    return GetGroupedObjectCount();
}

CUnit* CUnit::GetArmyMember(uint32_t index) const
{
    if (index >= GetArmyMemberCount()) {
        return nullptr;
    }
    CBasicGameObject* object = GetGroupedObject(index);
    CUnit* member = dynamic_cast<CUnit*>(object);
    if (member == nullptr && object != nullptr) {
        object->Release();
    }
    return member;
}

int32_t CUnit::AddArmyMember(CUnit* member, int32_t /*quiet*/)
{
    if (member == nullptr || member == this || IsInGroup(member) != 0) {
        return 0;
    }
    if (member->IsInArmy()) {
        member->LeaveArmy();
    }
    if (AddToGroup(member) == 0) {
        return 0;
    }
    member->SetArmy(this);
    member->m_FollowedUnitId = -1;
    // The army sees as its leader does; the member's own sight goes.
    member->RemoveSightSource();
    CalculateMaxMoves();
    MarkPowerRatingDirty(1);
    if (m_AnimationStatus != 0) {
        m_AnimationStatus = 0;
        m_GraphicsDirty = IsOnScreen() ? 1 : m_GraphicsDirty;
    }
    if (const CWorld* world = GetWorld(); world != nullptr && member->GetOwner() == world->LocalPlayerIndex) {
        GetGamePresentation().OnLocalUnitJoined(member, this, nullptr);
    }
    return 1;
}

void CUnit::OnGameLoaded()
{
    AfterLoad();
    // The portrait key is not saved: computed again from what the unit wears.
    UpdateAppearanceKey();
    RejoinSavedArmy();
    std::vector<COrvaneGameModifierInstance*> instances = GetModifierInstances();
    for (COrvaneGameModifierInstance* instance : instances) {
        ApplyModifierEffect(instance, 0);
        if (instance != nullptr) {
            instance->Release();
        }
    }
}

void CUnit::RejoinSavedArmy()
{
    // A member's record keeps its leader's id, not the link: it joins again
    // once its player's units are all read, so an army moves as one after a
    // load as it did before the save.
    if (m_Army != nullptr || m_ArmyId == -1) {
        return;
    }
    const int32_t leaderId = m_ArmyId;
    const CWorld* world = GetWorld();
    CUnit* leader = world != nullptr ? world->GetUnitByID(leaderId) : nullptr;
    if (leader == nullptr || leader->AddArmyMember(this, 0) == 0) {
        EchoDebugMessage("WARNING: CUnit::OnGameLoaded: unit %d cannot rejoin the army of unit %d; it stands alone",
                         int(GetObjectID()), int(leaderId));
        m_ArmyId = -1;
    }
    if (leader != nullptr) {
        leader->Release();
    }
}

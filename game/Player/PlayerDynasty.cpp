/*
 * Hands the player's dynasty questions and changes on to the one CDynasty it holds a reference to,
 * adding the current world where the dynasty's call takes one. Without a dynasty, or without a
 * world where one is needed, a change is dropped silently and a question answers 0 or false.
 * Callers get no sign of this, so SetDynasty has to come before a member is added or taken over.
 */
#include "game/Player/Player.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/World/World.h"

void CPlayer::SetDynasty(CDynasty* dynasty)
{
    // The new reference is taken before the old one is released; otherwise setting the dynasty
    // already held could destroy it in between. Null just clears the field.
    if (dynasty != nullptr) {
        dynasty->AddRef();
    }
    ReleaseAndNull(m_Dynasty);
    m_Dynasty = dynasty;
}

void CPlayer::AddDynastyMember(CDynastyMember* member)
{
    CWorld* world = GetWorld();
    if (m_Dynasty == nullptr || world == nullptr) {
        return;
    }
    m_Dynasty->AddMember(*world, member);
}

void CPlayer::TakeOverDynastyMember(CDynastyMember* member, bool removeFromOld)
{
    CWorld* world = GetWorld();
    if (m_Dynasty != nullptr && world != nullptr) {
        m_Dynasty->TakeOverMember(*world, member, removeFromOld);
    }
}

int32_t CPlayer::CountMarriageCandidates() const
{
    const CWorld* world = GetWorld();
    return m_Dynasty != nullptr && world != nullptr ? m_Dynasty->CountMarriageCandidates(*world) : 0;
}

bool CPlayer::IsHeadSpouseUnit(const CMobileGameObject* unit) const
{
    const CWorld* world = GetWorld();
    return m_Dynasty != nullptr && world != nullptr && m_Dynasty->IsHeadSpouseUnit(*world, unit);
}

void CPlayer::RenameDynastyMemberOfUnit(const CMobileGameObject* unit, const char* name)
{
    if (m_Dynasty != nullptr) {
        m_Dynasty->RenameMemberOfUnit(unit, name);
    }
}

bool CPlayer::IsDynastyHeadMarried() const
{
    return m_Dynasty != nullptr && m_Dynasty->IsHeadMarried();
}

bool CPlayer::WasHeadSpouseKilledBy(int32_t playerIndex) const
{
    const CWorld* world = GetWorld();
    return m_Dynasty != nullptr && world != nullptr && m_Dynasty->WasHeadSpouseKilledBy(*world, playerIndex);
}

void CPlayer::SetKillerOfDynastyUnit(int32_t unitId, int32_t playerIndex)
{
    if (m_Dynasty != nullptr) {
        m_Dynasty->SetKillerOfUnit(unitId, playerIndex);
    }
}

// The outpost upgrades attached to an outpost: held by the outpost, off the
// map themselves, and the bonuses they add to the outpost's.
#include "game/Objects/Improvement.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/ImprovementType.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>

// The list keeps its own reference, taken before the upgrade is unregistered, and
// ReleaseAttachedUpgrades gives it back. A null upgrade is ignored.
void CImprovement::AttachUpgrade(CImprovement* upgrade)
{
    if (upgrade == nullptr) {
        return;
    }
    upgrade->AddRef();
    m_AttachedUpgrades.push_back(upgrade);
    upgrade->SetRegistered(false);
    upgrade->m_AttachedToOutpostID = GetObjectID();
}

// Erasing the entry does not release it, so the reference the list held is still outstanding when
// this returns true. The rebuild is requested even if the upgrade was not listed.
bool CImprovement::DetachUpgrade(CImprovement* upgrade)
{
    const auto found = std::find(m_AttachedUpgrades.begin(), m_AttachedUpgrades.end(), upgrade);
    const bool listed = found != m_AttachedUpgrades.end();
    if (listed) {
        m_AttachedUpgrades.erase(found);
    }
    RequestRebuild(true);
    return listed;
}

// Types are compared by pointer, so the caller must pass the same type object that the upgrade
// holds. With onlyComplete at 0, an upgrade still under construction counts as well.
bool CImprovement::HasAttachedUpgradeOfType(const CImprovementType* type, int32_t onlyComplete) const
{
    for (const CImprovement* upgrade : m_AttachedUpgrades) {
        if (upgrade->m_Type == type && (onlyComplete == 0 || upgrade->IsConstructionComplete())) {
            return true;
        }
    }
    return false;
}

// Appends to the vector without clearing it, and adds a reference for each entry, which the caller
// has to release.
void CImprovement::CollectAttachedUpgrades(std::vector<CImprovement*>& out, int32_t onlyComplete) const
{
    for (CImprovement* upgrade : m_AttachedUpgrades) {
        if (onlyComplete == 0 || upgrade->IsConstructionComplete()) {
            upgrade->AddRef();
            out.push_back(upgrade);
        }
    }
}

// Asks about this improvement's own type and owner, so an upgrade answers for itself. For an
// enemy-only type owned by player 2, player 5 is affected only while player 2 is at war with 5.
// Without a type, or if the owner cannot be found, no war is required.
bool CImprovement::OutpostBonusAppliesTo(int32_t playerIndex) const
{
    if (m_Type != nullptr && m_Type->GetOutpostBonusesFriendlyOnly() != 0 && playerIndex != GetOwner()) {
        return false;
    }
    if (m_Type == nullptr || m_Type->GetOutpostBonusesEnemyOnly() == 0) {
        return true;
    }
    const CPlayer* owner = PeekWorldPlayer(GetOwner());
    return owner == nullptr || owner->IsAtWarWith(playerIndex);
}

void CImprovement::CollectOutpostBonusSources(std::vector<CImprovement*>& out, int32_t includeSelf,
                                              int32_t playerIndex) const
{
    for (CImprovement* upgrade : m_AttachedUpgrades) {
        if (upgrade->IsConstructionComplete() && upgrade->OutpostBonusAppliesTo(playerIndex)) {
            upgrade->AddRef();
            out.push_back(upgrade);
        }
    }
    // The outpost itself goes in last and without the completion and player tests its upgrades had
    // to pass, so includeSelf alone decides. It carries a reference like the other entries.
    if (includeSelf != 0) {
        const_cast<CImprovement*>(this)->AddRef();
        out.push_back(const_cast<CImprovement*>(this));
    }
}

// The three totals are added to and not reset here, so the caller must set their starting values.
// The outpost's own type is counted first, whatever the player; only the upgrades are filtered by
// completion and playerIndex.
bool CImprovement::EvaluateOutpostBonus(bool (COrvaneGameModifier::*test)() const, float& added,
                                        float& multiplied, float& percent, const char* strVal,
                                        int32_t playerIndex) const
{
    bool found = false;
    if (m_Type != nullptr) {
        found = m_Type->AccumulateModifierValuesWhere(test, added, multiplied, percent, strVal);
    }
    for (const CImprovement* upgrade : m_AttachedUpgrades) {
        if (upgrade->m_Type != nullptr && upgrade->IsConstructionComplete() &&
            upgrade->OutpostBonusAppliesTo(playerIndex)) {
            const CImprovementType& type = *upgrade->m_Type;
            // The call must stay on the left of the ||. If the outpost had already set found to
            // true, the reverse order would skip the call and lose this upgrade's values.
            found = type.AccumulateModifierValuesWhere(test, added, multiplied, percent, strVal) || found;
        }
    }
    return found;
}

// Turns the stored ids into held pointers, so the world must already contain the upgrades when
// this runs. With no ids pending it does nothing, not even a rebuild.
void CImprovement::ResolveAttachedUpgrades()
{
    if (m_PendingAttachedIDs.empty()) {
        return;
    }
    CWorld* world = GetWorld();
    for (int32_t id : m_PendingAttachedIDs) {
        CBasicGameObject* object = world != nullptr ? world->GetImprovementByID(id) : nullptr;
        CImprovement* upgrade = dynamic_cast<CImprovement*>(object);
        if (upgrade != nullptr) {
            m_AttachedUpgrades.push_back(upgrade);   // the lookup's reference
        } else {
            EchoDebugMessage("WARNING: CImprovement::ResolveAttachedUpgrades: outpost %d names upgrade %d, which the "
                             "world does not hold; left out",
                             GetObjectID(), id);
            // An object that is found but is not an improvement fails the cast. No list entry
            // takes over its reference, so it is released here.
            if (object != nullptr) {
                object->Release();
            }
        }
    }
    // Ids that failed are dropped too and not tried again: with 7 and 9 pending and 9 missing, the
    // list gains 7 and a second call returns at once.
    m_PendingAttachedIDs.clear();
    // The finished upgrades are drawn on the outpost's own graphic.
    RequestRebuild(true);
}

void CImprovement::ReleaseAttachedUpgrades()
{
    for (CImprovement* upgrade : m_AttachedUpgrades) {
        upgrade->Release();
    }
    // Clearing keeps released pointers out of the list, so a second call has nothing to release
    // twice.
    m_AttachedUpgrades.clear();
}

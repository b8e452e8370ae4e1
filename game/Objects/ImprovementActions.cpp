// The actions the map offers on an improvement: raze or upgrade an outpost,
// upgrade a finished improvement, rename an outpost; and their texts.
#include "game/Objects/Improvement.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "game/World/GameText.h"

namespace
{
// GetActionName uses the action number as an index here, so the entries must stay in the order of
// the action numbers.
const char* const IMPROVEMENT_ACTION_KEYS[] = {"RazeOutpost", "Upgrade", "UpgradeOutpost", "Rename"};
} // namespace

// Decides only whether an action is offered at all. CanPerformAction starts from this answer and
// adds the conditions that can still block an offered action.
bool CImprovement::IsActionAvailable(uint32_t action, int32_t playerIndex) const
{
    const bool owned = playerIndex == GetOwner();
    switch (action) {
    case ACTION_RAZE_OUTPOST:
    case ACTION_UPGRADE_OUTPOST:
        return owned && IsStandaloneOutpost();
    case ACTION_UPGRADE: {
        if (!owned || m_ConstructionComplete == 0 || m_Type == nullptr) {
            return false;
        }
        // The owner's own technologies decide which upgrade is offered.
        SmartPtr<CImprovementType> upgrade;
        // The smart pointer holds the upgrade just long enough to test it. A null result means
        // that nothing is on offer for this owner.
        upgrade.Attach(m_Type->GetAvailableUpgrade(GetOwnerPlayer(), nullptr));
        return static_cast<bool>(upgrade);
    }
    case ACTION_RENAME:
        return IsStandaloneOutpost();
    default:
        return false;
    }
}

// The reason is written only when an outpost has no city to serve. Any other refusal leaves the
// string untouched, and a caller that wants no text may pass null.
bool CImprovement::CanPerformAction(uint32_t action, int32_t playerIndex, std::string* reason) const
{
    if (!IsActionAvailable(action, playerIndex)) {
        return false;
    }
    switch (action) {
    case ACTION_UPGRADE: {
        SmartPtr<CImprovementType> upgrade;
        // m_Type needs no null test here, because IsActionAvailable has already refused an upgrade
        // for an improvement without a type.
        upgrade.Attach(m_Type->GetAvailableUpgrade(GetOwnerPlayer(), nullptr));
        // The player's own build check stands in for the full one of the
        // cities: the upgrade's prerequisites must hold for the owner.
        return upgrade && upgrade->ArePrerequisitesSatisfied(GetOwnerPlayer());
    }
    case ACTION_UPGRADE_OUTPOST:
        if (m_ServedCityID == -1) {
            if (reason != nullptr) {
                *reason = GetGameText("MainGameWnd", "OutpostUpgradeNoCity");
            }
            return false;
        }
        return true;
    default:
        return true;
    }
}

// The result tells whether a raze went through, not whether the action succeeded. An owner razing
// an outpost gets 1, while an upgrade that was posted and a screen that was opened both give 0,
// the same as a refusal.
int32_t CImprovement::PerformAction(uint32_t action, int32_t playerIndex)
{
    if (!CanPerformAction(action, playerIndex, nullptr)) {
        return 0;
    }
    switch (action) {
    case ACTION_RAZE_OUTPOST:
        // Through the owner's request, so that every machine razes it.
        if (CPlayer* owner = GetOwnerPlayer()) {
            owner->RequestDestroyPioneerImprovement(this, nullptr, 0);
        }
        return 1;
    case ACTION_UPGRADE: {
        CWorld* world = GetWorld();
        SmartPtr<CImprovementType> upgrade;
        // CanPerformAction hands back only a yes or no, so the upgrade type is looked up again to
        // have something to post.
        upgrade.Attach(m_Type->GetAvailableUpgrade(GetOwnerPlayer(), nullptr));
        if (world != nullptr && upgrade) {
            world->PostBuildWildImprovement(GetOwner(), upgrade.Get(), GetTileX(), GetTileY(), 1);
        }
        return 0;
    }
    case ACTION_UPGRADE_OUTPOST:
    case ACTION_RENAME:
        // Nothing on the improvement changes here. Both actions share this call, and the action
        // number passed along tells them apart.
        GetGamePresentation().OpenImprovementActionScreen(this, int32_t(action));
        return 0;
    default:
        return 0;
    }
}

const char* CImprovement::GetActionName(uint32_t action)
{
    // The count comes from the table itself: with four keys, 0 to 3 pass and 4 gives null. As the
    // parameter is unsigned, a -1 passed in becomes a huge value and is refused too.
    if (action >= sizeof(IMPROVEMENT_ACTION_KEYS) / sizeof(IMPROVEMENT_ACTION_KEYS[0])) {
        return nullptr;
    }
    const char* text = FindGameText("ImprovementActions", IMPROVEMENT_ACTION_KEYS[action]);
    return text;
}

const char* CImprovement::GetActionHotkey(uint32_t action)
{
    return action == ACTION_RAZE_OUTPOST ? "RazeOutpost_Hotkey" : nullptr;
}

const char* CImprovement::GetActionIcon(uint32_t action)
{
    return action == ACTION_RAZE_OUTPOST ? "Action_Raze.png" : nullptr;
}

const char* CImprovement::GetActionInvalidIcon(uint32_t action)
{
    return action == ACTION_RAZE_OUTPOST ? "Action_Raze_Invalid.png" : nullptr;
}

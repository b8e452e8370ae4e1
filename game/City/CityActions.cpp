// The numbered actions of the city screens: whether each is available now
// (with the reason the player is shown when not) and performing it, which
// opens a screen or posts the action's city event. Also the local owner's
// notice of a finished building and the hub's name for the screens.
#include "game/City/City.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
constexpr const char* CITY_ACTIONS_TABLE = "CityActions";

// A null reason means the caller wants only the yes or no, so no text is looked up or formatted.
// The args must suit the fallback's placeholders: Text for %s, Int for %d.
void SetCityActionReason(std::string* reason, const char* key, std::initializer_list<SFormatArg> args,
                         const char* fallback)
{
    if (reason != nullptr) {
        *reason = FormatCheckedText(key, GetGameText(CITY_ACTIONS_TABLE, key), fallback, args);
    }
}

// The shown text of where a modifier instance came from.
const char* CityActionSourceText(const COrvaneGameModifierInstance& instance)
{
    // The display name wins, and the plain source name stands in when it is empty. Callers format
    // the returned pointer at once, while they still hold the modifier lock or a reference to the
    // instance.
    return !instance.GetSourceDisplayName().empty() ? instance.GetSourceDisplayName().c_str()
                                                    : instance.GetSourceName().c_str();
}

// False for a null instance or one without a modifier, so callers can pass list entries unchecked.
// The modType tells a city's own modifier ("City") from its owner's ("Player").
bool IsDisableTraining(const COrvaneGameModifierInstance* instance, const char* modType)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    return modifier != nullptr && platform::EqualsNoCase(modifier->ModType.c_str(), modType) &&
           platform::EqualsNoCase(modifier->Attribute.c_str(), "DisableTraining");
}
} // namespace

// The checks run in order: the owner's gold, the building manager, the city's modifiers, then the
// owner's. The first refusal decides the reason. A missing building manager counts as permission,
// and a missing owner skips both the gold check and the owner's modifiers.
int32_t CCity::CanTrainUnits(std::string* reason) const
{
    const bool allowed = m_BuildingManager == nullptr || m_BuildingManager->IsTrainingAllowed() != 0;
    const CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    // Only debt blocks training: 0 gold passes, -0.5 does not. This comes before the building
    // manager's answer so that a player in debt is told about the money even when both apply.
    if (owner != nullptr && owner->GetGold() < 0.0f) {
        SetCityActionReason(reason, "TrainUnitNoMoney", {}, "No gold to train units");
        return 0;
    }
    // This refusal gives no text; the caller's string stays as it was.
    if (!allowed) {
        return 0;
    }
    {
        // The list's instances are borrowed, so the lock stays held until the source's name has
        // been formatted into the reason.
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
            if (IsDisableTraining(instance, "City")) {
                SetCityActionReason(reason, "TrainUnitDisabled", {SFormatArg::Text(CityActionSourceText(*instance))},
                                    "Training disabled by %s");
                return 0;
            }
        }
    }
    // The owner's "DisableTraining" counts only when the city has none.
    if (owner != nullptr) {
        for (uint32_t i = 0; i < owner->GetNumTemporaryModifiers(); ++i) {
            SmartPtr<COrvaneGameModifierInstance> instance;
            // Attach takes over the reference that GetTemporaryModifier returned, so it is dropped
            // at the end of each pass and on the early return too.
            instance.Attach(owner->GetTemporaryModifier(i));
            if (IsDisableTraining(instance.Get(), "Player")) {
                SetCityActionReason(reason, "TrainUnitDisabled",
                                    {SFormatArg::Text(CityActionSourceText(*instance.Get()))},
                                    "Training disabled by %s");
                return 0;
            }
        }
    }
    return 1;
}

// A withReason of 0 suppresses the text even when a string is passed.
int32_t CCity::CanPerformUIAction(int32_t action, int32_t withReason, std::string* reason) const
{
    return CanPerformAction(action, withReason != 0 ? reason : nullptr);
}

// Go by the return value, not by whether reason was filled: several refusals leave it untouched,
// and an available rush writes its price there.
int32_t CCity::CanPerformAction(int32_t action, std::string* reason) const
{
    const CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    // An owner can only come from a world, so past this check the cases below use both without
    // testing them again.
    if (owner == nullptr) {
        return 0;
    }
    const IGameContext& context = GetGameContext();
    switch (action) {
    case CITY_ACTION_NONE:
    case CITY_ACTION_UNIT_ACT:
    case CITY_ACTION_AI_DEBUG: return 0;
    case CITY_ACTION_BUILD:
        // A city on its way out of the game builds nothing more.
        if (IsBeingRemoved()) {
            SetCityActionReason(reason, "BuildImprovementDisabled", {SFormatArg::Text("the city is being removed")},
                                "Cannot build: %s");
            return 0;
        }
        return 1;
    case CITY_ACTION_TRAIN: return CanTrainUnits(reason);
    case CITY_ACTION_RUSH: {
        if (owner->IsCityActionAvailable(CITY_ACTION_RUSH) == 0 || m_BuildingManager == nullptr ||
            IsProductionQueueEmpty()) {
            return 0;
        }
        if (m_RushedThisTurn != 0) {
            SetCityActionReason(reason, "RushProduction_OncePerTurn", {}, "Production was rushed this turn already");
            return 0;
        }
        float cost = 0.0f;
        int32_t valid = 1;
        cost = GetRushCost(&valid);
        // GetRushCost clears valid when its price cannot be used; the rush is then refused without
        // a text.
        if (valid == 0) {
            return 0;
        }
        std::string costText;
        FormatNumber(costText, cost, 1, false);
        // Exactly enough is enough: with a cost of 50, 50 gold passes and 49.5 is refused. Both
        // outcomes show the price, which is why it is formatted first.
        if (owner->GetGold() < cost) {
            SetCityActionReason(reason, "RushProduction_NotEnoughGold", {SFormatArg::Text(costText.c_str())},
                                "Not enough gold to rush (%s)");
            return 0;
        }
        SetCityActionReason(reason, "RushProduction_Valid", {SFormatArg::Text(costText.c_str())}, "Rush for %s gold");
        return 1;
    }
    case CITY_ACTION_DETAILS: return 1;
    case CITY_ACTION_TALK: {
        const int32_t ownerIndex = GetOwnerPlayerId();
        if (world->GetLocalPlayer() == nullptr || context.IsCampaign() || ownerIndex == world->LocalPlayerIndex ||
            world->IsWildCreaturesPlayer(ownerIndex) != 0 || world->IsWildlandsPlayer(ownerIndex) != 0) {
            return 0;
        }
        // In a single-player game any owner left after the tests above can be talked to; in
        // multiplayer only a computer player can.
        return !context.IsMultiplayer() || world->IsPlayerAI(ownerIndex) != 0 ? 1 : 0;
    }
    case CITY_ACTION_RENAME: return context.IsCampaign() ? 0 : 1;
    case CITY_ACTION_RAZE: {
        if (owner->IsCityActionAvailable(CITY_ACTION_RAZE) == 0) {
            return 0;
        }
        const COrvaneDefs* defs = GetGlobalDefs();
        // Without the defs there is no waiting time. If they ask for 5 turns and 3 have passed,
        // the reason says 2 turns remain; at 5 the city can be razed.
        if (defs == nullptr || m_TurnsSinceOwnerChange >= defs->OwnershipTurnsBeforeCanRaze) {
            return 1;
        }
        SetCityActionReason(reason, "RazeDisabled_TooFewTurns",
                            {SFormatArg::Int(defs->OwnershipTurnsBeforeCanRaze - m_TurnsSinceOwnerChange)},
                            "The city can be razed in %d turns");
        return 0;
    }
    // An action number without a rule here counts as available; PerformUIAction then does nothing
    // for it and still returns 1.
    default: return 1;
    }
}

// Availability is checked again here, so a caller need not have asked first. A return of 1 means
// that check passed, not that the action has already taken effect.
int32_t CCity::PerformUIAction(int32_t action)
{
    if (CanPerformAction(action, nullptr) == 0) {
        return 0;
    }
    IGamePresentation& presentation = GetGamePresentation();
    const int32_t ownerIndex = GetOwnerPlayerId();
    switch (action) {
    case CITY_ACTION_BUILD:
        presentation.OpenCityActionScreen(this, action);
        MarkLotCachesStale();
        OpenTutorialPage("UI_FIRSTPRESS_CITYBUILDBTN", ownerIndex, m_Hub);
        break;
    case CITY_ACTION_TRAIN:
        presentation.OpenCityActionScreen(this, action);
        OpenTutorialPage("UI_FIRSTPRESS_TRAINUNIT", ownerIndex, m_Hub);
        break;
    case CITY_ACTION_RUSH: {
        float cost = 0.0f;
        int32_t valid = 1;
        // CanPerformAction hands back the price only as text, so the number is computed anew for
        // the request.
        cost = GetRushCost(&valid);
        if (valid != 0) {
            RequestRushProduction(cost);
        }
        break;
    }
    case CITY_ACTION_DETAILS:
        presentation.OpenCityActionScreen(this, action);
        OpenTutorialPage("UI_FIRSTPRESS_CITYDETAILS", ownerIndex, m_Hub);
        break;
    case CITY_ACTION_TALK:
    case CITY_ACTION_RENAME: presentation.OpenCityActionScreen(this, action); break;
    case CITY_ACTION_RAZE: {
        const CWorld* world = GetWorld();
        if (world != nullptr && ownerIndex == world->LocalPlayerIndex) {
            // The confirmation posts the raze request.
            presentation.OpenCityActionScreen(this, action);
        } else {
            // Razing may drop the last other reference to this city, so one is held until Raze has
            // returned.
            SmartPtr<CCity> hold(this);
            Raze();
        }
        break;
    }
    default: break;
    }
    return 1;
}

// Acts only for the local player's own cities. A negative owner is rejected first, since it could
// otherwise match a negative LocalPlayerIndex.
void CCity::ReportBuildingFinished(CImprovement* improvement)
{
    const CWorld* world = GetWorld();
    if (improvement == nullptr || world == nullptr || GetOwnerPlayerId() < 0 ||
        GetOwnerPlayerId() != world->LocalPlayerIndex) {
        return;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(improvement->GetImprovementType(true));
    // An improvement without a type is reported under its own name. The pointer stays good because
    // type is held to the end of the function.
    const char* typeName = type.Get() != nullptr ? type->GetDisplayName().c_str() : improvement->GetName().c_str();
    const std::string text = FormatCheckedText("building finished report", GetGameText("ReportItem", "BuildingFinishedMsg"),
                                               "%s has finished building %s",
                                               {SFormatArg::Text(m_Name.c_str()), SFormatArg::Text(typeName)});
    IGamePresentation& presentation = GetGamePresentation();
    presentation.PlaySound("sfx\\click_cutton1_2", 0, 0);
    // City hubs and improvements without a type get the sound but no report item. The icon below
    // also relies on the type being present.
    if (type.Get() == nullptr || type->IsCityHub() != 0) {
        return;
    }
    // If the allocation fails, the report is skipped and the game goes on.
    if (auto* item = new (std::nothrow) CReportItem()) {
        // This reference covers the setup and the call to ShowReportItem; after Release the item
        // lives on only if something else took its own.
        item->AddRef();
        item->SetText(text);
        item->SetIconImage(type->GetDrawnIcon(improvement->GetArtStyle().c_str()));
        item->SetFocusObject(improvement);
        presentation.ShowReportItem(item, 0);
        item->Release();
    }
}

// Without a hub, out is emptied rather than left with earlier text.
void CCity::GetHubNameText(std::string& out) const
{
    out = m_Hub != nullptr ? m_Hub->GetName() : std::string();
}

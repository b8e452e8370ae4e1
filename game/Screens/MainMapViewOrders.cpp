// The world map view's clicks: a left click selects, a right click gives
// the selected units their move or attack order, double clicks open a
// unit's details or a city's screens, a shift click the lore book; and the
// view's own selection, which wires the key sets and the main game screen
// to the selected object.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/AskDeclareWarMessageData.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Screens/EmpireTreeEntries.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <strings.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* ORDER_WARNING_TEXTS = "Warnings";
constexpr const char* CAMPAIGN_WARNING_PICTURE = "Gfx\\Medallions\\Weapons_Medallion_Full.png";

// The campaign's allies, by their faction's internal name, and what the
// player is told when a unit is ordered against one of them.
struct SCampaignKingdom
{
    // Compared with the target owner's internal faction name, ignoring case.
    const char* faction;
    // A text key looked up in the ORDER_WARNING_TEXTS section, not the message itself.
    const char* warning;
};
// A faction with no row here gets no message box; the unit is still sent to the ground point. A
// new row needs a matching text key in the same section.
constexpr SCampaignKingdom CAMPAIGN_KINGDOMS[] = {
    {"MainCampaign_KingdomOfEstmere", "Campaign_CannotAttackEstmere"},
    {"MainCampaign_KingdomOfBrannock", "Campaign_CannotAttackBrannock"},
    {"MainCampaign_KingdomOfVarnholt", "Campaign_CannotAttackVarnholt"},
    {"MainCampaign_KingdomOfSolmere", "Campaign_CannotAttackSolmere"},
};

// Returns the text key for the owner's faction, or null when there is no owner, no faction name or
// no matching row. For example, "maincampaign_kingdomofsolmere" matches the last row despite its
// case and gives "Campaign_CannotAttackSolmere". Callers must test for null before they look the
// text up.
const char* FindCampaignWarning(const CPlayer* owner)
{
    const char* faction = owner != nullptr ? owner->GetFactionInternalName() : nullptr;
    if (faction == nullptr) {
        return nullptr;
    }
    for (const SCampaignKingdom& kingdom : CAMPAIGN_KINGDOMS) {
        if (strcasecmp(faction, kingdom.faction) == 0) {
            return kingdom.warning;
        }
    }
    return nullptr;
}

// Accepts null, and a true result also proves that the object is a CUnit, which OrderAtGroundPoint
// relies on for its static_cast. The test for local >= 0 keeps an object whose owner is -1 from
// matching when there is no local player.
bool IsLocalPlayersLiveUnit(const CBasicGameObject* object, int32_t local)
{
    return object != nullptr && dynamic_cast<const CUnit*>(object) != nullptr && !object->IsDestroyed() &&
           local >= 0 && object->GetOwner() == local;
}

// The move to the ground point with no target; nothing for a unit on its
// way already.
void SendToGround(CUnit& unit, const SVector3& ground)
{
    if (unit.IsMovingAlongPath()) {
        return;
    }
    unit.RequestSetDestinationToPosition(ground, nullptr, 0);
}

// The city a city improvement belongs to, with a reference, or null.
CCity* TakeCityOf(const CImprovement& improvement)
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetCityByID(improvement.GetOwnerCityID()) : nullptr;
}

// Runs a city action for the improvement that was clicked, and returns 0 when nothing was done. It
// acts only for an improvement of the local player that belongs to a city, and only after
// CanPerformUIAction agrees. The double clicks share it, one for building and one for training.
int32_t PerformCityUIAction(CBasicGameObject* picked, int32_t action)
{
    auto* improvement = dynamic_cast<CImprovement*>(picked);
    if (improvement == nullptr || improvement->GetOwner() != GetLocalPlayerIndex()) {
        return 0;
    }
    SmartPtr<CCity> city;
    city.Attach(TakeCityOf(*improvement));
    if (!city) {
        return 0;
    }
    std::string reason;
    if (city->CanPerformUIAction(action, 1, &reason) == 0) {
        return 0;
    }
    return city->PerformUIAction(action);
}
} // namespace

// Modes are served first, and each of them consumes the click; only the default path goes on to
// change the selection. That path drops the old selection before it makes the new one, so a click
// on empty ground leaves nothing selected.
int CMainMapViewWindow::OnLeftClick(int32_t x, int32_t y, uint32_t /*flags*/)
{
    UpdateViewport();
    switch (m_Mode) {
    case MODE_ORDER:
        // The mode must still be MODE_ORDER during this call: OnRightClick has no case for it and
        // falls through to OrderAtGroundPoint, which asks IsOrderMode() to choose its rules.
        // Resetting the mode first would turn the click into a plain right click. The reset
        // afterwards also covers the early returns in OrderAtGroundPoint that leave the mode
        // alone.
        OnRightClick(x, y, 0);
        SetDefaultMode();
        return 1;
    case MODE_ROAD_TARGET:
        EndBuildRoadMode();
        return 1;
    case MODE_SPELL_TARGET:
        // Without a valid hover tile the click is used up but targeting goes on, so the player can
        // try another tile. With one, targeting ends even if the spell could not be cast because
        // there is no army panel and no caster.
        if (m_HoverTileValid != 0) {
            // The tile the hover tested: the one under the highlight.
            int32_t tileX = 0;
            int32_t tileY = 0;
            GetTileHighlightTile(&tileX, &tileY);
            CMainGameWnd* screen = GetMainGameWnd();
            if (screen != nullptr && (screen->IsArmyPanelShown() || m_Caster)) {
                CastSpellAt(tileX, tileY);
            }
            EndSpellTargeting();
        }
        return 1;
    case MODE_CITY_BUILD: {
        // PickObjectAt hands over a reference, so its result is attached rather than assigned; the
        // same holds at each pick in this file.
        SmartPtr<CBasicGameObject> under;
        under.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
        float ground[3] = {0.0f, 0.0f, 0.0f};
        GetGroundPoint(ground, int16_t(x), int16_t(y));
        OnCityBuildModeClick(ground, under.Get());
        return 1;
    }
    case MODE_AUTO_PAN:
        return 1;
    default:
        break;
    }
    const CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    SmartPtr<CBasicGameObject> picked;
    picked.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
    if (mapper != nullptr) {
        // The object a click there selects: the army or city that holds
        // what was hit, or the next of a stack.
        SMapPosition at{0.0f, 0.0f, 0.0f};
        bool ground = false;
        if (picked) {
            at = picked->GetPosition();
        } else {
            float point[3] = {0.0f, 0.0f, 0.0f};
            GetGroundPoint(point, int16_t(x), int16_t(y));
            at = SMapPosition{point[0], point[1], 0.0f};
            ground = true;
        }
        // The mapper's answer replaces the raw pick, so hitting one member can select what holds
        // it. If it has no answer, an object that was hit directly stays picked.
        if (CBasicGameObject* selects = mapper->UpdateHoverPick(at, 0, false)) {
            picked = SmartPtr<CBasicGameObject>(selects);
        } else if (ground) {
            picked.Reset();
        }
    }
    if (!picked) {
        SetSelectedObject(nullptr);
        return 1;
    }
    // A destroyed object is never selected. Clicking one clears the selection, unless that object
    // is itself still selected, in which case nothing changes.
    if (picked->IsDestroyed()) {
        if (!picked->IsSelected()) {
            SetSelectedObject(nullptr);
        }
        return 1;
    }
    SetSelectedObject(nullptr);
    DeselectCities();
    SelectObjectOnMap(picked.Get(), 1, 0, 0);
    auto* unit = dynamic_cast<CUnit*>(picked.Get());
    const int32_t local = world != nullptr ? world->LocalPlayerIndex : -1;
    // Selecting one's own unit wakes it: an order state other than 0 or 3 goes back to 0, while
    // those two are left as they are. A unit in state 2, for instance, ends in state 0.
    if (unit != nullptr && unit->GetOwner() == local && unit->GetOrderState() != 0 && unit->GetOrderState() != 3) {
        unit->SetOrderState(0);
        if (GetGameContext().IsMultiplayer()) {
            // The status is built after the reset, so what is posted in multiplayer describes the
            // unit with its new order state.
            unit->PostMoveStatus(CObjectMoveStatus(*unit), 0);
        }
        // A woken unit that can still move is reported to the player's list of units awaiting
        // orders; one that can't move is not.
        if (unit->CanMove()) {
            if (CPlayer* player = world->GetLocalPlayer()) {
                player->UpdateUnitAwaitingOrders(unit);
            }
        }
    }
    return 1;
}

// In a targeting or building mode the right click belongs to that mode and gives no order.
// Otherwise, MODE_ORDER included, it becomes an order at the ground point under the cursor.
int CMainMapViewWindow::OnRightClick(int32_t x, int32_t y, uint32_t /*flags*/)
{
    UpdateViewport();
    switch (m_Mode) {
    case MODE_CITY_BUILD:
        UpdateCityBuildMode();
        return 1;
    case MODE_SPELL_TARGET:
        EndSpellTargeting();
        return 1;
    case MODE_ROAD_TARGET: {
        // The object on the ground point's tile names the road's target.
        float ground[3] = {0.0f, 0.0f, 0.0f};
        GetGroundPoint(ground, int16_t(x), int16_t(y));
        SmartPtr<CBasicGameObject> under;
        if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
            under.Attach(mapper->GetObjectAtPosition(SMapPosition{ground[0], ground[1], 0.0f}));
        }
        OnRoadTargetClick(under.Get());
        return 1;
    }
    case MODE_AUTO_PAN:
        return 1;
    default:
        break;
    }
    float point[3] = {0.0f, 0.0f, 0.0f};
    GetGroundPoint(point, int16_t(x), int16_t(y));
    OrderAtGroundPoint(SVector3{point[0], point[1], point[2]}, x, y);
    return 1;
}

// Works in two stages. The first looks at the one object selected on the main screen and may
// settle the click itself, by a greeting, a recruiting or a refusal, which sets handled. Only if
// it doesn't are orders sent, first through the main screen and then, if that declines, to each
// unit in the mapper's selection. x and y are the same click in view coordinates and must match
// ground.
void CMainMapViewWindow::OrderAtGroundPoint(const SVector3& ground, int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t local = world->LocalPlayerIndex;
    if (const CTriggerManager* triggers = GetTriggerManager()) {
        // While a trigger disables movement for the local player the click does nothing at all,
        // greetings included.
        if (triggers->IsRestrictionActive(CGameRestriction::KIND_DISABLE_MOVEMENT, local) != 0) {
            return;
        }
    }
    SmartPtr<CUnit> target;
    {
        CWorldUnit* found = world->FindUnitAtPosition(ground);
        target.Attach(dynamic_cast<CUnit*>(found));
        // FindUnitAtPosition returns a reference. When the cast fails, target holds null and would
        // never release it, so it is given back by hand.
        if (found != nullptr && !target) {
            found->Release();
        }
    }
    // A unit inside a city doesn't count as a target; the click is then treated as one on the
    // ground there.
    if (target && (target->IsDestroyed() || target->IsInCity())) {
        target.Reset();
    }
    SmartPtr<CImprovement> improvement;
    improvement.Attach(world->GetImprovementAtPosition(ground));
    if (improvement && improvement->IsDestroyed()) {
        improvement.Reset();
    }
    const bool orderMode = IsOrderMode();

    bool handled = false;
    {
        SmartPtr<CBasicGameObject> selected;
        if (CMainGameWnd* screen = GetMainGameWnd()) {
            selected.Attach(screen->GetSelectedObject());
        }
        if (IsLocalPlayersLiveUnit(selected.Get(), local)) {
            CPlayer* owner = world->GetPlayer(selected->GetOwner());
            // The static_cast is sound because IsLocalPlayersLiveUnit has just checked the type
            // with a dynamic_cast.
            auto* own = static_cast<CUnit*>(selected.Get());
            // Applies outside order mode only. In order mode a click on a unit of a player one is
            // at peace with goes on to the attack checks below instead of opening a conversation.
            if (target && !orderMode && owner != nullptr && target->GetOwner() != owner->GetPlayerIndex() &&
                !owner->IsAtWarWith(target->GetOwner())) {
                // At peace: a greeting, or the recruiting of a wandering
                // champion, in place of an order.
                if (!IsChampNPCPlayer(target->GetOwner())) {
                    target->PerformUnitAction(CUnit::ACTION_NEGOTIATE, 0, owner->GetPlayerIndex());
                } else if (auto* champion = dynamic_cast<CNPCChamp*>(target.Get())) {
                    std::string tip;
                    std::string text;
                    if (champion->CheckRecruitable(owner->GetPlayerIndex(), own, &tip, &text) != 0) {
                        target->PerformUnitAction(CUnit::ACTION_RECRUIT_CHAMPION, 0, owner->GetPlayerIndex());
                    }
                }
                // Set even when the champion can't be recruited, so the selected unit doesn't walk
                // towards it as a side effect of the click.
                handled = true;
            }
            if (orderMode && target && owner != nullptr) {
                // An owner bound not to attack the target's owner gets no order at all, instead of
                // a move to the same spot.
                handled = handled || owner->IsBoundNotToAttack(target->GetOwner());
            }
            // Order mode refuses the player's own improvements and those of players one is bound
            // not to attack. A refusal already made because of the unit target stays in force.
            if (orderMode && improvement && owner != nullptr) {
                if (improvement->GetOwner() == owner->GetPlayerIndex()) {
                    handled = true;
                } else {
                    handled = handled || owner->IsBoundNotToAttack(improvement->GetOwner());
                }
            }
            // Order mode needs something to aim at: on bare ground no order goes out, and the mode
            // simply ends at the bottom.
            if (orderMode && !target && !improvement) {
                handled = true;
            }
        }
    }

    if (!handled) {
        CMainGameWnd* screen = GetMainGameWnd();
        // The main screen gets the first chance to give the order. If it takes it, the loop below
        // must not run, or the units could be ordered twice.
        if (screen != nullptr && screen->OrderSelectedUnitsAt(x, y, target.Get())) {
            return;
        }
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        // The selection is copied, with references held, so the loop doesn't depend on the
        // mapper's own list staying unchanged while orders are given.
        std::vector<SmartPtr<CBasicGameObject>> selection;
        if (mapper != nullptr) {
            for (CBasicGameObject* object : mapper->GetSelection()) {
                selection.emplace_back(object);
            }
        }
        // A target the local player can't see is handled as plain ground, so the unit is sent
        // there without a target and without any question or warning about its owner.
        const bool usableTarget = target && !target->IsHiddenFromLocalPlayer();
        const bool campaign = GetGameContext().IsCampaign();
        for (const SmartPtr<CBasicGameObject>& object : selection) {
            auto* unit = dynamic_cast<CUnit*>(object.Get());
            // Units inside an army are skipped and get no order of their own here. The first test
            // also rejects null, so it has to come before IsInArmy().
            if (!IsLocalPlayersLiveUnit(unit, local) || unit->IsInArmy()) {
                continue;
            }
            if (target && target->GetObjectID() == unit->GetObjectID()) {
                // The click was on this unit itself: it stands, and the units
                // after it get no order.
                if (!unit->IsMovingAlongPath()) {
                    unit->CancelDestination();
                }
                return;
            }
            if (!usableTarget) {
                SendToGround(*unit, ground);
                continue;
            }
            unit->SetFacing(unit->GetDirectionToTile(target->GetTileX(), target->GetTileY()));
            unit->SetOrderState(0);
            const int32_t targetOwner = target->GetOwner();
            CPlayer* owner = world->GetPlayer(unit->GetOwner());
            // The target goes along with the order only if it belongs to the same player or to one
            // already at war with the unit's owner. All other owners fall to the branches below,
            // which never send the unit with a target.
            if (targetOwner == unit->GetOwner() || (owner != nullptr && owner->IsAtWarWith(targetOwner))) {
                unit->RequestSetDestinationToPosition(ground, target.Get(), 0);
            } else if (!campaign) {
                // Outside the campaign an attack at peace needs a declaration of war first. The
                // unit is paused and the question is put; no destination is requested here.
                if (unit->CanAttack(target.Get(), 0)) {
                    unit->SetMovementPaused(true);
                    AskDeclareWar(owner, unit, targetOwner, target.Get());
                }
            } else if (!unit->IsMovingAlongPath()) {
                if (const char* warning = FindCampaignWarning(world->GetPlayer(targetOwner))) {
                    GetGamePresentation().ShowMessageBox(GetGameText(ORDER_WARNING_TEXTS, "Campaign_CannotAttackOthersTitle"),
                                                         GetGameText(ORDER_WARNING_TEXTS, warning),
                                                         CAMPAIGN_WARNING_PICTURE, 0);
                }
                unit->RequestSetDestinationToPosition(ground, nullptr, 0);
            }
        }
    }
    SetDefaultMode();
}

// Empty ground leaves the build or road mode. A unit opens its details whoever owns it, while an
// improvement is selected before its city's build action runs.
void CMainMapViewWindow::OnDoubleClick(int32_t x, int32_t y)
{
    UpdateViewport();
    SmartPtr<CBasicGameObject> picked;
    picked.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
    if (!picked) {
        if (m_Mode == MODE_CITY_BUILD) {
            UpdateCityBuildMode();
        } else if (m_Mode == MODE_ROAD_TARGET) {
            EndBuildRoadMode();
        }
        return;
    }
    if (auto* unit = dynamic_cast<CUnit*>(picked.Get())) {
        GetGamePresentation().OpenUnitDetailsImmediate(unit);
        return;
    }
    if (dynamic_cast<CImprovement*>(picked.Get()) != nullptr) {
        SelectObjectOnMap(picked.Get(), 0, 0, 0);
        PerformCityUIAction(picked.Get(), CCity::CITY_ACTION_BUILD);
    }
}

// The counterpart of OnDoubleClick for training: it doesn't select the improvement first, and
// units get no response because PerformCityUIAction accepts improvements only.
int CMainMapViewWindow::OnRightDoubleClick(int32_t x, int32_t y)
{
    UpdateViewport();
    SmartPtr<CBasicGameObject> picked;
    picked.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
    if (!picked) {
        if (m_Mode == MODE_CITY_BUILD) {
            UpdateCityBuildMode();
        } else if (m_Mode == MODE_ROAD_TARGET) {
            EndBuildRoadMode();
        }
        return 1;
    }
    PerformCityUIAction(picked.Get(), CCity::CITY_ACTION_TRAIN);
    return 1;
}

// Acts in the default mode only, so a shift click can't interrupt targeting or building. It
// returns 0 even after opening an entry, unlike the other click handlers, which return 1 when they
// take the click.
int CMainMapViewWindow::OnShiftClick(int32_t x, int32_t y)
{
    if (!IsDefaultMode()) {
        return 0;
    }
    SmartPtr<CBasicGameObject> picked;
    picked.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
    if (picked && !picked->IsDestroyed()) {
        GetGamePresentation().OpenLoreBookEntry(picked.Get());
    }
    return 0;
}

int CMainMapViewWindow::OnMiddleDoubleClick(int32_t /*x*/, int32_t /*y*/)
{
    return 0;
}

// Brings the panels and key sets in line with the object. The key targets are cleared first and
// then at most one is set, according to the object's kind, so keys can't act on the previous
// selection.
void CMainMapViewWindow::SelectObject(CBasicGameObject* object, int32_t centre, int32_t skipFeedback, int32_t atOnce)
{
    if (object == nullptr) {
        return;
    }
    auto* improvement = dynamic_cast<CImprovement*>(object);
    // While building, only improvements may be selected; anything else leaves the current city,
    // its panel and its keys untouched.
    if (m_Mode == MODE_CITY_BUILD && improvement == nullptr) {
        return;
    }
    const int32_t local = GetLocalPlayerIndex();
    CMainGameWnd* screen = GetMainGameWnd();
    // The empire tree follows a selected unit of the local player: its row
    // shows what the unit is now.
    if (auto* selectedUnit = dynamic_cast<CUnit*>(object);
        screen != nullptr && selectedUnit != nullptr && selectedUnit->GetOwner() == local) {
        if (CEmpireTreeBaseEntryWnd* entry = screen->FindEmpireTreeUnit(selectedUnit)) {
            entry->Refresh();
        }
    }
    // atOnce centres the view by itself: with centre 0 and atOnce 1 the view still moves.
    if (centre != 0 || atOnce != 0) {
        CenterOnObject(object, atOnce);
    }
    if (skipFeedback == 0) {
        if (auto* selectable = dynamic_cast<CSelectableObject*>(object)) {
            selectable->PlaySelectionSound();
        } else {
            EchoDebugMessage("ERROR: dynamic cast from BasicGameObject to SelectableGameObject FAILED in "
                             "CSectorMapper::SelectBasicGameObject");
        }
    }
    // These must be cleared before the switch, because several of its branches return without
    // setting a target. Selecting a goodie hut, for example, leaves all three empty.
    SetUnitKeysTarget(nullptr);
    SetCityKeysTarget(nullptr);
    SetImprovementKeysTarget(nullptr);
    switch (object->GetKind()) {
    case GAME_OBJECT_KIND_UNIT: {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr) {
            return;
        }
        if (unit->GetArmyMemberCount() != 0) {
            OpenTutorialPage("UI_FIRSTSELECT_ARMYUNIT", unit->GetOwner(), nullptr);
        }
        if (screen != nullptr) {
            screen->ShowUnitPanel(unit);
        }
        SetUnitKeysTarget(unit);
        return;
    }
    case GAME_OBJECT_KIND_GOODIE_HUT:
    case GAME_OBJECT_KIND_QUEST_LOCATION:
    case GAME_OBJECT_KIND_ORVANE_SHARD:
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
        if (screen != nullptr) {
            screen->ShowObjectPanel(object);
        }
        return;
    case GAME_OBJECT_KIND_IMPROVEMENT: {
        if (improvement == nullptr) {
            return;
        }
        SmartPtr<CCity> city;
        city.Attach(TakeCityOf(*improvement));
        // An improvement without a city gets the plain object panel and the improvement keys; one
        // with a city is shown as that city and gets the city keys instead.
        if (!city) {
            if (screen != nullptr) {
                screen->ShowObjectPanel(object);
            }
            SetImprovementKeysTarget(improvement);
            return;
        }
        if (screen != nullptr) {
            screen->ShowCityPanel(city.Get());
        }
        SetCityKeysTarget(city.Get());
        // Selecting a city while building carries the mode over to it: the mode is begun again
        // with this city, no improvement is chosen yet, and the build list is pointed at the city
        // before it is shown.
        if (m_Mode == MODE_CITY_BUILD) {
            UpdateCityBuildMode();
            BeginCityBuildMode(city.Get());
            ChooseImprovement(nullptr);
            if (CBuildListWnd* buildList = GetBuildListWnd()) {
                buildList->SetCity(city.Get());
                buildList->Show();
            }
        }
        if (city->GetOwnerPlayerId() == local) {
            OpenTutorialPage("UI_FIRSTSELECT_PLAYERCITY", local, nullptr);
        }
        return;
    }
    default:
        return;
    }
}

// Undoes the key wiring of SelectObject. An improvement may have set either the city keys or its
// own, depending on whether it had a city, so both are cleared.
void CMainMapViewWindow::DeselectObject(CBasicGameObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (dynamic_cast<CUnit*>(object) != nullptr) {
        SetUnitKeysTarget(nullptr);
    } else if (dynamic_cast<CImprovement*>(object) != nullptr) {
        SetCityKeysTarget(nullptr);
        SetImprovementKeysTarget(nullptr);
    }
    // Done for every kind of object, including those that have no keys to clear.
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        screen->RefreshSelectionPortraitFor(object);
    }
}

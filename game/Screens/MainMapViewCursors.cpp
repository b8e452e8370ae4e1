// The world map view's cursor and hover tooltip: what a click at the mouse
// would do (attack, talk, recruit, cast, demolish, clear) and what lies
// under it (a unit, a hut, a quest location, a hoard, a city tile too close
// to another city's improvements), decided together on each hover.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/ICamera.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/GoodieHutInfoCard.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/QuestLocationInfoCard.h"
#include "game/Screens/InfoCards/ResourceHoardInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
constexpr const char* CURSOR_ARROW = "Arrow.png";
constexpr const char* CURSOR_HOURGLASS = "Hourglass.png";
constexpr const char* CURSOR_SWORDS_RED = "Swords_Red.png";
constexpr const char* CURSOR_SWORDS_YELLOW = "Swords_Yellow.png";
constexpr const char* CURSOR_SWORDS_INVALID = "Swords_Invalid.png";
constexpr const char* CURSOR_TALK = "Talk_Cursor.png";
constexpr const char* CURSOR_TALK_INVALID = "Talk_Cursor_Invalid.png";
constexpr const char* CURSOR_WAND = "Wand_Cursor.png";
constexpr const char* CURSOR_WAND_INVALID = "Wand_Cursor_Invalid.png";
constexpr const char* CURSOR_DESTROY = "Destroy_Cursor.png";
constexpr const char* CURSOR_DESTROY_INVALID = "Destroy_Cursor_Invalid.png";
constexpr const char* CURSOR_CLEAR = "Clear_Cursor.png";
constexpr const char* CURSOR_CLEAR_INVALID = "Clear_Cursor_Invalid.png";
constexpr const char* TOO_CLOSE_TABLE = "Warnings";
constexpr const char* TOO_CLOSE_KEY = "CityBuildImpsTooClose";
constexpr const char* TOO_CLOSE_FALLBACK = "Improvements of two cities must stand at least %d tiles apart.";
constexpr int32_t FOREST_CATEGORY = 3;
constexpr uint32_t OBJECT_DESTROYED_FLAG = 0x100;

int32_t g_ToolTipRefresh[2] = {-1, -1};

// The world is between turns: the computer players move, no game end waits.
bool IsCursorWorldBusy(const CWorld& world)
{
    return world.WorldReady.load() == 0 && world.GameEndState.load() == CWorld::OUTCOME_RUNNING;
}

// The local player's turn is over and it waits for the others.
bool IsCursorPlayerWaiting(const CPlayer& player)
{
    return player.IsTurnEnded() != 0;
}

// The text a city tile too near another city's improvements explains.
std::string TooCloseText()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t distance = defs != nullptr ? defs->MinDistancesBetweenImprovements : 1;
    const char* format = FindGameText(TOO_CLOSE_TABLE, TOO_CLOSE_KEY);
    return FormatScreenText("Warnings: CityBuildImpsTooClose", format != nullptr ? format : TOO_CLOSE_FALLBACK,
                            TOO_CLOSE_FALLBACK, {SFormatArg::Int(distance)});
}

// The cursor over a unit of another owner while a unit of the local player
// is selected.
const char* ChooseUnitCursor(const CWorld& world, const CPlayer& local, const CUnit& selected,
                             CBasicGameObject& hovered, bool orderMode)
{
    const int32_t owner = hovered.GetOwner();
    if (local.IsAtWarWith(owner) || orderMode) {
        return world.WorldReady.load() == 0 || IsCursorPlayerWaiting(local) ? CURSOR_HOURGLASS : CURSOR_SWORDS_RED;
    }
    if (!IsChampNPCPlayer(owner)) {
        if (GetGameContext().IsCampaign()) {
            return CURSOR_ARROW;
        }
        const CPlayer* other = world.GetPlayer(owner);
        // Another human answers greetings only through its own player.
        return other != nullptr && !other->IsAI() ? CURSOR_TALK_INVALID : CURSOR_TALK;
    }
    auto* champion = dynamic_cast<CNPCChamp*>(&hovered);
    std::string tip;
    std::string text;
    return champion != nullptr && champion->CheckRecruitable(local.GetPlayerIndex(), &selected, &tip, &text) != 0
               ? CURSOR_TALK
               : CURSOR_TALK_INVALID;
}
} // namespace

void RequestMapToolTipRefresh(int32_t first, int32_t second)
{
    g_ToolTipRefresh[0] = first;
    g_ToolTipRefresh[1] = second;
}

int CMainMapViewWindow::OnMouseMove(int32_t /*code*/, MWin* /*source*/, int32_t x, int32_t y)
{
    const bool demolishing = IsCityBuildMode() && m_DemolishMode != 0;
    // While the camera glides the tooltip stays as it is: what lies under
    // the cursor is still moving.
    if (const ICamera* camera = GetScene() != nullptr ? GetCamera() : nullptr) {
        if (camera->IsMoving(1.0f, 0.001f)) {
            if (IsOrderMode()) {
                SetCursor(CURSOR_SWORDS_INVALID, 0);
            } else if (demolishing) {
                UpdateDemolishCursor(x, y, nullptr);
            } else if (!IsSpellTargetMode()) {
                SetCursor(CURSOR_ARROW, 1);
            }
            return 0;
        }
    }
    const bool force = g_ToolTipRefresh[0] != -1 || g_ToolTipRefresh[1] != -1;
    g_ToolTipRefresh[0] = -1;
    g_ToolTipRefresh[1] = -1;

    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    SmartPtr<CBasicGameObject> selectedObject;
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        selectedObject.Attach(screen->GetSelectedObject());
    }
    auto* selected = dynamic_cast<CUnit*>(selectedObject.Get());
    const bool ownSelected =
        selected != nullptr && world != nullptr && selected->GetOwner() == world->LocalPlayerIndex;

    SmartPtr<CToolTipData> current;
    current.Attach(GetToolTipData());
    SmartPtr<CToolTipData> candidate;
    bool same = false;
    bool cursorChosen = false;

    // A plain text goes to the basic tooltip window; the shown one stays
    // while it reads the same.
    const auto offerText = [&](const std::string& text) {
        if (!force && current && current->GetWindowKind() == TOOLTIP_WINDOW_BASIC && current->GetText() == text) {
            same = true;
        } else {
            candidate = SmartPtr<CToolTipData>(CToolTipData::CToolTipDataWithText(text.c_str(), TOOLTIP_WINDOW_BASIC));
        }
    };
    if (IsSpellTargetMode() && !m_SpellReason.empty()) {
        offerText(m_SpellReason);
    }

    SmartPtr<CBasicGameObject> object;
    object.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
    if (object && (object->GetFlags() & OBJECT_DESTROYED_FLAG) != 0) {
        object.Reset();
    }
    // The card of the object, built on the stack and placed beside its
    // tile. The card the card window built its rows from answers for what
    // is shown (a card of the view's that the window found the same as its
    // own was never built): while it answers the same (same subject,
    // nothing it shows changed) it stays, and becomes the view's card
    // again after the mouse came back. Otherwise a heap copy of the new
    // card goes up; asked for a refresh, it is built even when the window
    // finds it the same, once.
    const auto offerCard = [&](auto& card) {
        card.SetAnchorToTile(true);
        CInfoCardWnd* cards = GetInfoCardWnd();
        CToolTipData* built = cards != nullptr ? cards->GetHeldCard() : nullptr;
        CToolTipData* shown = built != nullptr ? built : current.Get();
        if (!force && shown != nullptr && shown->IsSameToolTip(&card)) {
            same = true;
            if (shown != current.Get()) {
                candidate = SmartPtr<CToolTipData>(shown);
            }
        } else {
            using TCard = std::remove_reference_t<decltype(card)>;
            TCard* copy = new (std::nothrow) TCard(card);
            if (copy != nullptr && force) {
                copy->SetRefreshOnce(true);
            }
            candidate = SmartPtr<CToolTipData>(copy);
        }
    };
    if (object && !candidate && !same) {
        const int32_t kind = object->GetKind();
        if (IsCityBuildMode() && !demolishing && kind != GAME_OBJECT_KIND_CITY_TILE) {
            // Building: only the city's tiles explain themselves.
        } else if (kind == GAME_OBJECT_KIND_UNIT) {
            if (auto* unit = dynamic_cast<CUnit*>(object.Get())) {
                CUnitToolTipData card(unit, unit->IsArmy() ? 1 : 0);
                offerCard(card);
                if (ownSelected && local != nullptr && !IsSpellTargetMode() &&
                    unit->GetOwner() != selected->GetOwner()) {
                    SetCursor(ChooseUnitCursor(*world, *local, *selected, *unit, IsOrderMode()), 0);
                    cursorChosen = true;
                }
            }
        } else if (kind == GAME_OBJECT_KIND_IMPROVEMENT) {
            const int32_t owner = object->GetOwner();
            if (ownSelected && local != nullptr && !IsSpellTargetMode() && owner != local->GetPlayerIndex() &&
                (IsOrderMode() || local->IsAtWarWith(owner))) {
                SetCursor(local->IsBoundNotToAttack(owner) ? CURSOR_SWORDS_INVALID : CURSOR_SWORDS_YELLOW, 0);
                cursorChosen = true;
            }
        } else if (kind == GAME_OBJECT_KIND_GOODIE_HUT) {
            auto* hut = dynamic_cast<CGoodieHut*>(object.Get());
            if (hut != nullptr && hut->IsSelectable()) {
                CGoodieHutInfoCard card(hut);
                offerCard(card);
            }
        } else if (kind == GAME_OBJECT_KIND_QUEST_LOCATION) {
            auto* location = dynamic_cast<CQuestLocation*>(object.Get());
            if (location != nullptr && location->IsShownToLocalPlayer()) {
                CQuestLocationInfoCard card(location);
                offerCard(card);
            }
        } else if (kind == GAME_OBJECT_KIND_ORVANE_SHARD || kind == GAME_OBJECT_KIND_RESOURCE_HOARD) {
            auto* hoard = dynamic_cast<CResourceHoard*>(object.Get());
            // The hoard's own test counts the local player's known types.
            if (hoard != nullptr && local != nullptr && hoard->IsShownToLocalPlayer()) {
                CResourceHoardInfoCard card(hoard);
                offerCard(card);
            }
        } else if (kind == GAME_OBJECT_KIND_CITY_TILE) {
            auto* tile = dynamic_cast<CCityTileObject*>(object.Get());
            if (tile != nullptr && tile->IsBlockedByOtherCity()) {
                offerText(TooCloseText());
            }
        }
    }

    int result = 0;
    if (candidate) {
        SetToolTipData(candidate.Get());
        current = candidate;
    }
    if (candidate || same) {
        CToolTipManager* toolTips = GetToolTipManager();
        if (toolTips != nullptr && current) {
            int32_t screenX = x;
            int32_t screenY = y;
            LocalToScreen(screenX, screenY);
            const platform::RECT owner = GetLayoutRect();
            toolTips->ShowToolTip(x, y, screenX, screenY, &owner, current.Get());
            result = 1;
        }
    } else {
        // The card of what was under the mouse goes with it: left up, it
        // would name a unit the cursor has left.
        if (current) {
            if (CToolTipManager* toolTips = GetToolTipManager()) {
                toolTips->HideToolTip();
            }
        }
        SetToolTipData(nullptr);
    }

    if (demolishing) {
        UpdateDemolishCursor(x, y, object.Get());
    }
    if (!cursorChosen) {
        if (IsSpellTargetMode()) {
            SetCursor(m_HoverTileValid != 0 ? CURSOR_WAND : CURSOR_WAND_INVALID, 0);
        } else if (IsOrderMode()) {
            SetCursor(CURSOR_SWORDS_INVALID, 0);
        } else if (!demolishing && world != nullptr) {
            if (IsCursorWorldBusy(*world) || local == nullptr || IsCursorPlayerWaiting(*local)) {
                SetCursor(CURSOR_HOURGLASS, 1);
            } else {
                SetCursor(CURSOR_ARROW, 1);
            }
        }
    }
    return result;
}

void CMainMapViewWindow::UpdateDemolishCursor(int32_t x, int32_t y, CBasicGameObject* object)
{
    if (!IsCityBuildMode() || m_DemolishMode == 0) {
        return;
    }
    float ground[3] = {0.0f, 0.0f, 0.0f};
    GetGroundPoint(ground, int16_t(x), int16_t(y));
    bool candidate = false;
    if (auto* improvement = dynamic_cast<CImprovement*>(object); improvement != nullptr && m_BuildCity) {
        // The hub holds the city: it is never demolished.
        candidate = improvement->GetOwnerCityID() == m_BuildCity->GetCityID() && !improvement->IsCityHub();
    }
    bool clearable = false;
    const CWorld* world = GetWorld();
    if (m_BuildCity && world != nullptr) {
        if (const CSectorMapper* mapper = GetSectorMapper()) {
            const int32_t tileX = mapper->PositionToTileX(ground[0]);
            const int32_t tileY = mapper->PositionToTileY(ground[1]);
            // A distance below 0: the tile is none of the city's.
            const int32_t distance = m_BuildCity->GetDistanceToCity(tileX, tileY);
            clearable = distance >= 0 && distance <= 1 && world->GetTerrainCategory(tileX, tileY) == FOREST_CATEGORY;
        }
    }
    if (m_ClearEntry != nullptr) {
        SetCursor(clearable ? CURSOR_CLEAR : CURSOR_CLEAR_INVALID, 0);
    } else {
        SetCursor(candidate ? CURSOR_DESTROY : CURSOR_DESTROY_INVALID, 0);
    }
}

void CMainMapViewWindow::GetHoverToolTip(std::string* title, std::vector<std::string>* lines) const
{
    if (title != nullptr) {
        title->clear();
    }
    if (lines != nullptr) {
        lines->clear();
    }
    SmartPtr<CToolTipData> tip;
    tip.Attach(GetToolTipData());
    if (!tip) {
        return;
    }
    if (title != nullptr) {
        *title = tip->GetText();
    }
}

/*
 * Fills and serves the window of one research tree node, which is drawn onto a quad in the 3D
 * view. The constructor loads the layout and looks up the controls; the data comes later through
 * SetTechManager and SetTech, which push it into the controls by way of RefreshTurns,
 * RefreshProgress and FillUnlocks. Mouse hits arrive as world points, become window pixels in
 * WorldToGraphicPoint and are then tested against the cells of the unlock grid. The turn count is
 * shared state: RefreshTurns computes it and ShowTechCardAt hands it to the card, so the card is
 * only as fresh as the last refresh.
 */
#include "game/Screens/Research/ResearchTreeEntryWnd.h"

#include "engine/BoundingBox.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/SceneNode.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/Research/ResearchTreeUnlockEntryWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace
{
// Indexed by EControl: the constructor registers each name under its position here, so an entry
// moved in one list must move in the other, or GetControl returns the wrong control.
constexpr const char* TREE_ENTRY_CONTROL_NAMES[CResearchTreeEntryWnd::CONTROL_COUNT] = {
    "Tech_Entry_Container",  "Tech_Entry_Selection",  "Tech_Entry_Status",    "Tech_Madallion_Image",
    "Tech_Entry_Name_Title", "Tech_Entry_Turns_Title", "Tech_Entry_Name_Back", "Tech_Unlocks_GridList",
};

// The tree's own select notice, besides the plain click and button click.
constexpr uint32_t TREE_ENTRY_MSG_SELECT = 0x8036;

// A cost as the turns text prints it: truncated, and a cost no player can
// gather (the largest float stands for "outside the tree") held at the
// int's largest value instead of overflowing the conversion.
int32_t CostAsInt(float cost)
{
    // NaN needs its own test: it compares false with everything, so it would pass both range
    // checks and reach a conversion whose result is undefined.
    if (std::isnan(cost) || cost <= 0.0f) {
        return 0;
    }
    // Compared as double because a float cannot hold 2147483647 and rounds it to 2147483648. The
    // largest float below that, 2147483520, still converts; 2147483648 is clamped.
    if (double(cost) >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(cost);
}

// The cell's rectangle, relative to the grid, holds the point (grid
// pixels), borders included.
bool CellHoldsPoint(MWin& cell, const platform::RECT& gridRect, int32_t u, int32_t v)
{
    // Both rectangles share one coordinate space, so subtracting the grid's corner makes the cell
    // relative to it. With the grid's left at 40 and a cell from 60 to 84, u matches from 20 to
    // 44. Cells that touch both match on the shared edge, and the search takes the first.
    const platform::RECT& rect = cell.GetLayoutRect();
    const int32_t left = rect.left - gridRect.left;
    const int32_t top = rect.top - gridRect.top;
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    return u >= left && u <= left + width && v >= top && v <= top + height;
}
} // namespace

const char* const* CResearchTreeEntryWnd::GetControlNames()
{
    return TREE_ENTRY_CONTROL_NAMES;
}

CResearchTreeEntryWnd::CResearchTreeEntryWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TREE_ENTRY_CONTROL_NAMES[index], index);
    }
    // Both early returns leave m_UnlockGrid and m_StatusBar null, which is why the methods below
    // test for each control before using it.
    if (FAILED(SetLayoutFile(LAYOUT_FILE))) {
        EchoDebugMessage("WARNING: CResearchTreeEntryWnd: layout '%s' not found, the node stays empty", LAYOUT_FILE);
        return;
    }
    LoadCachedLayout(GetLayoutPath().c_str(), this);
    SetControlsReady(true);
    if (CreateControlsFromLayout() == 0) {
        EchoDebugMessage("WARNING: CResearchTreeEntryWnd: layout '%s' gave no control", LAYOUT_FILE);
        return;
    }
    LoadResources();
    WarnMissingControls("CResearchTreeEntryWnd", TREE_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* container = GetControl(CONTROL_CONTAINER)) {
        SetSize(uint16_t(container->GetWidth()), uint16_t(container->GetHeight()));
    }
    if (GetControl(CONTROL_SELECTION) != nullptr) {
        HideControl(CONTROL_SELECTION, true, false);
        SetControlTintColor(CONTROL_SELECTION, 0xFFFFFFFFu, false);
    }
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->Initialize();
        SetControlMouseTransparent(CONTROL_MEDALLION, true, false);
    }
    // Kept as typed pointers for the later refreshes. A layout that gives the name to another kind
    // of control yields null here, the same as a missing one.
    m_UnlockGrid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_UNLOCK_GRID));
    m_StatusBar = dynamic_cast<CAnimatedSlider*>(GetControl(CONTROL_STATUS));
    if (m_StatusBar != nullptr) {
        SetControlMouseTransparent(CONTROL_STATUS, true, false);
        m_StatusBar->EnableTint(true);
        m_StatusBar->SetAnimating(true);
    }
    for (uint32_t control : {CONTROL_NAME, CONTROL_TURNS}) {
        if (MWin* text = GetControl(control)) {
            text->CreateFontSprite();
        }
    }
}

CResearchTreeEntryWnd::~CResearchTreeEntryWnd()
{
    // The grid's cells and every control go before the edit-field part.
    DeleteAllChildren();
}

CPlayer* CResearchTreeEntryWnd::GetPlayer() const
{
    return m_TechManager != nullptr ? m_TechManager->GetPlayer() : nullptr;
}

// The manager should be set first. Without it there is no player, so the turns stay -1 and the
// text shows the cost; SetTechManager afterwards fills the progress and the grid but does not
// recompute the turns, which then takes a call of RefreshTurns.
void CResearchTreeEntryWnd::SetTech(CTechData* tech)
{
    m_Tech.Reset(tech);
    m_Turns = -1;
    if (tech != nullptr) {
        if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
            medallion->SetTechnology(tech);
        }
        RefreshTurns();
    }
    RefreshProgress();
    FillUnlocks();
}

void CResearchTreeEntryWnd::SetTechManager(CTechManager* manager)
{
    m_TechManager = manager;
    RefreshProgress();
    FillUnlocks();
}

void CResearchTreeEntryWnd::RefreshTurns()
{
    if (!m_Tech) {
        return;
    }
    const CPlayer* player = GetPlayer();
    const float cost = m_Tech->GetCostToReach();
    // Stored before the text control is checked, since the technology card needs the count even
    // when the layout has no turns text.
    m_Turns = player != nullptr ? player->GetTurnsToResearchPoints(cost) : -1;
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, m_Tech->GetDisplayName().c_str());
    }
    if (GetControl(CONTROL_TURNS) == nullptr) {
        return;
    }
    std::string text;
    // A cost of 120.7 at -1 prints "120" and a count of 5 prints "5". At 0 the text stays empty
    // and is still set below, which wipes an older number.
    if (m_Turns == -1) {
        text = FormatCheckedText("research node cost", "%d", "%d", {SFormatArg::Int(CostAsInt(cost))});
    } else if (m_Turns > 0) {
        text = FormatCheckedText("research node turns", "%d", "%d", {SFormatArg::Int(m_Turns)});
    }
    SetStaticText(CONTROL_TURNS, text.c_str());
}

void CResearchTreeEntryWnd::RefreshProgress()
{
    if (!m_Tech || m_TechManager == nullptr || m_StatusBar == nullptr) {
        return;
    }
    const char* name = m_Tech->GetInternalName();
    m_StatusBar->SetTint(m_TechManager->GetTechCategoryColor(m_TechManager->GetTechCategoryIndex(name)));
    m_StatusBar->SetRange(PROGRESS_RANGE, 0);
    const float fraction = m_TechManager->GetCurrentResearchFraction(std::string(name));
    // Truncated to whole percent: a fraction of 0.375 gives 37, and 0.999 still gives 99.
    m_StatusBar->SetValueAnimated(int32_t(fraction * float(PROGRESS_RANGE)), false);
}

void CResearchTreeEntryWnd::FillUnlocks()
{
    if (m_UnlockGrid == nullptr) {
        return;
    }
    // Emptied before any check, so a node that lost its technology or manager shows no old icons
    // and a refill adds no duplicates. The grid owns the cells: a pointer from AddUnlockCell or
    // FindUnlockEntryAt must not be kept across this call.
    m_UnlockGrid->RemoveAllEntries();
    const CPlayer* player = GetPlayer();
    if (m_TechManager == nullptr || !m_Tech || player == nullptr) {
        m_UnlockGrid->LayoutRows();
        return;
    }
    std::vector<SUnlockInfo> unlocks;
    player->CollectTechDefUnlocks(m_Tech.Get(), unlocks);
    player->CollectTechImprovementUnlocks(m_Tech.Get(), unlocks, 0);
    player->CollectTechUnitTypeUnlocks(m_Tech.Get(), unlocks);
    player->CollectTechListedUnlocks(m_Tech.Get(), unlocks);
    player->CollectTechAbilityUnlocks(m_Tech.Get(), unlocks);
    // The cells follow the order of the vector that the five calls above share. AddUnlockCell does
    // not lay out the rows, so this is done once after the loop.
    for (const SUnlockInfo& unlock : unlocks) {
        AddUnlockCell(unlock, player->GetPlayerIndex());
    }
    m_UnlockGrid->LayoutRows();
}

CResearchTreeUnlockEntryWnd* CResearchTreeEntryWnd::AddUnlockCell(const SUnlockInfo& unlock, int32_t playerIndex)
{
    if (m_UnlockGrid == nullptr) {
        return nullptr;
    }
    // A failed allocation costs this one icon; FillUnlocks ignores the result and goes on with the
    // next unlock.
    auto* cell = new (std::nothrow) CResearchTreeUnlockEntryWnd(m_UnlockGrid);
    if (cell == nullptr) {
        return nullptr;
    }
    cell->SetImage(unlock.icon.c_str());
    std::string text = unlock.title;
    if (!unlock.description.empty()) {
        text += ": ";
        text += unlock.description;
    }
    cell->SetToolTipText(text.c_str());
    // The definitions are the registries' (kept alive); the cards hold
    // their own references.
    auto* definition = const_cast<CDataDefObject*>(unlock.definition);
    // The first matching class decides the card. A null definition fails every cast and so reaches
    // the highlight test, while an unlock that gets a card is not tinted even when highlighted.
    if (const auto* improvement = dynamic_cast<const CImprovementType*>(definition)) {
        cell->SetImprovementCard(improvement);
    } else if (const auto* item = dynamic_cast<const CGameItemType*>(definition)) {
        cell->SetItemCard(item);
    } else if (const auto* spell = dynamic_cast<const CSpellDef*>(definition)) {
        cell->SetSpellCard(spell);
    } else if (auto* unitType = dynamic_cast<CUnitType*>(definition)) {
        cell->SetUnitTypeCard(unitType, playerIndex);
    } else if (unlock.highlight) {
        cell->SetHighlightColour();
    }
    m_UnlockGrid->AddEntry(cell, 0, false);
    return cell;
}

void CResearchTreeEntryWnd::SetSelected(bool selected)
{
    if (GetControl(CONTROL_SELECTION) != nullptr) {
        HideControl(CONTROL_SELECTION, !selected, false);
    }
}

void CResearchTreeEntryWnd::SetSelectionTint(uint32_t argb)
{
    if (GetControl(CONTROL_SELECTION) != nullptr) {
        SetControlTintColor(CONTROL_SELECTION, argb, false);
    }
}

int CResearchTreeEntryWnd::ShowTechCardAt(int32_t screenX, int32_t screenY)
{
    const CWorld* world = GetWorld();
    CToolTipManager* manager = GetToolTipManager();
    if (world == nullptr || !m_Tech || manager == nullptr) {
        return 0;
    }
    const int32_t playerIndex = world->LocalPlayerIndex;
    // The card is reused while technology, player and turns all match. The turns are part of the
    // test so that a new count from RefreshTurns leads to a new card at the next hover.
    if (!m_TechCard || !m_TechCard->IsFor(m_Tech.Get(), playerIndex, m_Turns)) {
        m_TechCard.Reset(new (std::nothrow) CTechDataInfoCard(m_Tech.Get(), playerIndex, m_Turns));
        if (!m_TechCard) {
            return 0;
        }
    }
    m_TechCard->SetExactPlacement(true);
    manager->ShowToolTip(0, 0, screenX, screenY, nullptr, m_TechCard.Get());
    return 1;
}

CResearchTreeUnlockEntryWnd* CResearchTreeEntryWnd::FindUnlockEntryAt(float x, float z)
{
    if (m_UnlockGrid == nullptr) {
        return nullptr;
    }
    const platform::RECT& window = GetLayoutRect();
    const platform::RECT& grid = m_UnlockGrid->GetLayoutRect();
    // With the window at (100, 50) and the grid at (120, 90), the point x 35, z -52 gives u = 35 -
    // 20 = 15 and v = 52 - 40 = 12. The cast cuts toward zero, so a point less than one pixel left
    // of or above the grid counts as pixel 0.
    const int32_t u = int32_t(x - float(grid.left - window.left));
    const int32_t v = int32_t(-z - float(grid.top - window.top));
    const uint32_t count = m_UnlockGrid->GetEntryCount();
    for (uint32_t index = 0; index < count; ++index) {
        auto* cell = dynamic_cast<CResearchTreeUnlockEntryWnd*>(m_UnlockGrid->GetEntry(index));
        if (cell != nullptr && CellHoldsPoint(*cell, grid, u, v)) {
            return cell;
        }
    }
    return nullptr;
}

bool CResearchTreeEntryWnd::GetUnlockToolTipTextAt(float x, float z, std::string& text)
{
    text.clear();
    // A miss and a cell without tooltip text look the same to the caller: false and an empty
    // string.
    if (CResearchTreeUnlockEntryWnd* cell = FindUnlockEntryAt(x, z)) {
        text = cell->GetToolTipText();
    }
    return !text.empty();
}

intptr_t CResearchTreeEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The sending window is not looked at, so a click that reaches this handler from a child
    // control counts as a click on the node. It is reported as handled even when there is no
    // research tab.
    if (code == MWIN_LEFT_CLICK || code == MWIN_BUTTON_CLICKED || code == TREE_ENTRY_MSG_SELECT) {
        if (CResearchSubWnd* tab = GetResearchSubWnd()) {
            tab->SelectTech(m_Tech.Get());
        }
        return 1;
    }
    if (code == MWIN_MOUSE_MOVE || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    (void)window;
    (void)param;
    (void)data;
    return 0;
}

void CResearchTreeEntryWnd::WorldToGraphicPoint(float worldX, float worldY, float worldZ, float& x, float& z)
{
    auto* node = dynamic_cast<CSceneNode*>(m_SceneGraphic);
    GFXMatrix world;
    GFXMatrix inverse;
    // Without a scene node, a world matrix or an inverse (a graphic scaled to zero has none) the
    // world point is taken as it is and its y is dropped.
    if (node == nullptr || node->GetWorldMatrix(&world) == nullptr || !GFXMatrixInverse(&inverse, world)) {
        x = worldX;
        z = worldZ;
        return;
    }
    // The graphic maps the window's pixels (its layout rectangle, z 0) onto
    // its quad; back through it the hit lands on the window's pixels.
    const GFXVector3 pixel = TransformCoord(GFXVector3{worldX, worldY, worldZ}, inverse);
    const platform::RECT& rect = GetLayoutRect();
    // Shifts the pixel to the window's corner and flips the vertical axis, as the two-coordinate
    // FindUnlockEntryAt expects. With the window at (100, 50), pixel (135, 102) becomes x 35, z
    // -52.
    x = pixel.x - float(rect.left);
    z = -(pixel.y - float(rect.top));
}

IResearchTreeUnlockEntry* CResearchTreeEntryWnd::FindUnlockEntryAt(float x, float y, float z)
{
    float graphicX = 0.0f;
    float graphicZ = 0.0f;
    WorldToGraphicPoint(x, y, z, graphicX, graphicZ);
    return FindUnlockEntryAt(graphicX, graphicZ);
}

int CResearchTreeEntryWnd::GetUnlockTextAt(float x, float y, float z, std::string& text)
{
    float graphicX = 0.0f;
    float graphicZ = 0.0f;
    WorldToGraphicPoint(x, y, z, graphicX, graphicZ);
    return GetUnlockToolTipTextAt(graphicX, graphicZ, text) ? 1 : 0;
}

int CResearchTreeEntryWnd::ShowTechnologyCardAt(int32_t screenX, int32_t screenY)
{
    return ShowTechCardAt(screenX, screenY);
}

void CResearchTreeEntryWnd::OnDoubleClick(float /*x*/, float /*y*/, float /*z*/)
{
    // The node's own technology is not passed on: the tab learns whichever one it has selected, so
    // this relies on a click having gone through HandleMessage first.
    LearnFromTree();
}

void LearnFromTree()
{
    if (CResearchSubWnd* tab = GetResearchSubWnd()) {
        tab->LearnSelectedTech(true);
    }
}

/*
 * Builds one row per faction on first show, keeps the rows sorted by rating and fits the panel's
 * height to them. Initialize finds the list and measures the margin that Resize adds back later.
 * LoadResources and PollResources hold the panel until the row layout is loaded, since
 * FillFactionPower makes its rows from it. Later changes arrive by player id through the Update
 * methods, which change an existing row in place. A new height is passed on to the main game
 * window, which lays out its right column again.
 */
#include "game/Screens/FactionPowerWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Player/Player.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FactionPowerWndEntry.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/SidePanelDocking.h"
#include "game/Shell/DiplomacyOpeners.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace
{
CFactionPowerWnd* g_FactionPowerWnd = nullptr;

// A name's position is the control id Initialize gives it, so the order must follow CONTROL_TITLE
// and CONTROL_LIST.
constexpr const char* FACTION_POWER_CONTROL_NAMES[CFactionPowerWnd::CONTROL_COUNT] = {
    "Faction_Power_Title",
    "Faction_Power_List",
};

// Highest rating first: the list puts a row first when this answers
// positive (descending order).
int CompareFactionPowerRatings(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    // The casts are unchecked: they rely on FillFactionPower putting nothing but faction rows into
    // this list.
    const auto* first = static_cast<CFactionPowerWndEntry*>(a);
    const auto* second = static_cast<CFactionPowerWndEntry*>(b);
    const uint32_t left = first->GetPowerRating();
    const uint32_t right = second->GetPowerRating();
    // Compared rather than subtracted, because the ratings are unsigned and 300 - 500 would wrap
    // to a huge value. For 300 against 500 the answer is -1, which in descending order puts 500
    // first.
    return left < right ? -1 : (left > right ? 1 : 0);
}

// The fewest turns left among the player's units charging the spell;
// -1 when none does.
int32_t FindFewestSpellOfMakingTurns(const CPlayer& player, const CSpellDef& spell)
{
    const uint32_t fewest = player.GetFewestTurnsToCastSpell(spell.GetNameHash());
    // UINT32_MAX stands for no unit charging the spell; it becomes the -1 that makes a row hide
    // its casting status.
    return fewest == UINT32_MAX ? -1 : int32_t(fewest);
}
} // namespace

CFactionPowerWnd* GetFactionPowerWnd()
{
    return g_FactionPowerWnd;
}

CFactionPowerWnd::CFactionPowerWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("FactionPowerWnd");
    SetLayoutFile(LAYOUT_FILE);
    // The first panel made stays the one GetFactionPowerWnd returns. A second one leaves the
    // pointer alone, and its destructor does too.
    if (g_FactionPowerWnd == nullptr) {
        g_FactionPowerWnd = this;
    }
}

CFactionPowerWnd::~CFactionPowerWnd()
{
    if (g_FactionPowerWnd == this) {
        g_FactionPowerWnd = nullptr;
    }
}

void CFactionPowerWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(FACTION_POWER_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CFactionPowerWnd", FACTION_POWER_CONTROL_NAMES, CONTROL_COUNT);
    // The panel takes the size of its background picture. This has to come before the list margin
    // is measured below, which uses the panel's height.
    if (MWin* back = FindDescendantByName(BACK_NAME); back != nullptr && back != this) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetDraggable(true);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    }
    // Null when the layout has no such control or one of another type. The methods that work on
    // the list test for this, so the panel then runs without rows.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List != nullptr) {
        // Rows grow when their casting status shows: each is laid out by
        // its own height.
        if (auto* grid = dynamic_cast<CCustomListGrid*>(m_List)) {
            grid->SetVariableLines(true);
        }
        // Each row keeps its faction's colour.
        m_List->SetTintEntries(false);
        // The list's row messages reach the panel through the frames it
        // sits in.
        for (MWin* up = m_List->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
        // A panel 300 high with a list 240 high gives a margin of 60: the space for title and
        // frame that Resize keeps around a list of any height.
        m_ListMargin = int16_t(int32_t(GetHeight()) - int32_t(m_List->GetHeight()));
    }
    classEditFieldWin::Initialize();
}

void CFactionPowerWnd::PopOutToRoot()
{
    MWin::PopOutToRoot();
}

void CFactionPowerWnd::ReturnToOwner(bool /*keepPosition*/)
{
    UpdatePanelDocking(*this, m_Docked);
    // Dropped where the player let go: a docked panel is placed again by
    // the right column, an undocked one stays.
    MWin::ReturnToOwner(true);
}

void CFactionPowerWnd::LoadResources()
{
    QueueExtraLayouts(m_RowPackQueued, {CFactionPowerWndEntry::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CFactionPowerWnd::PollResources()
{
    if (!AreExtraLayoutsReady({CFactionPowerWndEntry::LAYOUT_FILE})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CFactionPowerWnd::SetMessageData(CMessageData* /*data*/)
{
    // The message data is not used; the call just makes sure the controls exist.
    if (!IsInitialized()) {
        Initialize();
    }
}

void CFactionPowerWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
    FillFactionPower();
}

void CFactionPowerWnd::ReleaseResources()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

// Moves, clicks and button presses on the panel are consumed with 1. The selected row travels as a
// window pointer in data; the cast turns anything but a faction row into null, which OnRowSelected
// accepts.
intptr_t CFactionPowerWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
        return 1;
    case MWIN_DRAG_START:
        SetDragging(true, true);
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        OnRowSelected(dynamic_cast<CFactionPowerWndEntry*>(reinterpret_cast<MWin*>(data)));
        return 0;
    default:
        return 0;
    }
}

void CFactionPowerWnd::FillFactionPower()
{
    if (m_List == nullptr) {
        return;
    }
    m_List->RemoveAllEntries();
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* player = world->GetPlayerAtIndex(index);
        // A relation level of exactly 0 means the two have not met. The local player gets no
        // special test here, so its own row depends on its level with itself.
        if (player == nullptr || player->IsDead() != 0 || player->GetRelationLevelWithPlayer(local) == 0.0f) {
            continue;
        }
        // Wild creatures, champion NPCs and the wildlands hold player slots too, but are no
        // factions to list.
        if (world->IsWildCreaturesPlayer(index) != 0 || world->IsChampNPCPlayer(index) != 0 ||
            world->IsWildlandsPlayer(index) != 0) {
            continue;
        }
        auto* row = new (std::nothrow) CFactionPowerWndEntry(m_List, index);
        // A row that could not be allocated is left out and the others are still listed. Once
        // added, a row belongs to the list.
        if (row != nullptr) {
            m_List->AddEntry(row, 0, false);
        }
    }
    m_List->LayoutRows();
    UpdateSpellOfMakingProgress();
    // UpdateSpellOfMakingProgress returns before its own Resize when the spell is not found, so
    // the panel is sized here as well.
    Resize();
    Resize();
    SortRows();
}

void CFactionPowerWnd::UpdateFactionPower(int32_t playerId)
{
    // A player without a row is ignored and gets none here; rows are added by FillFactionPower
    // alone.
    if (CFactionPowerWndEntry* row = FindRow(playerId)) {
        row->UpdateRating();
        SortRows();
    }
}

void CFactionPowerWnd::UpdateFactionRelations(int32_t playerId)
{
    if (CFactionPowerWndEntry* row = FindRow(playerId)) {
        // No sort follows, because the order depends on the rating and not on the relation.
        row->UpdateRelations();
    }
}

void CFactionPowerWnd::UpdateSpellOfMakingProgress()
{
    CSpellRepository* spells = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (spells != nullptr) {
        spell.Attach(spells->FindSpell(SPELL_OF_MAKING));
    }
    if (!spell || m_List == nullptr) {
        return;
    }
    const CWorld* world = GetWorld();
    for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CFactionPowerWndEntry*>(m_List->GetEntry(index));
        if (row == nullptr) {
            continue;
        }
        const CPlayer* player = world != nullptr ? world->GetPlayer(row->GetPlayerId()) : nullptr;
        // A missing world or player counts as not casting, so a status shown earlier is hidden
        // again.
        const int32_t turns = player != nullptr ? FindFewestSpellOfMakingTurns(*player, *spell.Get()) : -1;
        row->SetCastingTurnsLeft(turns, spell.Get());
    }
    // Showing or hiding a casting status changes a row's height, so the panel has to be fitted
    // again.
    Resize();
}

void CFactionPowerWnd::SortRows()
{
    if (m_List != nullptr) {
        m_List->SortEntries(&CompareFactionPowerRatings, 0);
    }
}

void CFactionPowerWnd::Resize()
{
    if (m_List == nullptr) {
        return;
    }
    m_List->LayoutRows();
    const int32_t rows = m_List->GetRowsHeight();
    int32_t rowHeight = m_List->GetRowHeight();
    if (rowHeight <= 0 && m_List->GetEntryCount() > 0) {
        // A list the layout gave no row size: the first row's height.
        rowHeight = m_List->GetEntry(0)->GetHeight();
    }
    // With rows 20 high and a margin of 60, 3 rows give min(200, 60) = 60 and a panel of 120; 12
    // rows give min(200, 240) = 200 and a panel of 260, and the list scrolls. Rows grown by a
    // casting status count with their real height in the second value, so fewer than ten of them
    // may reach the limit.
    const int32_t listHeight = std::min(MAX_SHOWN_ROWS * rowHeight, rows);
    SetRectAndRelayout(GetWidth(), listHeight + m_ListMargin, GetX(), GetY());
    if (CMainGameWnd* main = GetMainGameWnd()) {
        main->LayoutRightColumn();
    }
}

bool CFactionPowerWnd::HasContent() const
{
    return m_List != nullptr && m_List->GetEntryCount() > 0;
}

CFactionPowerWndEntry* CFactionPowerWnd::FindRow(int32_t playerId) const
{
    if (m_List == nullptr) {
        return nullptr;
    }
    for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CFactionPowerWndEntry*>(m_List->GetEntry(index));
        if (row != nullptr && row->GetPlayerId() == playerId) {
            return row;
        }
    }
    return nullptr;
}

void CFactionPowerWnd::OnRowSelected(CFactionPowerWndEntry* row)
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (row != nullptr && local != nullptr) {
        const int32_t other = row->GetPlayerId();
        // The row holds just an id, so the player is looked up again before diplomacy is tried.
        if (world->GetPlayer(other) == nullptr) {
            EchoDebugMessage("WARNING: CFactionPowerWnd: player %d of the clicked row is gone; nothing opened", other);
        } else if (local->CanHoldDiplomacyWith(other) != 0) {
            // Two separate questions: a player diplomacy is not possible with gets no response at
            // all, while one that cannot be contacted right now brings up the busy message.
            if (local->CanContactDiplomatically(other, 0)) {
                OpenDiplomacy(local->GetPlayerIndex(), other);
            } else {
                ShowPlayerIsBusyMessage();
            }
        }
    }
    if (m_List != nullptr) {
        // Reached on every path, opened or not, so the clicked row does not stay selected.
        m_List->ClearSelection();
    }
}

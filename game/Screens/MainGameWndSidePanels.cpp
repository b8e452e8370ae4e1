/*
 * Links the main game window to two side panels, one for faction power and one for multiplayer
 * player status, both found through global getters that may return null. Calls that change rows go
 * to whichever panel exists, while loading, setup, visibility, layout and deletion act only on a
 * panel whose parent is this window. SetupSidePanels leaves both panels hidden, so they take no
 * room in LayoutSidePanels until ApplySidePanelVisibility shows them. ClearSidePanels empties the
 * rows and RefillSidePanelsIfEmpty puts them back once a world with a local player exists.
 */
#include "game/Screens/MainGameWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Player/Player.h"
#include "game/Screens/FactionPowerWnd.h"
#include "game/Screens/FactionPowerWndEntry.h"
#include "game/Screens/MPPlayerStatusWnd.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/GameContext.h"
#include "game/World/World.h"

namespace
{
// The panel overlaps the window's edge by this much, as the docks do.
constexpr int32_t SIDE_PANEL_EDGE_OVERLAP = 5;

// Null also when the panel exists under another parent, so a caller such as DeleteSidePanels
// leaves that panel alone.
CFactionPowerWnd* OwnFactionPowerWnd(const CMainGameWnd* window)
{
    CFactionPowerWnd* panel = GetFactionPowerWnd();
    return panel != nullptr && panel->GetParent() == window ? panel : nullptr;
}

CMPPlayerStatusWnd* OwnPlayerStatusWnd(const CMainGameWnd* window)
{
    CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd();
    return panel != nullptr && panel->GetParent() == window ? panel : nullptr;
}
} // namespace

void CMainGameWnd::RebuildFactionPower()
{
    if (CFactionPowerWnd* panel = GetFactionPowerWnd()) {
        panel->FillFactionPower();
    }
}

void CMainGameWnd::UpdateFactionPowerEntry(int32_t player)
{
    if (CFactionPowerWnd* panel = GetFactionPowerWnd()) {
        panel->UpdateFactionPower(player);
    }
}

void CMainGameWnd::UpdateFactionPowerRelations(int32_t player)
{
    if (CFactionPowerWnd* panel = GetFactionPowerWnd()) {
        panel->UpdateFactionRelations(player);
    }
}

// A result of 0 can mean no panel, no row for the player, or a rating of 0; the caller cannot tell
// these apart.
uint32_t CMainGameWnd::GetFactionPowerEntryValue(int32_t player) const
{
    const CFactionPowerWnd* panel = GetFactionPowerWnd();
    const CFactionPowerWndEntry* row = panel != nullptr ? panel->FindRow(player) : nullptr;
    return row != nullptr ? row->GetPowerRating() : 0;
}

// Updates the Spell of Making progress alone; RebuildFactionPower is the call that refills the
// rows.
void CMainGameWnd::RefreshFactionPower()
{
    if (CFactionPowerWnd* panel = GetFactionPowerWnd()) {
        panel->UpdateSpellOfMakingProgress();
    }
}

// Takes the player as given: the filter for dead and creature players is in FillPlayerStatus, and
// so is the Resize after the rows.
void CMainGameWnd::AddPlayerStatusRow(int32_t player)
{
    if (CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd()) {
        panel->AddStatusPlayer(player);
    }
}

void CMainGameWnd::RemovePlayerStatusRow(int32_t player)
{
    if (CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd()) {
        panel->RemoveStatusPlayer(player);
    }
}

void CMainGameWnd::SetPlayerStatus(int32_t player, int32_t turnDone)
{
    // The model keeps its own turn flags; the panel only shows them.
    if (CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd()) {
        panel->SetStatusPlayerTurnDone(player, turnDone);
    }
}

// Empties the panel and adds nothing back; FillPlayerStatus does the refilling. ClearSidePanels
// relies on this.
void CMainGameWnd::RefreshPlayerStatus()
{
    if (CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd()) {
        panel->ClearStatusPlayers();
    }
}

void CMainGameWnd::FillPlayerStatus()
{
    CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd();
    const CWorld* world = GetWorld();
    if (panel == nullptr) {
        return;
    }
    // Cleared before the world is checked, so without a world the panel ends up empty and resized
    // instead of keeping old rows, and a repeated fill adds no second set.
    panel->ClearStatusPlayers();
    if (world == nullptr) {
        panel->Resize();
        return;
    }
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* player = world->GetPlayerAtIndex(index);
        // Rows keep the world's player index and are not renumbered: with players 0 to 4, where 2
        // is dead and 4 is the wildlands player, the rows are 0, 1 and 3.
        if (player == nullptr || player->IsDead() != 0 || world->IsWildCreaturesPlayer(index) != 0 ||
            world->IsChampNPCPlayer(index) != 0 || world->IsWildlandsPlayer(index) != 0) {
            continue;
        }
        panel->AddStatusPlayer(index);
        panel->SetStatusPlayerTurnDone(index, player->IsTurnEnded() != 0 ? 1 : 0);
    }
    panel->Resize();
}

void CMainGameWnd::LoadSidePanels()
{
    if (CFactionPowerWnd* panel = OwnFactionPowerWnd(this)) {
        panel->LoadResources();
    }
    if (CMPPlayerStatusWnd* panel = OwnPlayerStatusWnd(this)) {
        panel->LoadResources();
    }
}

// A panel that is absent or belongs to another parent counts as ready. The second panel is not
// polled until the first one reports ready.
int32_t CMainGameWnd::AreSidePanelsReady()
{
    if (CFactionPowerWnd* panel = OwnFactionPowerWnd(this); panel != nullptr && panel->PollResources() == 0) {
        return 0;
    }
    if (CMPPlayerStatusWnd* panel = OwnPlayerStatusWnd(this); panel != nullptr && panel->PollResources() == 0) {
        return 0;
    }
    return 1;
}

void CMainGameWnd::SetupSidePanels()
{
    if (CFactionPowerWnd* panel = OwnFactionPowerWnd(this)) {
        panel->Initialize();
        MoveChildToFront(panel);
        panel->Hide();
    }
    if (CMPPlayerStatusWnd* panel = OwnPlayerStatusWnd(this)) {
        panel->Initialize();
        // Moved after the faction power panel, so this one ends up in front where the two overlap.
        MoveChildToFront(panel);
        panel->Hide();
    }
}

// A nonzero value hides both panels. With 0 each still needs its own condition: the display option
// for faction power, a multiplayer game for player status.
void CMainGameWnd::ApplySidePanelVisibility(int32_t hidden)
{
    if (CFactionPowerWnd* panel = OwnFactionPowerWnd(this)) {
        if (hidden == 0 && IsFactionPowerWindowShown()) {
            panel->Show();
        } else {
            panel->Hide();
        }
    }
    if (CMPPlayerStatusWnd* panel = OwnPlayerStatusWnd(this)) {
        if (hidden == 0 && GetShellGameContext().IsMultiplayer()) {
            panel->Show();
        } else {
            panel->Hide();
        }
    }
}

// On entry y is the top of the free strip and height its size; both are updated for the caller.
// With y 100, height 600 and panels 200 and 80 high, the panels go to 100 and 300, and the caller
// gets y 380 and height 320.
void CMainGameWnd::LayoutSidePanels(int32_t& y, int32_t& height)
{
    auto place = [&](classEditFieldWin& panel, bool docked, bool content) {
        // A panel that fails one of these tests keeps its old position and uses no space, so the
        // next panel moves up into its place.
        if (panel.IsHidden(false) || !docked || !content) {
            return;
        }
        // A window 1920 wide and a panel 300 wide give x 1625, so the panel's right side lies 5
        // pixels past the window's edge.
        const int32_t x = int32_t(GetWidth()) - int32_t(panel.GetWidth()) + SIDE_PANEL_EDGE_OVERLAP;
        panel.SetPosition(x, y);
        panel.RecalculateRects();
        y += int32_t(panel.GetHeight());
        height -= int32_t(panel.GetHeight());
    };
    if (CFactionPowerWnd* panel = OwnFactionPowerWnd(this)) {
        place(*panel, panel->IsDocked() != 0, panel->HasContent());
    }
    if (CMPPlayerStatusWnd* panel = OwnPlayerStatusWnd(this)) {
        place(*panel, panel->IsDocked() != 0, panel->HasContent());
    }
}

void CMainGameWnd::DeleteSidePanels()
{
    if (CFactionPowerWnd* panel = OwnFactionPowerWnd(this)) {
        panel->DeleteAllChildren();
        delete panel;
    }
    if (CMPPlayerStatusWnd* panel = OwnPlayerStatusWnd(this)) {
        panel->DeleteAllChildren();
        delete panel;
    }
}

void CMainGameWnd::ClearSidePanels()
{
    // The plain getter is used here, so the list is emptied whichever window is the panel's
    // parent.
    if (CFactionPowerWnd* panel = GetFactionPowerWnd()) {
        if (CCustomListBox* list = panel->GetList()) {
            list->RemoveAllEntries();
        }
    }
    RefreshPlayerStatus();
}

void CMainGameWnd::RefillSidePanelsIfEmpty()
{
    const CWorld* world = GetWorld();
    if (world == nullptr || world->GetLocalPlayer() == nullptr) {
        return;
    }
    // The local player always has its row: an empty panel was emptied.
    if (const CFactionPowerWnd* panel = GetFactionPowerWnd(); panel != nullptr && !panel->HasContent()) {
        RebuildFactionPower();
    }
    // Outside multiplayer an empty status panel is normal, so it is not refilled there.
    if (const CMPPlayerStatusWnd* panel = GetMPPlayerStatusWnd();
        panel != nullptr && !panel->HasContent() && GetShellGameContext().IsMultiplayer()) {
        FillPlayerStatus();
    }
}

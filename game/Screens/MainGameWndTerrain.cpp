#include "game/Screens/MainGameWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/TerrainWndEntry.h"
#include "game/World/World.h"

#include <atomic>
#include <cstdint>

namespace
{
// The last tile hovered, for the whole program and never reset: a new game
// fills the window on the first hover of any tile but the last one.
std::atomic<int32_t> g_TerrainLastTileX{-1};
std::atomic<int32_t> g_TerrainLastTileY{-1};

// In sight (0) or explored (0.75); never explored is 1.
constexpr float TERRAIN_SEEN_FOG_LEVEL = 0.75f;
// Movement is counted in eighths: a cost of 8 is one whole move.
constexpr float TERRAIN_WHOLE_MOVE = 8.0f;
// Below this the camera stands at the end of its zoom range.
constexpr float EDGE_SCROLL_MIN_ZOOM_FRACTION = 0.001f;
// The corners reach this many pixels in from each side.
constexpr int32_t EDGE_SCROLL_CORNER = 2;
constexpr const char* EDGE_SCROLL_PREFS_SECTION = "Display";
} // namespace

void CMainGameWnd::SetHoveredTile(int32_t x, int32_t y)
{
    UpdateTerrainWindow(x, y);
}

void CMainGameWnd::UpdateTerrainWindow(int32_t x, int32_t y)
{
    const MWin* terrainWindow = GetControl(CONTROL_TERRAIN_WND);
    if (terrainWindow == nullptr || terrainWindow->IsHidden(true)) {
        return;
    }
    // The mark is taken whatever the tile: a refill shows every change.
    const bool stale = m_TerrainStale.exchange(false);
    if (!stale && x == g_TerrainLastTileX.load() && y == g_TerrainLastTileY.load()) {
        return;
    }
    g_TerrainLastTileX.store(x);
    g_TerrainLastTileY.store(y);

    const CWorld* world = GetWorld();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    bool seen = false;
    const CPlayer* player = nullptr;
    if (mapper != nullptr && world != nullptr) {
        seen = mapper->GetTileFogAlpha(x, y, world->LocalPlayerIndex) <= TERRAIN_SEEN_FOG_LEVEL;
        player = world->GetLocalPlayer();
    }
    SmartPtr<CTerrainType> terrain;
    if (world != nullptr) {
        terrain.Attach(world->GetTileTerrainType(x, y));
    }
    std::map<std::string, float> yields;
    // An unseen tile shows no yields, so they are only summed for one that
    // is shown. The founding check sums them into an empty map, which is
    // what a second sum would give.
    if (player != nullptr && seen && terrain) {
        std::string reasons;
        std::map<std::string, float> site;
        if (player->CheckCityFoundingSite(x, y, reasons, site) != 0) {
            yields.swap(site);
        }
    }
    if (terrain && seen) {
        FillTerrainWindow(terrain.Get(), yields, x, y);
    } else {
        FillTerrainWindow(nullptr, yields, -1, -1);
    }
}

void CMainGameWnd::FillTerrainWindow(CTerrainType* terrain, const std::map<std::string, float>& yields, int32_t x,
                                     int32_t y)
{
    CCustomListBox* stats = GetList(CONTROL_TERRAIN_STATS);
    if (stats != nullptr) {
        stats->RemoveAllEntries();
    }
    std::string note;
    if (x != -1 && y != -1) {
        note = GetSelectedUnitMovementNote(terrain, x, y);
    }
    const bool hasTitle = GetControl(CONTROL_TERRAIN_TITLE) != nullptr;
    if (terrain != nullptr) {
        if (hasTitle) {
            SetStaticText(CONTROL_TERRAIN_TITLE, terrain->GetDisplayName().c_str());
        }
        if (note.empty()) {
            note = terrain->GetTerrainMovementNote();
        }
        if (stats != nullptr) {
            FillTerrainYieldRows(*stats, yields);
        }
    } else {
        SmartPtr<CTerrainType> unknown;
        unknown.Attach(FindTerrainType("Unknown"));
        if (unknown) {
            if (hasTitle) {
                SetStaticText(CONTROL_TERRAIN_TITLE, unknown->GetDisplayName().c_str());
            }
            if (note.empty()) {
                note = unknown->GetTerrainMovementNote();
            }
        } else {
            if (hasTitle) {
                SetStaticText(CONTROL_TERRAIN_TITLE, GetString("Unknown", 0, 0));
            }
            if (note.empty()) {
                const char* text = GetString("MovementNote_Unknown", 0, 0);
                note = text != nullptr ? text : "";
            }
        }
    }
    // An empty note leaves the row's text as it was.
    if (!note.empty()) {
        SetTerrainNote(note);
    }
}

void CMainGameWnd::NoteTileChanged(int32_t x, int32_t y)
{
    if (x == g_TerrainLastTileX.load() && y == g_TerrainLastTileY.load()) {
        m_TerrainStale.store(true);
    }
}

void CMainGameWnd::RefreshTerrainWindowIfStale()
{
    if (m_TerrainStale.load()) {
        UpdateTerrainWindow(g_TerrainLastTileX.load(), g_TerrainLastTileY.load());
    }
}

void CMainGameWnd::UpdateEdgeScroll(uint32_t elapsedMs)
{
    CMainMapViewWindow* view = GetMapView();
    if (view == nullptr || !view->IsInitialized() || view->GetZoomFraction() <= EDGE_SCROLL_MIN_ZOOM_FRACTION) {
        return;
    }
    CPrefs* prefs = GetPrefs();
    if (prefs != nullptr && prefs->GetInt(EDGE_SCROLL_PREFS_SECTION, "EnableEdgeScroll", 1) == 0) {
        return;
    }
    const COrvanePopupManager* popups = GetOrvanePopupManager();
    if (popups != nullptr && popups->IsPopupShowing()) {
        return;
    }
    const int32_t delayMs = GetEdgeScrollDelay();
    if (delayMs > 0 && m_EdgeScrollDelay < uint32_t(delayMs)) {
        m_EdgeScrollDelay += elapsedMs;
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return;
    }
    const int32_t speed = prefs != nullptr ? prefs->GetInt(EDGE_SCROLL_PREFS_SECTION, "EdgeScrollSpeed",
                                                            int32_t(GetEdgeScrollSpeed()))
                                           : int32_t(GetEdgeScrollSpeed());
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    shell->GetMousePosition(mouseX, mouseY);
    const SEdgeScrollStep step =
        ComputeEdgeScrollVector(int16_t(mouseX), int16_t(mouseY), shell->GetDisplayWidth(), shell->GetDisplayHeight(),
                                float(speed) * CEdgeScroll::SPEED_SCALE, float(elapsedMs) / 1000.0f);
    if (step.x != 0.0f || step.y != 0.0f) {
        const float v[2] = {step.x, step.y};
        view->PanCamera(v);
    } else {
        // Away from the edges the count starts again.
        m_EdgeScrollDelay = 0;
    }
}

std::string CMainGameWnd::FormatMovementNote(int32_t cost, int32_t allowance, bool known, const char* note,
                                             const char* all, const char* unknown)
{
    // A cost below 1 other than -1 would divide by zero: counted as unknown.
    if (!known || cost < 1) {
        return unknown != nullptr ? unknown : "";
    }
    if (cost > allowance) {
        return all != nullptr ? all : "";
    }
    // "%g": a whole move shows 1, two moves a tile 0.5. The table's text is
    // joined as it is, never used as a format.
    std::string text;
    FormatNumber(text, TERRAIN_WHOLE_MOVE / float(cost), -1, false);
    if (note != nullptr) {
        text += note;
    }
    return text;
}

CMainGameWnd::SEdgeScrollStep CMainGameWnd::ComputeEdgeScrollVector(int32_t mx, int32_t my, int32_t width,
                                                                    int32_t height, float step, float seconds)
{
    SEdgeScrollStep v;
    const bool left = mx < EDGE_SCROLL_CORNER;
    const bool right = mx > width - EDGE_SCROLL_CORNER;
    const bool top = my < EDGE_SCROLL_CORNER;
    const bool bottom = my > height - EDGE_SCROLL_CORNER;
    if (left && top) {
        v = {-step, step};
    } else if (left && bottom) {
        v = {-step, -step};
    } else if (right && top) {
        v = {step, step};
    } else if (right && bottom) {
        v = {step, -step};
    } else if (mx == 0) {
        v = {-step, 0.0f};
    } else if (mx == width - 1) {
        v = {step, 0.0f};
    } else if (my == 0) {
        v = {0.0f, step};
    } else if (my == height - 1) {
        v = {0.0f, -step};
    }
    v.x *= seconds;
    v.y *= seconds;
    return v;
}

std::string CMainGameWnd::GetSelectedUnitMovementNote(const CTerrainType* terrain, int32_t x, int32_t y)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return std::string();
    }
    SmartPtr<CBasicGameObject> selected;
    selected.Attach(GetSelectedObject());
    CUnit* unit = dynamic_cast<CUnit*>(selected.Get());
    if (unit == nullptr || unit->IsDestroyed() || unit->GetOwner() != world->LocalPlayerIndex) {
        return std::string();
    }
    // The tile's terrain counts as no variant for a movement kind that may
    // not enter it (a boat on land, a walker on water).
    const bool known = terrain != nullptr && terrain->IsPassableBy(unit->GetMovementType()) != 0;
    const int32_t cost = known ? unit->GetWorldTileMovementCost(x, y) : -1;
    return FormatMovementNote(cost, unit->GetMovesPerTurn(), known, GetString("MovementNote", 0, 0),
                              GetString("MovementNote_All", 0, 0), GetString("MovementNote_Unknown", 0, 0));
}

void CMainGameWnd::FillTerrainYieldRows(CCustomListBox& list, const std::map<std::string, float>& yields)
{
    // The rows end flush with the list's far edge: what they leave of its
    // width goes to a spacer put first.
    int32_t freeWidth = int32_t(list.GetWidth()) - list.GetStartOffsetX();
    int32_t rowHeight = 0;
    for (const auto& [name, amount] : yields) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(name.c_str()));
        if (!type) {
            continue;
        }
        CInfoCardShortStatEntryWnd* row = new CInfoCardShortStatEntryWnd(&list);
        std::string value;
        FormatNumber(value, amount, 0, false);
        const std::string icon = ResolveScreenPicture("CMainGameWnd: terrain yield icon", type->GetIcon());
        row->SetStat(icon.c_str(), value.c_str(), true);
        list.AddEntry(row, 0, false);
        freeWidth -= int32_t(row->GetWidth());
        rowHeight = int32_t(row->GetHeight());
    }
    if (freeWidth > 0 && list.GetEntryCount() > 0) {
        CInfoCardSpacerEntryWnd* spacer = new CInfoCardSpacerEntryWnd(&list);
        spacer->SetSize(uint16_t(freeWidth), uint16_t(rowHeight));
        list.AddEntryAtTop(spacer, 0, false);
    }
    list.LayoutRows();
}

void CMainGameWnd::SetTerrainNote(const std::string& note)
{
    const CCustomListBox* notes = GetList(CONTROL_TERRAIN_NOTES);
    if (notes == nullptr) {
        return;
    }
    if (CTerrainWndEntry* row = dynamic_cast<CTerrainWndEntry*>(notes->GetEntry(0))) {
        row->SetText(note.c_str());
    }
}

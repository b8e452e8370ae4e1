/*
 * Shows a tile's yields as a single list row, replaced on each SetYields, and fits the window to
 * that row. Initialize finds the grid the rows go into. As a row is made only when yields arrive,
 * LoadResources fetches the row layouts and their texture packs ahead, and PollResources holds the
 * window back until they are loaded.
 */
#include "game/hud/TileYieldHUDWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/LoadTexturePack.h"
#include "game/hud/HUDWndSupport.h"
#include "game/hud/TileYieldHUDEntries.h"

#include <new>
#include <string>

namespace
{
// LoadResources and PollResources both walk this list, so a layout added here is fetched and also
// waited for.
constexpr const char* YIELD_ROW_LAYOUTS[] = {
    "screens/InfoCardBigIconEntryWnd.zudedo",
    "YieldHudWnd.zudedo",
    "YieldHud2Wnd.zudedo",
};
// Must stay equal to the key the essence row looks up, or the row chosen and the amount it shows
// would disagree.
constexpr const char* YIELD_WND_ESSENCE = "TileYieldEssence";
// The grid shows its one row whatever its filter value.
constexpr uint32_t YIELD_ROW_FILTER = 0;
} // namespace

CTileYieldHUDWnd::CTileYieldHUDWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TileYieldHUDWnd");
    SetLayoutFile("TileYieldHudWnd.zudedo");
}

void CTileYieldHUDWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("InfoCard_Stat_Grid_Back", CONTROL_BACK);
    SetControlName("InfoCard_Stat_Grid_Grid_List", CONTROL_GRID);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Null when the control is missing or is no CCustomListBox.
    m_Grid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_GRID));
    classEditFieldWin::Initialize();
}

intptr_t CTileYieldHUDWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    return HUDWndHandleMessage(message);
}

void CTileYieldHUDWnd::LoadResources()
{
    if (!m_RowPacksQueued) {
        // ReleaseResources does not reset this, so loading again after a release goes straight to
        // the base.
        m_RowPacksQueued = true;
        CDrawManager* drawManager = GetDrawManager();
        for (const char* layout : YIELD_ROW_LAYOUTS) {
            // The pack task opens the file it is given: the resolved path.
            std::string path;
            ResolveFilePath(path, layout);
            LoadCachedLayout(path.c_str());
            if (drawManager != nullptr) {
                SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(path.c_str(), nullptr));
                // Only a task that answers 0 is handed to the draw manager; any other answer needs
                // no queueing.
                if (task->CompleteIfReady() == 0) {
                    drawManager->AddTask(task.Get());
                }
            }
        }
    }
    classEditFieldWin::LoadResources();
}

int CTileYieldHUDWnd::PollResources()
{
    for (const char* layout : YIELD_ROW_LAYOUTS) {
        // One pack still loading is enough to answer 0 without asking the base.
        if (!IsTextureResourceLoaded(layout)) {
            return 0;
        }
    }
    return classEditFieldWin::PollResources();
}

void CTileYieldHUDWnd::ReleaseResources()
{
    // The grid is null until Initialize has found it.
    if (m_Grid != nullptr) {
        m_Grid->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

void CTileYieldHUDWnd::SetYields(const HUDYieldMap& yields)
{
    if (m_Grid == nullptr) {
        return;
    }
    // Comes before the empty check, so that an empty map clears the old row.
    m_Grid->RemoveAllEntries();
    if (yields.empty()) {
        return;
    }
    const auto essence = yields.find(YIELD_WND_ESSENCE);
    CTileYieldHUDEntryWnd* row = nullptr;
    // Essence must be present and above 0: an entry of 0 gets the plain row, 0.5 the essence row.
    if (essence != yields.end() && essence->second > 0.0f) {
        row = new (std::nothrow) CTileYieldHUDWithEssenceEntryWnd(m_Grid);
    } else {
        row = new (std::nothrow) CTileYieldHUDWithoutEntryWnd(m_Grid);
    }
    // When memory runs out the grid stays empty and the window keeps its last size.
    if (row == nullptr) {
        return;
    }
    // Order matters: the row is filled and added, then laid out, and only then are the grid's
    // extents read for the window's size.
    row->SetYields(yields);
    m_Grid->AddEntry(row, YIELD_ROW_FILTER, false);
    m_Grid->LayoutRows();
    SetRectAndRelayout(m_Grid->GetRowsWidth(), m_Grid->GetRowsHeight(), GetX(), GetY());
}

#include "game/hud/HUDRenderTasks.h"

#include "engine/GUI/MWin.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Screens/TacticalHudWnd.h"
#include "game/hud/CityHUDWnd.h"
#include "game/hud/StackedUnitHudWnd.h"
#include "game/hud/TileYieldHUDWnd.h"
#include "game/hud/UnitHPHUDWnd.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::atomic<int32_t> g_WindowBusy[CHUDRenderTask::FLAG_COUNT];
std::atomic<uint32_t> g_Waiting{0};

// The city tasks alive, for ReleaseCities. Made and ended on either thread
// (a restore after a lost device makes them where the tasks run).
std::mutex g_CityTasksLock;
std::vector<CRenderCityHUDTextureTask*> g_CityTasks;

uint32_t WidthOf(const MWin* window)
{
    return window != nullptr ? uint32_t(std::max<int32_t>(window->GetWidth(), 0)) : 0;
}

uint32_t HeightOf(const MWin* window)
{
    return window != nullptr ? uint32_t(std::max<int32_t>(window->GetHeight(), 0)) : 0;
}
} // namespace

CHUDRenderTask::CHUDRenderTask(MWin* window, MWin* baseWindow, const char* textureName, EWindowFlag flag,
                               int32_t counterStart)
    : CRenderMWinTextureTask(baseWindow, textureName, nullptr, 0), m_HUDWindow(window), m_Flag(flag),
      m_PassCounter(counterStart)
{
}

CHUDRenderTask::~CHUDRenderTask()
{
    ReleaseWindow();
    StopWaiting();
}

bool CHUDRenderTask::IsWindowBusy(EWindowFlag flag)
{
    return g_WindowBusy[flag].load() != 0;
}

uint32_t CHUDRenderTask::GetWaitingCount()
{
    return g_Waiting.load();
}

bool CHUDRenderTask::PrepareWindow()
{
    if (GetHUDWindow() == nullptr) {
        // The base finds no window either and gives the task up.
        return true;
    }
    if (m_PassCounter == -1) {
        m_PassCounter = 0;
        return false;
    }
    if (!m_Filled) {
        int32_t clear = 0;
        if (!g_WindowBusy[m_Flag].compare_exchange_strong(clear, 1)) {
            // Another task's data waits in the window to be drawn.
            if (!m_Waiting) {
                m_Waiting = true;
                g_Waiting.fetch_add(1);
            }
            return false;
        }
        m_HoldsWindow.store(true);
        StopWaiting();
        FillWindow();
        m_Filled = true;
        AfterFill();
    }
    if (m_PassCounter != NO_COUNTER) {
        if (m_PassCounter < 2) {
            ++m_PassCounter;
        }
        if (m_PassCounter < 2) {
            return false;
        }
    }
    return true;
}

void CHUDRenderTask::AfterRender()
{
    ReleaseWindow();
}

void CHUDRenderTask::OnWindowHalfFinished(bool rendered)
{
    // A task that filled its window but drew nothing (its texture could not
    // be made, the draw failed, the task was dropped) must still give the
    // window back, or every later task of its kind would wait for ever.
    ReleaseWindow();
    StopWaiting();
    if (rendered) {
        OnDrawn();
    }
}

void CHUDRenderTask::OnComplete()
{
    ReleaseWindow();
}

void CHUDRenderTask::ReleaseWindow()
{
    if (m_HoldsWindow.exchange(false)) {
        g_WindowBusy[m_Flag].store(0);
    }
}

void CHUDRenderTask::StopWaiting()
{
    if (m_Waiting) {
        m_Waiting = false;
        g_Waiting.fetch_sub(1);
    }
}

// ---- City banner ----

CRenderCityHUDTextureTask::CRenderCityHUDTextureTask(CCityHUDWnd* window, CCity* city, const char* textureName)
    : CHUDRenderTask(window, window, textureName, FLAG_CITY, -1), m_City(city)
{
    if (m_City != nullptr) {
        m_City->AddRef();
    }
    std::lock_guard<std::mutex> hold(g_CityTasksLock);
    g_CityTasks.push_back(this);
}

CRenderCityHUDTextureTask::~CRenderCityHUDTextureTask()
{
    CCity* city = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_CityTasksLock);
        g_CityTasks.erase(std::remove(g_CityTasks.begin(), g_CityTasks.end(), this), g_CityTasks.end());
        city = m_City;
        m_City = nullptr;
    }
    if (city != nullptr) {
        city->Release();
    }
}

void CRenderCityHUDTextureTask::ReleaseCities()
{
    std::vector<CCity*> cities;
    {
        std::lock_guard<std::mutex> hold(g_CityTasksLock);
        for (CRenderCityHUDTextureTask* task : g_CityTasks) {
            if (task->m_City != nullptr) {
                cities.push_back(task->m_City);
                task->m_City = nullptr;
            }
        }
    }
    // Outside the lock: a city's last release tears its buildings down.
    for (CCity* city : cities) {
        city->Release();
    }
}

bool CRenderCityHUDTextureTask::IsWaitingToFill(const CCity* city, const std::string& textureName)
{
    std::lock_guard<std::mutex> hold(g_CityTasksLock);
    for (const CRenderCityHUDTextureTask* task : g_CityTasks) {
        if (task->m_City == city && city != nullptr && !task->m_Filling && task->GetTextureName() == textureName) {
            return true;
        }
    }
    return false;
}

CCity* CRenderCityHUDTextureTask::HoldCity(bool filling)
{
    std::lock_guard<std::mutex> hold(g_CityTasksLock);
    if (filling) {
        m_Filling = true;
    }
    if (m_City != nullptr) {
        m_City->AddRef();
    }
    return m_City;
}

void CRenderCityHUDTextureTask::FillWindow()
{
    // Held for the fill: the main thread may let the task's city go
    // meanwhile. A city let go leaves the window as it was: nothing shows
    // the texture.
    CCity* city = HoldCity(true);
    static_cast<CCityHUDWnd*>(GetHUDWindow())->SetCity(city);
    if (city != nullptr) {
        city->Release();
    }
}

void CRenderCityHUDTextureTask::OnDrawn()
{
    // The banner shows the city as it is now: a later change asks again.
    CCity* city = HoldCity(false);
    if (city != nullptr) {
        city->SetProductionQueueDirty(0);
        city->Release();
    }
}

// ---- Unit-count badge and immobilized badge ----

CRenderStackedUnitHUDTextureTask::CRenderStackedUnitHUDTextureTask(CStackedUnitHudWnd* window, uint32_t unitCount,
                                                                   CPlayer* player, const char* textureName)
    : CHUDRenderTask(window, window, textureName, FLAG_STACKED, 0), m_UnitCount(unitCount), m_Player(player)
{
}

void CRenderStackedUnitHUDTextureTask::FillWindow()
{
    static_cast<CStackedUnitHudWnd*>(GetHUDWindow())->SetStack(m_UnitCount, m_Player);
}

CRenderImmobilizedUnitHUDTextureTask::CRenderImmobilizedUnitHUDTextureTask(CStackedUnitHudWnd* window,
                                                                           const char* textureName)
    : CHUDRenderTask(window, window, textureName, FLAG_STACKED, 0)
{
}

void CRenderImmobilizedUnitHUDTextureTask::FillWindow()
{
    static_cast<CStackedUnitHudWnd*>(GetHUDWindow())->SetImmobilized();
}

// ---- Hit-point bar ----

CRenderUnitHPHUDTextureTask::CRenderUnitHPHUDTextureTask(CUnitHPHUDWnd* window, CTacticalUnit* unit,
                                                         const char* textureName)
    : CHUDRenderTask(window, nullptr, textureName, FLAG_UNIT_HP, NO_COUNTER), m_Unit(unit)
{
    if (m_Unit != nullptr) {
        m_Unit->AddRef();
    }
    // The bar's texture is as wide as the unit's bar will be once filled.
    CreateTarget(window, m_Unit != nullptr ? GetUnitHPBarWidth(m_Unit) : WidthOf(window), HeightOf(window));
}

CRenderUnitHPHUDTextureTask::~CRenderUnitHPHUDTextureTask()
{
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
}

void CRenderUnitHPHUDTextureTask::FillWindow()
{
    static_cast<CUnitHPHUDWnd*>(GetHUDWindow())->SetUnit(m_Unit);
}

// ---- Combat text ----

CRenderCombatTextTextureTask::CRenderCombatTextTextureTask(CTacticalHudWnd* window, const char* text,
                                                           const char* textureName)
    : CHUDRenderTask(window, window, textureName, FLAG_TACTICAL, 0), m_Text(text != nullptr ? text : "")
{
}

void CRenderCombatTextTextureTask::FillWindow()
{
    static_cast<CTacticalHudWnd*>(GetHUDWindow())->SetCombatText(m_Text.c_str());
}

// ---- Tile yields ----

CRenderTileYieldHUDTextureTask::CRenderTileYieldHUDTextureTask(CTileYieldHUDWnd* window, const HUDYieldMap& yields,
                                                               const char* textureName)
    : CHUDRenderTask(window, nullptr, textureName, FLAG_TILE_YIELD, NO_COUNTER), m_Yields(yields)
{
}

void CRenderTileYieldHUDTextureTask::FillWindow()
{
    static_cast<CTileYieldHUDWnd*>(GetHUDWindow())->SetYields(m_Yields);
}

void CRenderTileYieldHUDTextureTask::AfterFill()
{
    // The window has the rows' size now; a texture the store asked for
    // first keeps its own.
    MWin* window = GetHUDWindow();
    CreateTarget(window, WidthOf(window), HeightOf(window));
}

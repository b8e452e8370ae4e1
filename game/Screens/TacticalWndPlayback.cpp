// The battle screen's playback controls (speed, grid, automatic play,
// pause, resolve), scrolling the battlefield from the screen's edges, and
// the camera over the whole battle at its start.
#include "game/Screens/TacticalWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/ICamera.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Screens/TacticalMapViewWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// Numbered options of the preferences.
constexpr int32_t PLAYBACK_OPTION_DRAW_GRID = 1;
constexpr int32_t PLAYBACK_OPTION_BATTLE_ANIM_SPEED = 39;
constexpr int32_t PLAYBACK_SPEED_COUNT = 3;
// Automatic play runs at the fastest speed, a quarter slower.
constexpr float PLAYBACK_AUTO_PLAY_SHARE = 0.75f;
// The camera's yaw at the battle's start, and the room kept around the units.
constexpr float PLAYBACK_FRAME_YAW = 5.618f;
constexpr float PLAYBACK_FRAME_MARGIN = 250.0f;

float TacticalPlaybackConstant()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->PlaybackSpeedModifierTactical_All : 1.0f;
}
} // namespace

float CTacticalWnd::GetPlaybackSpeedFactor() const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle != nullptr && battle->IsAutoPlay() != 0) {
        const float fastest = float(m_SpeedMultipliers[PLAYBACK_SPEED_COUNT - 1]);
        return TacticalPlaybackConstant() * fastest * PLAYBACK_AUTO_PLAY_SHARE;
    }
    const int32_t index = std::clamp(m_SpeedIndex, 0, PLAYBACK_SPEED_COUNT - 1);
    return TacticalPlaybackConstant() * float(m_SpeedMultipliers[index]);
}

void CTacticalWnd::UpdateGridImage()
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr || GetControl(CONTROL_GRID_TOGGLE_IMAGE) == nullptr) {
        return;
    }
    const bool drawn = options->GetBoolOption(PLAYBACK_OPTION_DRAW_GRID) != 0;
    SetPictureFrame(CONTROL_GRID_TOGGLE_IMAGE, drawn ? "Tactical_Grid_Off.png" : "Tactical_Grid_On.png", true);
}

void CTacticalWnd::UpdateSpeedImage()
{
    if (GetControl(CONTROL_SPEED_TOGGLE_IMAGE) == nullptr) {
        return;
    }
    char picture[32];
    const int32_t shown = std::clamp(m_SpeedIndex, 0, PLAYBACK_SPEED_COUNT - 1) + 1;
    std::snprintf(picture, sizeof(picture), "Tactical_Speed_%d.png", int(shown));
    SetPictureFrame(CONTROL_SPEED_TOGGLE_IMAGE, picture, true);
}

void CTacticalWnd::UpdatePlayPauseImage()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || GetControl(CONTROL_RESOLVE_BACK_BUTTON_TITLE2) == nullptr) {
        return;
    }
    SetPictureFrame(CONTROL_RESOLVE_BACK_BUTTON_TITLE2,
                    battle->IsAutoPlay() != 0 ? "PauseButton_Icon.png" : "PlayButton_Icon.png", true);
}

void CTacticalWnd::ToggleGrid()
{
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr) {
        return;
    }
    // For this run only: the screen's Hide writes nothing of it.
    options->ToggleBoolOption(PLAYBACK_OPTION_DRAW_GRID, false);
    UpdateGridImage();
}

void CTacticalWnd::NextSpeed()
{
    m_SpeedIndex = m_SpeedIndex + 1 >= PLAYBACK_SPEED_COUNT || m_SpeedIndex < 0 ? 0 : m_SpeedIndex + 1;
    // Written to the preferences when the screen hides.
    if (CPrefsOptionTable* options = GetPrefsOptionTable()) {
        options->SetIntOption(PLAYBACK_OPTION_BATTLE_ANIM_SPEED, m_SpeedIndex, false);
    }
    UpdateSpeedImage();
}

void CTacticalWnd::ToggleAutoPlay()
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr) {
        return;
    }
    battle->ToggleAutoPlay();
    UpdatePlayPauseImage();
}

void CTacticalWnd::ResolveBattle()
{
    if (CTacticalBattle* battle = GetTacticalBattle()) {
        battle->AutoResolve();
    }
}

void CTacticalWnd::TogglePause()
{
    CTacticalBattle* battle = GetTacticalBattle();
    CBasicGameShell* shell = GetBasicGameShell();
    // One state for all three: flipping each on its own lets them drift
    // apart once any of them was switched elsewhere (the process manager
    // pauses for other reasons too).
    bool paused = false;
    if (battle != nullptr) {
        paused = battle->IsPaused() == 0;
    } else if (m_MapView != nullptr) {
        paused = !m_MapView->IsPaused();
    } else if (shell != nullptr) {
        paused = !shell->AreProcessesPaused();
    }
    if (m_MapView != nullptr) {
        m_MapView->SetPaused(paused);
    }
    if (battle != nullptr) {
        battle->SetPaused(paused ? 1 : 0);
    }
    if (shell != nullptr && shell->GetProcessManager() != nullptr) {
        shell->SetProcessesPaused(paused ? 1 : 0);
    }
}

void CTacticalWnd::UpdateEdgeScroll(uint32_t elapsedMs)
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (m_MapView == nullptr || !m_MapView->IsMapGfxInitialized() || shell == nullptr || !shell->IsActive()) {
        return;
    }
    if (int64_t(m_EdgeScrollTime) < int64_t(GetEdgeScrollDelay())) {
        m_EdgeScrollTime += elapsedMs;
        return;
    }
    const float seconds = float(elapsedMs) / 1000.0f;
    CPrefs* prefs = GetPrefs();
    const int32_t fallback = int32_t(GetEdgeScrollSpeed());
    const int32_t speed = prefs != nullptr ? prefs->GetInt("Display", "EdgeScrollSpeed", fallback) : fallback;
    int32_t x = 0;
    int32_t y = 0;
    shell->GetMousePosition(x, y);
    float dx = 0.0f;
    float dy = 0.0f;
    ComputeEdgeScroll(x, y, shell->GetDisplayWidth(), shell->GetDisplayHeight(), float(speed), &dx, &dy);
    dx *= seconds;
    dy *= seconds;
    if (dx == 0.0f && dy == 0.0f) {
        m_EdgeScrollTime = 0;
        return;
    }
    m_MapView->PanByKeys(dx, dy);
}

void CTacticalWnd::ComputeEdgeScroll(int32_t x, int32_t y, int32_t width, int32_t height, float speed, float* dx,
                                     float* dy)
{
    const float step = speed * CEdgeScroll::SPEED_SCALE;
    float moveX = 0.0f;
    float moveY = 0.0f;
    // The corners are two pixels wide, the plain edges one.
    const bool left = x < 2;
    const bool right = x > width - 2;
    const bool top = y < 2;
    const bool bottom = y > height - 2;
    if ((left || right) && (top || bottom)) {
        moveX = left ? -step : step;
        moveY = top ? step : -step;
    } else if (x == 0) {
        moveX = -step;
    } else if (x == width - 1) {
        moveX = step;
    } else if (y == 0) {
        moveY = step;
    } else if (y == height - 1) {
        moveY = -step;
    }
    if (dx != nullptr) {
        *dx = moveX;
    }
    if (dy != nullptr) {
        *dy = moveY;
    }
}

void CTacticalWnd::FrameAllUnits()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    if (battle == nullptr || mapper == nullptr || m_MapView == nullptr || m_MapView->GetScene() == nullptr) {
        return;
    }
    ICamera* camera = m_MapView->GetCamera();
    if (camera == nullptr || battle->GetUnits().empty()) {
        return;
    }
    // The ground tiles of all units, in world x and z (the tile's y runs
    // along z).
    float minX = std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxZ = std::numeric_limits<float>::lowest();
    for (const CTacticalUnit* unit : battle->GetUnits()) {
        if (unit == nullptr) {
            continue;
        }
        const int32_t tileX = unit->GetTileX();
        const int32_t tileY = unit->GetTileY();
        const float x0 = float(mapper->TileXToWorld(tileX, false));
        const float z0 = float(mapper->TileYToWorld(tileY, false));
        const float x1 = float(mapper->TileXToWorld(tileX + 1, false));
        const float z1 = float(mapper->TileYToWorld(tileY + 1, false));
        minX = std::min({minX, x0, x1});
        maxX = std::max({maxX, x0, x1});
        minZ = std::min({minZ, z0, z1});
        maxZ = std::max({maxZ, z0, z1});
    }
    if (minX > maxX) {
        return;
    }
    // Turned about the up axis by the camera's start yaw around its centre:
    // the box the camera must see as it looks at the battle.
    const float centreX = (minX + maxX) * 0.5f;
    const float centreZ = (minZ + maxZ) * 0.5f;
    const float halfX = (maxX - minX) * 0.5f;
    const float halfZ = (maxZ - minZ) * 0.5f;
    const float cosYaw = std::fabs(std::cos(PLAYBACK_FRAME_YAW));
    const float sinYaw = std::fabs(std::sin(PLAYBACK_FRAME_YAW));
    // The axis-aligned box around the turned corners keeps the centre.
    const float turnedHalfX = halfX * cosYaw + halfZ * sinYaw;
    const float turnedHalfZ = halfX * sinYaw + halfZ * cosYaw;
    const float extent = std::max(turnedHalfX, turnedHalfZ);
    const float halfAngle = camera->GetFieldOfView() * camera->GetAspectRatio() * 0.5f;
    const float distance = extent / std::tan(halfAngle) + PLAYBACK_FRAME_MARGIN;
    camera->MoveTargetTo(centreX, centreZ, true);
    camera->SetZoom(distance, true);
}

// The map editor view's pictures of the map: the thumbnail a save writes
// beside the map file and the whole map's picture, taken over frames (the
// camera straight down over the whole map, the editor's panels hidden,
// every level of detail in), then the view as it was.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ScreenShotTask.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Shell/RootWindows.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace
{
constexpr float MAP_EDITOR_THUMB_PI = 3.1415927f;
constexpr int32_t MAP_EDITOR_THUMB_SAVE_PIXELS = 128;
constexpr int32_t MAP_EDITOR_THUMB_SECTOR_PIXELS = 128;
constexpr float MAP_EDITOR_THUMB_INK[4] = {0.172f, 0.125f, 0.117f, 0.8f};
constexpr const char* MAP_EDITOR_THUMB_INK_EFFECT = "clothmap_postprocessor";

// The picture of the map, taken at a task pass once a frame has been drawn
// since it was queued: the frame being drawn as the view set itself up for
// the picture was built before, with the camera as it was.
class CMapEditorViewPictureTask : public CScreenShotTask
{
public:
    CMapEditorViewPictureTask(const char* fileName, uint32_t width, uint32_t height, uint32_t framesDrawn)
        : CScreenShotTask(fileName, GFXIFF_PNG, true), m_FramesDrawn(framesDrawn)
    {
        SetSize(width, height);
    }

    const char* GetTaskName() const override { return "MapEditorPictureTask"; }
    bool PerformTask() override
    {
        const CDrawManager* drawManager = GetDrawManager();
        if (drawManager != nullptr && drawManager->GetFramesRendered() == m_FramesDrawn) {
            return false;
        }
        return CScreenShotTask::PerformTask();
    }

private:
    uint32_t m_FramesDrawn;
};
} // namespace

void CMapEditorViewWindow::BeginMapThumbnail(bool small, const char* name)
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper != nullptr && m_SectorColumns > 0 && m_SectorRows > 0) {
        const float worldWidth = float(mapper->GetMapWorldWidth());
        const float worldHeight = float(mapper->GetMapWorldHeight());
        const float distance = (worldHeight * 0.5f) / std::tan(MAP_EDITOR_THUMB_PI / 8.0f);
        m_MapAspect = float(m_SectorColumns) / float(m_SectorRows);
        if (name != nullptr && name[0] != '\0') {
            m_ThumbnailName = name;
        }
        if (small) {
            m_ScreenshotWidth = MAP_EDITOR_THUMB_SAVE_PIXELS;
            m_ScreenshotHeight = MAP_EDITOR_THUMB_SAVE_PIXELS;
            m_NamedThumbnail = 1;
        } else {
            m_ScreenshotWidth = m_SectorColumns * MAP_EDITOR_THUMB_SECTOR_PIXELS;
            m_ScreenshotHeight = m_SectorRows * MAP_EDITOR_THUMB_SECTOR_PIXELS;
            m_NamedThumbnail = 0;
        }
        if (ICamera* camera = GetCamera()) {
            m_SavedFieldOfView = camera->GetFieldOfView();
            m_SavedAspect = camera->GetAspectRatio();
            camera->SetPerspective(MAP_EDITOR_THUMB_PI / 4.0f, m_MapAspect, camera->GetNearPlane(), camera->GetFarPlane());
            camera->SetTarget(worldWidth * 0.5f, worldHeight * 0.5f);
            camera->SetRotation(MAP_EDITOR_THUMB_PI * 0.5f, camera->GetYaw());
            // A map too tall for the editor's farthest view is still taken
            // whole.
            if (distance > camera->GetZoomMax()) {
                camera->SetZoomRange(camera->GetZoomMin(), distance);
            }
            camera->SetZoom(distance, true);
            camera->Update(0.0f);
            camera->StopMotion();
        }
        if (CMapEditorWnd* editor = g_pMapEditorWnd) {
            editor->HidePanelsForScreenshot(true);
        }
    }
    ClearBrushedTiles();
    m_ThumbnailPending = 1;
    m_ThumbnailMode = 1;
    m_ThumbnailDelay = 0.0f;
    UpdateSceneLevels();
    if (GetScene() != nullptr && GetDXSASEngine() != nullptr) {
        SetDXSASParameterColor(MAP_EDITOR_THUMB_INK_EFFECT, "Ink Color", MAP_EDITOR_THUMB_INK);
    }
}

void CMapEditorViewWindow::TakeThumbnail()
{
    const std::string folder = GetMapFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string file;
    if (m_NamedThumbnail != 0 && !m_ThumbnailName.empty()) {
        file = folder + m_ThumbnailName + "Thumb.png";
    } else {
        file = folder + "OrvaneMap_" + std::to_string(int64_t(std::time(nullptr))) + ".png";
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CMapEditorViewPictureTask> shot;
    if (drawManager != nullptr) {
        shot = SmartPtr<CMapEditorViewPictureTask>(new (std::nothrow) CMapEditorViewPictureTask(
            file.c_str(), uint32_t(m_ScreenshotWidth), uint32_t(m_ScreenshotHeight), drawManager->GetFramesRendered()));
    }
    if (!shot) {
        EchoDebugMessage("WARNING: the map editor's picture %s could not be taken", file.c_str());
        FinishThumbnail();
        return;
    }
    // The view stays as it is for the picture until the task has taken it.
    m_ThumbnailShot = SmartPtr<CDrawManagerTask>(shot.Get());
    drawManager->AddTask(shot.Get());
}

void CMapEditorViewWindow::FinishThumbnail()
{
    m_ThumbnailShot.Reset();
    if (ICamera* camera = GetCamera(); camera != nullptr && m_SavedFieldOfView > 0.0f) {
        camera->SetPerspective(m_SavedFieldOfView, m_SavedAspect, camera->GetNearPlane(), camera->GetFarPlane());
        if (camera->GetZoomMax() > m_FarValue) {
            camera->SetZoomRange(camera->GetZoomMin(), m_FarValue);
        }
    }
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->HidePanelsForScreenshot(false);
    }
    m_ThumbnailDelay = 0.0f;
    m_ThumbnailPending = 0;
    m_ThumbnailMode = 0;
    UpdateSceneLevels();
}

std::string CMapEditorViewWindow::GetMapFolder() const
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return {};
    }
    const CMapEditorWnd* editor = g_pMapEditorWnd;
    if (editor != nullptr && editor->IsCampaignMap() != 0 && IsMapEditorCampaignOverride() != 0) {
        return shell->GetDataDirectory() + "/Maps/Campaigns/";
    }
    if (m_TacticalMap != 0) {
        return shell->GetMyGamesDirectory() + "/Maps/TacticalMaps/";
    }
    return shell->GetMyGamesDirectory() + "/Maps/";
}

#include "tools/common/ToolFrameWait.h"

#include "tools/common/ToolFrameLimiter.h"

#include "engine/DrawManager.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ScreenShotTask.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvaneDrawManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
// How long a picture may take to be written, in passes.
constexpr int32_t MAX_PICTURE_FRAMES = 120;
} // namespace

void CToolFrameWait::ApplyTimeStep(CBasicGameShell& shell)
{
    if (m_TimeStepMs <= 0) {
        return;
    }
    shell.SetFixedFrameTime(float(m_TimeStepMs) / 1000.0f);
    if (m_EveryFrameDrawn) {
        return;
    }
    auto* drawManager = dynamic_cast<COrvaneDrawManager*>(GetDrawManager());
    if (drawManager == nullptr) {
        return;
    }
    m_EveryFrameDrawn = true;
    if (drawManager->IsGraphicsThreadEnabled()) {
        return;
    }
    drawManager->SetFrameLimiter(std::make_unique<CToolFrameLimiter>());
}

void CToolFrameWait::WaitMs(int32_t ms)
{
    if (m_TimeStepMs > 0) {
        m_Frames = int32_t(std::max<int64_t>(1, (ms + m_TimeStepMs - 1) / m_TimeStepMs));
        return;
    }
    m_Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    m_Frames = 1;
}

std::string CToolFrameWait::MakePicturePath(const std::string& prefix, const std::string& name)
{
    return prefix + "_" + name + ".png";
}

bool CToolFrameWait::TakePicture(const std::string& path, std::string& errorOut)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    // The shot is taken in the next frame's task pass, of the frame just drawn.
    if (FAILED(CreateDrawManagerScreenShot(path.c_str(), GFXIFF_PNG, false, 0, 0))) {
        errorOut = "the picture " + path + " was refused";
        return false;
    }
    m_PicturePath = path;
    m_PictureFrames = 0;
    return true;
}

bool CToolFrameWait::IsOver(std::string& failureOut)
{
    if (!m_PicturePath.empty()) {
        if (!IsPictureSaved(failureOut)) {
            return false;
        }
        m_PicturePath.clear();
    }
    if (m_Frames > 0) {
        --m_Frames;
        if (m_Frames > 0) {
            return false;
        }
        m_DrawnFramesCounted = false;
    }
    if (!IsDrawnAfterPasses()) {
        return false;
    }
    return std::chrono::steady_clock::now() >= m_Until;
}

bool CToolFrameWait::IsDrawnAfterPasses()
{
    const CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !drawManager->IsGraphicsThreadEnabled()) {
        return true;
    }
    // A whole frame drawn after the passes' hand-over: the one under way
    // when the count starts may show the tree from before it.
    if (!m_DrawnFramesCounted) {
        m_DrawnFramesCounted = true;
        m_FramesBefore = drawManager->GetFramesRendered();
    }
    return drawManager->GetFramesRendered() >= m_FramesBefore + 2 || drawManager->IsDeviceLost();
}

bool CToolFrameWait::IsPictureSaved(std::string& failureOut)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(m_PicturePath, error)) {
        return true;
    }
    if (++m_PictureFrames > MAX_PICTURE_FRAMES) {
        failureOut = "the picture " + m_PicturePath + " was not written";
        // The run goes on without it; the comparison notices the gap.
        return true;
    }
    return false;
}

/*
 * Finds a cursor image and its ini settings, steps through its frames, and queues one task for
 * each frame to be shown. SetImage is the central path: it resolves the file, reads the ini,
 * fetches the surface and ends in QueueFrame. ReapplyImage goes through SetImage again, while
 * Update only moves the frame number and calls QueueFrame itself. The frame count and hot spot
 * read from the ini stay in members, so every queued task takes them from there.
 */
#include "engine/AnimatedMouseCursor.h"

#include "platform/os/FileSearch.h"
#include "platform/os/IniFile.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateMouseCursorImageTask.h"

#include <filesystem>
#include <new>
#include <strings.h>
#include <system_error>

namespace
{
constexpr const char* CURSOR_SURFACE_NAME = "MouseCursorSurface";
constexpr const char* CURSOR_INI = "Default.ini";
constexpr uint32_t CURSOR_FORMAT = GFXFMT_A8R8G8B8;

// The file on disk for a data name, or "" when there is none.
std::string FindCursorFile(const std::string& name)
{
    const std::string resolved = platform::ResolvePathCase(name);
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be examined counts as no file,
    // just like a directory.
    return std::filesystem::is_regular_file(resolved, error) ? resolved : std::string();
}

// Off the graphics thread the device is not ours to touch: the surfaces
// are made by reload tasks, and the frame task waits for them.
bool MakeDeferred()
{
    const CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr && drawManager->IsGraphicsThreadEnabled() && !IsGraphicsThread();
}

// Takes the pointer by reference and nulls it, so a second call does nothing and the null tests
// elsewhere stay valid.
void ReleaseSurface(CSurfaceWrapper*& surface)
{
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
}
} // namespace

CAnimatedMouseCursor::CAnimatedMouseCursor(const char* folder, const char* imageFile)
{
    m_FrameTick.SetTickRate(FRAMES_PER_SECOND);
    // The folder must be set before SetImage runs below, which looks up both the image and the ini
    // under it.
    SetFolder(folder);
    if (CResourceManager* resources = CResourceManager::GetGlobal()) {
        m_CursorSurface = resources->GetSurface(CURSOR_SURFACE_NAME, int32_t(SURFACE_SIZE), int32_t(SURFACE_SIZE),
                                                CURSOR_FORMAT, GFXPOOL_SYSTEMMEM, true, MakeDeferred());
    }
    if (m_CursorSurface == nullptr) {
        EchoDebugMessage("WARNING: mouse cursor: no surface %s, the cursor image is not sent", CURSOR_SURFACE_NAME);
    }
    SetImage(imageFile);
}

CAnimatedMouseCursor::~CAnimatedMouseCursor()
{
    ReleaseSurface(m_CursorSurface);
    ReleaseSurface(m_Image);
}

void CAnimatedMouseCursor::SetFolder(const char* folder)
{
    m_Folder = folder != nullptr ? folder : "";
    // "cursors" becomes "cursors\", while "cursors/" stays as it is. An empty folder gets no
    // separator, which would turn relative names into paths from the root.
    if (!m_Folder.empty() && m_Folder.back() != '\\' && m_Folder.back() != '/') {
        m_Folder += '\\';
    }
}

void CAnimatedMouseCursor::ReadCursorIni(const char* imageFile)
{
    // The defaults are set before the first early return, so nothing of the previous image's
    // settings survives.
    m_FrameCount = 1;
    m_HotSpotX = 0;
    m_HotSpotY = 0;
    if (imageFile == nullptr) {
        return;
    }
    std::string name(imageFile);
    // On POSIX systems only '/' separates path parts. Without this step "sub\arrow.png" would give
    // the section "sub\arrow" instead of "arrow".
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::string section = std::filesystem::path(name).stem().string();
    const std::string ini = FindCursorFile(m_Folder + CURSOR_INI);
    if (ini.empty() || section.empty()) {
        return;
    }
    const int32_t frames = platform::IniReadInt(ini, section, "Frames", 1);
    if (frames <= 0) {
        // A strip of no frames would divide its width by zero.
        EchoDebugMessage("WARNING: mouse cursor: %s [%s] Frames=%d, taken as 1", ini.c_str(), section.c_str(),
                         frames);
    }
    m_FrameCount = frames > 0 ? frames : 1;
    m_HotSpotX = platform::IniReadInt(ini, section, "Hot spot x", 0);
    m_HotSpotY = platform::IniReadInt(ini, section, "Hot spot y", 0);
}

void CAnimatedMouseCursor::SetImage(const char* imageFile)
{
    m_CurrentFrame = 1;
    const std::string file = imageFile != nullptr ? imageFile : "";
    const std::string path = m_Folder + file;
    // The comparison ignores case. An unchanged path keeps its surface and skips the fetch below,
    // but the ini is still read and frame 1 sent again.
    if (m_Image != nullptr && strcasecmp(m_ImagePath.c_str(), path.c_str()) != 0) {
        ReleaseSurface(m_Image);
        m_ImagePath.clear();
    }
    const std::string onDisk = file.empty() ? std::string() : FindCursorFile(path);
    if (onDisk.empty()) {
        // With the name cleared, a later ReapplyImage passes "" and returns here as well, queueing
        // nothing.
        m_ImageFile.clear();
        return;
    }
    m_ImageFile = file;
    ReadCursorIni(file.c_str());
    // A tick left over from the previous image would let the next Update skip ahead to frame 2.
    m_FrameTick.ResetPending();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (m_Image == nullptr && resources != nullptr) {
        // A cursor folder outside the indexed data folders is indexed here,
        // so the cache can find the image by name.
        if (resources->FindPath(onDisk.c_str()) == nullptr) {
            resources->AddFile(onDisk, false);
        }
        m_Image = resources->GetSurface(onDisk.c_str(), -1, -1, CURSOR_FORMAT, GFXPOOL_SYSTEMMEM, true,
                                        MakeDeferred());
        if (m_Image == nullptr) {
            EchoDebugMessage("WARNING: mouse cursor: image %s could not be loaded", onDisk.c_str());
        } else {
            // Stored as folder plus file, not as the resolved name, because the next call compares
            // against that form. It is set only on success; after a failure m_Image is null and
            // the next call tries to load again.
            m_ImagePath = path;
        }
    }
    m_CurrentFrame = 1;
    QueueFrame();
}

void CAnimatedMouseCursor::ReapplyImage()
{
    // A loss drops plain surfaces; their user makes them again.
    if (CDrawManager* drawManager = GetDrawManager()) {
        // SetImage keeps a surface whose path has not changed, so a dropped one must be made again
        // before SetImage queues the frame.
        if (m_CursorSurface != nullptr && !m_CursorSurface->IsLoaded()) {
            drawManager->CreateSurface(m_CursorSurface);
        }
        if (m_Image != nullptr && !m_Image->IsLoaded()) {
            // An image surface is read from its file again.
            drawManager->CreateSurface(m_Image);
        }
    }
    const std::string file = m_ImageFile;
    SetImage(file.c_str());
}

void CAnimatedMouseCursor::Update(float)
{
    if (m_CursorSurface == nullptr || m_Image == nullptr || !m_CursorSurface->IsLoaded() || !m_Image->IsLoaded() ||
        m_FrameCount <= 1) {
        return;
    }
    // Reached only with both surfaces loaded and more than one frame, so a still cursor never
    // touches the tick.
    UpdateTickCounters(&m_FrameTick);
    if (!m_FrameTick.IsTickPending()) {
        return;
    }
    m_FrameTick.ResetPending();
    // Frames count from 1: with three frames the order is 1, 2, 3, 1.
    m_CurrentFrame = m_CurrentFrame >= m_FrameCount ? 1 : m_CurrentFrame + 1;
    QueueFrame();
}

int CAnimatedMouseCursor::HandleMessage(uint32_t code, uintptr_t value, uintptr_t)
{
    // Only the upper half of the word is compared, so 0x80420001 matches too. The value is in
    // milliseconds: 500 becomes 0.5 seconds.
    if ((code >> 16) == UPDATE_MESSAGE) {
        Update(float(value) / 1000.0f);
    }
    return 0;
}

void CAnimatedMouseCursor::QueueFrame()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || m_Image == nullptr || m_CursorSurface == nullptr) {
        return;
    }
    SmartPtr<CUpdateMouseCursorImageTask> task(new (std::nothrow) CUpdateMouseCursorImageTask(
        m_Image, m_CursorSurface, m_CurrentFrame, m_FrameCount, m_HotSpotX, m_HotSpotY));
    // A failed allocation loses only this frame's update; m_CurrentFrame keeps its value and the
    // next tick goes on from there.
    if (!task) {
        EchoDebugMessage("ERROR: mouse cursor: no memory for the frame %d task", m_CurrentFrame);
        return;
    }
    drawManager->AddTask(task.Get());
}

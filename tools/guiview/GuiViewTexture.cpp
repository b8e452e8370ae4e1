/*
 * Draws one window to two picture files, with and without its texts, then loads the first back by
 * file name, as a state machine advanced by OnPass once a frame. A drawing step queues a task with
 * the draw manager and later passes poll it, so nothing here blocks the game thread. The pass
 * counter restarts for each wait and bounds it. A failure anywhere goes through Fail, which ends
 * the run and leaves its reason in the caller's error string.
 */
#include "tools/guiview/GuiViewTexture.h"

#include "engine/DrawManager.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace
{
// Frames a drawing or a load may take (a sanitizer build draws slowly).
constexpr int32_t MAX_PASSES = 600;

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

MWin* FindWindow(MWin* screen, const std::string& name)
{
    if (screen == nullptr) {
        return nullptr;
    }
    return screen->GetName() == name ? screen : screen->FindDescendantByName(name.c_str());
}
} // namespace

bool ParseGuiViewTextureOption(const char* argument, const char* value, SGuiViewTextureRequest& request)
{
    if (std::strcmp(argument, "--render-to-texture") == 0) {
        request.window = value;
        return true;
    }
    if (std::strcmp(argument, "--save") == 0) {
        request.savePath = value;
        return true;
    }
    return false;
}

std::string CheckGuiViewTextureRequest(const SGuiViewTextureRequest& request)
{
    // Differs when just one of the two is set; a request with neither passes.
    if (request.window.empty() != request.savePath.empty()) {
        return "--render-to-texture WINDOW and --save PATH go together";
    }
    // The comparison is case-sensitive, so "card.PNG" is refused.
    if (!request.savePath.empty() && std::filesystem::path(request.savePath).extension() != ".png") {
        return "--save needs a .png path";
    }
    return std::string();
}

std::string GetGuiViewNoTextPath(const std::string& savePath)
{
    // Only the last extension goes: "out/panel.png" becomes "out/panel_notext.png", and "a.b.png"
    // becomes "a.b_notext.png".
    std::filesystem::path path(savePath);
    const std::string name = path.stem().string() + "_notext.png";
    return (path.parent_path() / name).string();
}

CGuiViewTexture::CGuiViewTexture(const SGuiViewTextureRequest& request, PrintFunction print, void* context)
    : m_Request(request), m_Print(print), m_Context(context)
{
}

CGuiViewTexture::~CGuiViewTexture() = default;

void CGuiViewTexture::Print(const std::string& line)
{
    if (m_Print != nullptr) {
        m_Print(m_Context, line.c_str());
    }
}

// Returns true because that is OnPass's answer for a finished run, so a step can return the call
// directly.
bool CGuiViewTexture::Fail(std::string& error, const std::string& why)
{
    error = why;
    m_Task.Reset();
    m_Step = EStep::Done;
    return true;
}

bool CGuiViewTexture::Queue(MWin* window, const std::string& path, uint32_t renderTexts, std::string& error)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        Fail(error, "no draw manager to draw the texture");
        return false;
    }
    // An old picture must not pass for the new one.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    m_Task.Reset(new (std::nothrow) CRenderMWinTextureTask(window, path.c_str(), 1));
    if (!m_Task) {
        Fail(error, "no task to draw the texture");
        return false;
    }
    // Set before the task is handed over, so that it is drawn with the right setting.
    m_Task->SetRenderTexts(renderTexts);
    drawManager->AddTask(m_Task.Get());
    m_Passes = 0;
    return true;
}

// Has three outcomes: true when the picture is drawn and on disk, false with failed clear while
// the task is still under way, and false with failed set once Fail has ended the run.
bool CGuiViewTexture::IsDrawn(const char* how, const std::string& path, std::string& error, bool& failed)
{
    failed = false;
    if (!m_Task->IsCompleted()) {
        // The first 600 unfinished passes are waited out; the next one fails.
        if (++m_Passes > MAX_PASSES) {
            failed = true;
            Fail(error, "the texture of " + m_Request.window + " was not drawn within " +
                            std::to_string(MAX_PASSES) + " frames");
        }
        return false;
    }
    std::error_code ignored;
    // A completed task may still have drawn nothing, so both its own flag and the file are
    // checked. With the error code, a file system error counts as a missing file and does not
    // throw.
    if (!m_Task->HasRendered() || !std::filesystem::exists(path, ignored)) {
        failed = true;
        Fail(error, "the texture of " + m_Request.window + " was not drawn and saved as " + FileNameOf(path));
        return false;
    }
    Print("  texture " + m_Request.window + " drawn " + how + ": " + FileNameOf(path) + " saved");
    m_Task.Reset();
    return true;
}

bool CGuiViewTexture::OnPass(MWin* screen, std::string& error)
{
    // Cleared on every pass, so a failure's reason is there only on the pass that failed.
    error.clear();
    bool failed = false;
    switch (m_Step) {
    case EStep::Start: {
        Print("> render-to-texture " + m_Request.window);
        MWin* window = FindWindow(screen, m_Request.window);
        if (window == nullptr) {
            return Fail(error, "the screen has no window " + m_Request.window);
        }
        // Queue has already filled error and moved to Done, so the caller only needs to hear that
        // the run is over.
        if (!Queue(window, m_Request.savePath, 1, error)) {
            return true;
        }
        m_Step = EStep::WithTexts;
        return false;
    }
    case EStep::WithTexts: {
        // While the task is pending, failed is false and the step is tried again next pass.
        if (!IsDrawn("with texts", m_Request.savePath, error, failed)) {
            return failed;
        }
        // Looked up anew because no window pointer is kept between passes; the window may have
        // been destroyed since the first drawing.
        MWin* window = FindWindow(screen, m_Request.window);
        if (window == nullptr) {
            return Fail(error, "the window " + m_Request.window + " went while it was drawn");
        }
        if (!Queue(window, GetGuiViewNoTextPath(m_Request.savePath), 0, error)) {
            return true;
        }
        m_Step = EStep::WithoutTexts;
        return false;
    }
    case EStep::WithoutTexts: {
        if (!IsDrawn("without texts", GetGuiViewNoTextPath(m_Request.savePath), error, failed)) {
            return failed;
        }
        // As the game loads any texture: by its file name, through the
        // file index the task added the picture to.
        const std::string name = FileNameOf(m_Request.savePath);
        const char* found = FindResourceFilePath(name.c_str());
        std::error_code same;
        // Compares the files themselves, not the spelling of their paths, so a relative and an
        // absolute path to one file match. A different file of the same name found first is a
        // failure.
        if (found == nullptr || !std::filesystem::equivalent(found, m_Request.savePath, same)) {
            return Fail(error, "the file index does not find " + name + " where it was saved");
        }
        CResourceManager* resources = CResourceManager::GetGlobal();
        // Without a resource manager the pointer stays null and the check below reports it.
        m_Loaded.Attach(resources != nullptr ? resources->GetTexture(name.c_str(), true, true) : nullptr);
        if (!m_Loaded) {
            return Fail(error, "the texture " + name + " cannot be had by its name");
        }
        m_Passes = 0;
        m_Step = EStep::Load;
        return false;
    }
    case EStep::Load: {
        const std::string name = FileNameOf(m_Request.savePath);
        if (!m_Loaded->IsLoaded()) {
            if (++m_Passes > MAX_PASSES) {
                return Fail(error, "the texture " + name + " did not load within " + std::to_string(MAX_PASSES) +
                                       " frames");
            }
            return false;
        }
        Print("  texture " + name + " loaded by its name: " + std::to_string(m_Loaded->GetImageWidth()) + "x" +
              std::to_string(m_Loaded->GetImageHeight()));
        // The texture was held only to prove that it loads, so it is released once its size is
        // printed.
        m_Loaded.Reset();
        m_Step = EStep::Done;
        return true;
    }
    // Further calls after the end do nothing and report the run as over.
    case EStep::Done:
        break;
    }
    return true;
}

#include "engine/GUI/MovieWindow.h"

#include "platform/video/Movie.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/CopyMovieToTexturesTask.h"
#include "engine/CreateMovieTextureTask.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlBufferName.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieFrameSource.h"
#include "engine/GUI/MovieSound.h"
#include "engine/GUI/MovieWindowNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/UntexturedDrawing.h"

#include <algorithm>
#include <new>

namespace
{
// What the window tells its parent and its owner.
constexpr uint32_t MOVIE_ENDED = 0x0400;
constexpr uint32_t MOVIE_SKIPPED = 0x0401;
constexpr uint32_t GUI_KEY_SPACE = 32;
constexpr uint32_t WINDOW_TINT = 0xFF000000u;
constexpr uint32_t QUAD_VERTICES = 4;
constexpr float FULL_VOLUME = 32767.0f;

bool IsSkipKey(uintptr_t param)
{
    const uint32_t key = uint32_t(param & 0xFFFF);
    return key == GUI_KEY_SPACE || key == GUI_KEY_ESCAPE || key == GUI_KEY_ENTER;
}

// The display's format when it is 32-bit, else one the decoder can write.
uint32_t ChooseTextureFormat(bool useAlpha)
{
    if (useAlpha) {
        return GFXFMT_A8R8G8B8;
    }
    uint32_t format = GFXFMT_X8R8G8B8;
    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<IRenderer> renderer;
        renderer.Attach(drawManager->GetRenderer());
        if (renderer) {
            format = renderer->GetBackBufferFormat();
        }
    }
    return format == GFXFMT_A8R8G8B8 || format == GFXFMT_X8R8G8B8 ? format : GFXFMT_X8R8G8B8;
}
} // namespace

CMovieWindow::CMovieWindow(MWin* parent, uint16_t id)
    : classEditFieldWin(parent), m_Source(std::make_shared<CMovieFrameSource>())
{
    SetId(id);
    SetName("Movie Win");
    SetFocusFlags(GetFocusFlags() & ~FOCUS_ON_SHOW);
    SetMessageCallback(&CMovieWindow::MovieCallback);
    SetPosition(0, 0);
    EnableTint(true);
    SetTintColor(WINDOW_TINT, false);
    SetControlsReady(true);
    RegisterForUpdates();
    BuildWindowQuad();
}

CMovieWindow::~CMovieWindow()
{
    UnregisterFromUpdates();
    CloseMovie();
}

MWin* CMovieWindow::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    return new (std::nothrow) CMovieWindow(parent, id);
}

HRESULT CMovieWindow::OpenMovie(const char* path, uint32_t frameRate, bool loop, bool soundOn)
{
    SetNodeDirty();
    m_LoopCounter = -1;
    if (!m_Closed) {
        CloseMovie();
    }
    const std::string name = path != nullptr ? path : "";
    m_ImageMode = false;
    const std::string file = ResolveMovieFile(name);
    if (file.empty()) {
        if (SUCCEEDED(ShowStillImage(name.c_str()))) {
            return S_OK;
        }
        EchoDebugMessage("ERROR: Movie not found: %s", name.c_str());
        return E_FAIL;
    }
    m_Loop = loop;
    m_MoviePath = name;
    m_FrameRate = frameRate;
    m_TextureFormat = ChooseTextureFormat(m_UseAlpha);
    IMovieSound& sound = GetMovieSound();
    platform::CMovieSoundOutput* output = soundOn ? GetVideoSoundOutput() : nullptr;
    std::unique_ptr<platform::CMovie> movie = platform::CMovie::Open(file, frameRate, output);
    if (!movie) {
        DebugMessage("ERROR: Movie failed to load: %s  Error: %s", file.c_str(), platform::GetMovieError());
        return E_FAIL;
    }
    // A frame of no pixels has no tiles and no scale: never shown.
    if (movie->GetWidth() == 0 || movie->GetHeight() == 0) {
        DebugMessage("ERROR: Movie failed to load: %s  Error: a frame of %ux%u pixels", file.c_str(),
                     unsigned(movie->GetWidth()), unsigned(movie->GetHeight()));
        return E_FAIL;
    }
    movie->SetSoundOn(soundOn);
    movie->SetVolume(int32_t(std::clamp(sound.GetMovieVolume(), 0.0f, 1.0f) * FULL_VOLUME));
    const platform::EMovieCopyFormat format = m_TextureFormat == GFXFMT_A8R8G8B8
                                                  ? platform::EMovieCopyFormat::BGRA32
                                                  : platform::EMovieCopyFormat::BGRX32;
    m_MovieWidth = movie->GetWidth();
    m_MovieHeight = movie->GetHeight();
    m_TilePlan = PlanMovieTiles(m_MovieWidth, m_MovieHeight);
    m_Generation = m_Source->Start(std::move(movie), format, m_TilePlan);
    SetFlags(FLAG_SELF_CHANGING);
    m_Closed = false;
    m_Finished = false;
    m_AtEnd = false;
    m_Ended = false;
    m_EndNotified = false;
    SetupTextures();
    BuildTileQuads();
    return S_OK;
}

void CMovieWindow::CloseMovie()
{
    m_LoopCounter = -1;
    m_Loop = false;
    if (m_Closed) {
        return;
    }
    // Copies still queued for this movie find their generation over.
    m_Source->Stop();
    ClearFlags(FLAG_SELF_CHANGING);
    m_Closed = true;
    m_AtEnd = false;
    m_Finished = false;
    m_Ended = false;
    m_EndNotified = false;
    SetNodeDirty();
}

void CMovieWindow::Rewind()
{
    if (platform::CMovie* movie = m_Source->GetMovie()) {
        movie->GoToFirstFrame();
    }
    // A finished movie that starts again must move on again.
    m_AtEnd = false;
    m_Finished = false;
    m_Ended = false;
    m_EndNotified = false;
}

int CMovieWindow::SetUseAlpha(bool on)
{
    m_UseAlpha = on;
    if (!m_Closed) {
        EchoDebugMessage("WARNING: Movie window set to use alpha but the movie is already loaded");
        return 0;
    }
    return 1;
}

void CMovieWindow::SetFullScreen(bool on)
{
    m_FullScreen = on;
    BuildTileQuads();
}

void CMovieWindow::SetFitHeight(bool on)
{
    m_FitHeight = on;
    BuildTileQuads();
}

void CMovieWindow::AdvanceFrame()
{
    platform::CMovie* movie = m_Source->GetMovie();
    if (movie == nullptr || m_Finished || m_Ended || movie->Wait()) {
        return;
    }
    movie->Decode();
    // Catching up stops at the last frame: a clock far ahead must not spin.
    while (movie->ShouldSkip() && movie->GetCurrentFrame() < movie->GetFrameCount()) {
        movie->Next();
        movie->Decode();
    }
    QueueCopy();
    if (movie->GetCurrentFrame() >= movie->GetFrameCount()) {
        m_AtEnd = true;
        if (m_StopAtEnd) {
            m_Finished = true;
        }
        return;
    }
    movie->Next();
}

int CMovieWindow::CopyFrameToTextures()
{
    if (m_Closed) {
        return 0;
    }
    return m_Source->CopyFrameToTextures(m_Generation) != 0 && m_Source->AreTexturesReady() ? 1 : 0;
}

void CMovieWindow::SetupTextures()
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    const uint32_t count = uint32_t(m_TilePlan.tiles.size());
    m_MovieBuffer.Reset();
    if (resources != nullptr && count > 0) {
        m_MovieBuffer.Attach(GetUntexturedVertexBuffer(
            MakeControlBufferName(GetName(), GetSerial(), ("Movie_" + m_MoviePath).c_str()), count * QUAD_VERTICES));
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || count == 0) {
        return;
    }
    // One chain, queued as one: the last tile's texture marks them ready.
    SmartPtr<CDrawManagerTask> first;
    for (uint32_t index = 0; index < count; ++index) {
        CCreateMovieTextureTask::SDescription description;
        description.name = GetTileTextureName(index);
        description.width = m_TilePlan.tileWidth;
        description.height = m_TilePlan.tileHeight;
        description.format = m_TextureFormat;
        description.tintArgb = GetTintColor();
        description.index = index;
        description.last = index + 1 == count;
        SmartPtr<CDrawManagerTask> task(new CCreateMovieTextureTask(m_Source, m_Generation, description));
        if (!first) {
            first = task;
        } else {
            first->AppendFollowUpTask(task.Get());
        }
    }
    drawManager->AddTask(first.Get());
}

void CMovieWindow::BuildTileQuads()
{
    if (m_Closed) {
        m_TileQuads.clear();
        return;
    }
    m_TileQuads = BuildMovieTileQuads(m_TilePlan, m_MovieWidth, m_MovieHeight, GetPlacement());
    UploadUntexturedVertices(m_MovieBuffer.Get(), m_TileQuads);
    SetNodeDirty();
}

void CMovieWindow::BuildWindowQuad()
{
    const std::string name = MakeControlBufferName(GetName(), GetSerial(), "Quad");
    if (!m_QuadBuffer || m_QuadBuffer->GetName() != name) {
        m_QuadBuffer.Attach(GetUntexturedVertexBuffer(name, QUAD_VERTICES));
    }
    UploadUntexturedVertices(m_QuadBuffer.Get(), BuildMovieWindowQuad(GetPlacement(), GetTintColor()));
}

uint32_t CMovieWindow::GetCurrentFrame() const
{
    const platform::CMovie* movie = m_Source->GetMovie();
    return movie != nullptr ? movie->GetCurrentFrame() : 0;
}

uint32_t CMovieWindow::GetFrameCount() const
{
    const platform::CMovie* movie = m_Source->GetMovie();
    return movie != nullptr ? movie->GetFrameCount() : 0;
}

uint32_t CMovieWindow::GetShownFrame() const
{
    const uint32_t current = GetCurrentFrame();
    // The current frame is the next to decode, except at the end, where
    // the last one stays.
    return m_AtEnd ? current : (current > 0 ? current - 1 : 0);
}

std::string CMovieWindow::GetTileTextureName(uint32_t index) const
{
    std::string name;
    FormatString(name, "%s_movie_%u_texture_%uX%u_%u", GetName().c_str(), unsigned(GetId()),
                 unsigned(m_TilePlan.tileWidth), unsigned(m_TilePlan.tileHeight), unsigned(index));
    return name;
}

void CMovieWindow::RecalculateRects()
{
    classEditFieldWin::RecalculateRects();
    BuildWindowQuad();
    // A window moved after its movie opened shows the movie where it is now.
    if (!m_Closed) {
        BuildTileQuads();
    }
}

void CMovieWindow::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    if (m_Source->TakeFrameCopied()) {
        SetNodeDirty();
    }
    const bool shown = (!IsClosing() || force) && (force || (parentNode != nullptr && !IsHidden(true)));
    SmartPtr<CMWinNode> before;
    before.Attach(GetNode());
    const bool rebuild = shown && (IsNodeDirty() || !before);
    classEditFieldWin::UpdateNodeTree(parentNode, force);
    if (!rebuild) {
        return;
    }
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    CMovieWindowNode* movieNode = dynamic_cast<CMovieWindowNode*>(node.Get());
    if (movieNode == nullptr || m_Closed) {
        return;
    }
    AdvanceFrame();
    bool endsNow = false;
    if (m_AtEnd && !m_Ended) {
        bool restart = false;
        if (m_LoopCounter >= 0) {
            // Counted loops: the last one turns looping off, and the movie
            // ends at once rather than on a frame that never comes.
            --m_LoopCounter;
            restart = m_LoopCounter >= 0;
            if (!restart) {
                m_Loop = false;
            }
        } else {
            restart = m_Loop;
        }
        if (restart) {
            Rewind();
        } else {
            m_Ended = true;
            endsNow = !m_EndNotified;
            m_EndNotified = true;
            if (m_StopAtEnd) {
                m_Finished = true;
            }
        }
    }
    if (m_FullScreen || m_Ended) {
        movieNode->SetWindowQuad(m_QuadBuffer.Get());
    }
    // A movie held at its end keeps showing its last frame; one that simply
    // ended leaves the window's own quad.
    const bool showTiles = !m_Ended || m_Finished;
    if (showTiles && m_Source->AreTexturesReady()) {
        movieNode->SetTiles(m_MovieBuffer.Get(), m_Source->GetTileTextures());
    }
    if (!m_Source->AreTexturesReady()) {
        SetNodeDirty();
    }
    // Last: the owner may hide or close the window on it.
    if (endsNow) {
        NotifyEnd();
    }
}

bool CMovieWindow::IsNodeTreeDirty() const
{
    return classEditFieldWin::IsNodeTreeDirty() || (!IsHidden(true) && m_Source->IsFrameCopied());
}

void CMovieWindow::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    CloseMovie();
}

void CMovieWindow::Show()
{
    if (IsHidden(false)) {
        MWin::Show();
    }
}

void CMovieWindow::SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y)
{
    classEditFieldWin::SetRectAndRelayout(width, height, x, y);
    if (!m_Closed) {
        BuildTileQuads();
    }
    SetNodeDirty();
}

intptr_t CMovieWindow::MovieCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CMovieWindow* self = static_cast<CMovieWindow*>(window);
    if (self == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    if (self->m_ImageMode) {
        // The window's own update tick is not the parent's: passed on, the
        // parent would run its tick twice a frame.
        if (code == MWIN_TICK) {
            return 0;
        }
        return NotifyParent(self, MakeMWinMessage(code, self->GetId()), param, data);
    }
    switch (code) {
    case MWIN_LEFT_CLICK:
        if (self->m_FullScreen && !self->m_Closed && self->GetShownFrame() > LAST_UNSKIPPABLE_FRAME) {
            return self->Skip();
        }
        return NotifyParent(self, MakeMWinMessage(MWIN_LEFT_CLICK, self->GetId()), param, data);
    case MWIN_CHAR:
    case MWIN_KEY_DOWN:
        if (IsSkipKey(param) && !self->m_Closed) {
            self->Skip();
        }
        return 1;
    case MWIN_TICK:
        self->AdvanceFrame();
        return 0;
    default:
        return 0;
    }
}

CMWinNode* CMovieWindow::MakeNode()
{
    return new (std::nothrow) CMovieWindowNode();
}

HRESULT CMovieWindow::ShowStillImage(const char* path)
{
    CTexturePainter* painter = GetPainter();
    if (painter == nullptr || path == nullptr || *path == '\0') {
        return E_FAIL;
    }
    const char* file = FindResourceFilePath(path);
    if (file == nullptr) {
        return E_FAIL;
    }
    const std::string image = file;
    painter->Clear();
    // The still is a file of the resource folders: never an entry of the
    // layout's pack or atlas the painter was made with.
    painter->SetImageFile("");
    painter->SetSourceName("");
    const platform::RECT& rect = GetLayoutRect();
    painter->SetRect(GFXRect{rect.left, rect.top, rect.right, rect.bottom});
    painter->AddState(image.c_str(), IMAGE_NORMAL, 0);
    painter->SetState(IMAGE_NORMAL);
    SetImageState(IMAGE_NORMAL);
    m_ImageMode = true;
    SetNodeDirty();
    return S_OK;
}

intptr_t CMovieWindow::Skip()
{
    CloseMovie();
    NotifyParent(this, MakeMWinMessage(MOVIE_SKIPPED, GetId()), 0, 0);
    return 1;
}

void CMovieWindow::QueueCopy()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<CDrawManagerTask> task(new CCopyMovieToTexturesTask(m_Source, m_Generation));
    drawManager->AddTask(task.Get());
}

void CMovieWindow::NotifyEnd()
{
    const uint32_t message = MakeMWinMessage(MOVIE_ENDED, GetId());
    if (GetOwner() != nullptr) {
        NotifyOwner(this, message, 0, 0);
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell != nullptr && shell->GetWindow() != nullptr) {
        platform::PostMessage(shell->GetWindow(), platform::WM_USER, 0, 0);
    }
}

SMovieScreenPlacement CMovieWindow::GetPlacement()
{
    const platform::RECT& rect = GetLayoutRect();
    SMovieScreenPlacement placement;
    placement.left = rect.left;
    placement.top = rect.top;
    placement.width = GetWidth();
    placement.height = GetHeight();
    placement.fullScreen = m_FullScreen;
    placement.fitHeight = m_FitHeight;
    return placement;
}

#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MovieTiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMovieFrameSource;
class CVertexBufferWrapper;
class MemManager;

// A window that plays a movie (the title's and loading screens'
// backgrounds, logos, intro and campaign movies), full screen or inside a
// screen. The movie is found by name among the movie files (MovieFiles.h),
// decoded frame by frame on the window's update tick and copied by a draw
// task into tile textures of at most 2048 x 2048 pixels, which the window's
// node draws as one quad a tile, stretched over the window, or, full
// screen, fitted to the width (centred vertically) or to the height
// (centred horizontally). A name that is no movie shows as a still image
// through the window's texture painter, when it has one: the window then
// passes every message to its parent.
//
// Messages: a left click skips a full-screen movie past its tenth frame
// (else the parent gets the click); Space, Escape or Enter skip any movie.
// A skip closes the movie and sends the parent 0x0401 | id. The end of a
// movie that does not loop sends the owner 0x0400 | id once (the main
// window WM_USER when there is no owner); with stop-at-end it holds its
// last frame. SetLoopCount plays a movie count more times before it ends.
//
// Born hidden, as every edit-field window: its owner shows it. Hiding it
// closes the movie. It takes the keys only while it has the keyboard focus.
//
// Threads: main thread. The draw tasks reach only the frame source the
// window shares with them, never the window.
class CMovieWindow : public classEditFieldWin
{
public:
    // The user control type layouts name it by.
    static constexpr const char* USER_TYPE_NAME = "Movie";
    static constexpr uint32_t DEFAULT_FRAME_RATE = 30;
    // Clicks on a full-screen movie go to the parent until it has shown
    // its first ten frames: the click that started it must not skip it.
    static constexpr uint32_t LAST_UNSKIPPABLE_FRAME = 10;

    CMovieWindow(MWin* parent, uint16_t id);
    ~CMovieWindow() override;

    // The user type's creation function.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);

    // Opens the movie of that name (folder and extension are dropped) at
    // frameRate frames a second (0 takes the file's). S_OK when it plays or
    // shows as a still image; E_FAIL (logged) when it cannot be opened, and
    // for a name that is no movie on a window without painter or without
    // an image of that name: the window stays closed.
    HRESULT OpenMovie(const char* path, uint32_t frameRate, bool loop, bool soundOn);
    // Also ends counted loops and the loop flag.
    void CloseMovie();
    // Back to the first frame; an ended or finished movie plays again.
    void Rewind();
    // 32-bit textures with the movie's alpha from the next OpenMovie on.
    // 0, with a warning, while a movie is open (it keeps its textures); 1
    // otherwise.
    int SetUseAlpha(bool on);
    // The movie plays count more times before it ends; -1 stops counting.
    // OpenMovie and CloseMovie set it back to -1.
    void SetLoopCount(int32_t count) { m_LoopCounter = count; }
    int32_t GetLoopCount() const { return m_LoopCounter; }
    void SetStopAtEnd(bool on) { m_StopAtEnd = on; }
    // Both take effect at once on an open movie.
    void SetFullScreen(bool on);
    void SetFitHeight(bool on);

    // The frame step of the update tick and the node update: nothing
    // without a movie, for a finished or ended one, or while the clock says
    // the next frame is not due; else decodes it (skipping to catch up,
    // never past the last frame), queues its copy and moves on.
    void AdvanceFrame();
    // Copies the decoded frame into the tile textures now: 1 when done, 0
    // without a movie or while the textures are being made.
    int CopyFrameToTextures();
    // The tile plan of the open movie, its textures queued for making.
    void SetupTextures();
    // The tiles' quads for the window's current rectangle, uploaded.
    void BuildTileQuads();
    void BuildWindowQuad();

    bool IsMovieOpen() const { return !m_Closed; }
    bool IsImageMode() const { return m_ImageMode; }
    bool IsFinished() const { return m_Finished; }
    bool HasEnded() const { return m_Ended; }
    bool IsLooping() const { return m_Loop; }
    bool IsUsingAlpha() const { return m_UseAlpha; }
    const std::string& GetMoviePath() const { return m_MoviePath; }
    // The frame the next decode decodes, 1 .. frame count; 0 without a movie.
    uint32_t GetCurrentFrame() const;
    uint32_t GetFrameCount() const;
    // The frame decoded last (what the window shows); 0 before the first.
    uint32_t GetShownFrame() const;
    // Of the movie last opened, in pixels.
    uint32_t GetMovieWidth() const { return m_MovieWidth; }
    uint32_t GetMovieHeight() const { return m_MovieHeight; }
    const SMovieTilePlan& GetTilePlan() const { return m_TilePlan; }
    // As last built, four a tile.
    const std::vector<TextureTileVertex>& GetTileQuads() const { return m_TileQuads; }
    uint32_t GetTextureFormat() const { return m_TextureFormat; }
    // The tiles' texture names, as the resource manager knows them.
    std::string GetTileTextureName(uint32_t index) const;

    // MWin's, then the window quad, and the tiles' quads of an open movie.
    void RecalculateRects() override;
    // Each update while the node is rebuilt also steps the movie: its loop,
    // its end (notified after the node is done) and its tiles.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    bool IsNodeTreeDirty() const override;
    // Hides, then closes the movie.
    void Hide(bool notifyParent = false) override;
    // Shows a hidden window: it has neither layout nor controls to wait for.
    void Show() override;
    bool IsFullScreen() override { return m_FullScreen; }
    // The edit-field window's, then the tiles' quads.
    void SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y) override;

    static intptr_t MovieCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    HRESULT ShowStillImage(const char* path);
    // Skips the movie: it closes and the parent hears 0x0401.
    intptr_t Skip();
    void QueueCopy();
    void NotifyEnd();
    SMovieScreenPlacement GetPlacement();

    std::shared_ptr<CMovieFrameSource> m_Source;
    std::string m_MoviePath;
    uint32_t m_FrameRate = DEFAULT_FRAME_RATE;
    uint32_t m_TextureFormat = 0;
    uint32_t m_Generation = 0;   // of the open movie in m_Source
    uint32_t m_MovieWidth = 0;
    uint32_t m_MovieHeight = 0;
    SMovieTilePlan m_TilePlan;
    std::vector<TextureTileVertex> m_TileQuads;
    SmartPtr<CVertexBufferWrapper> m_MovieBuffer;   // the tiles' quads
    SmartPtr<CVertexBufferWrapper> m_QuadBuffer;    // the window's quad
    int32_t m_LoopCounter = -1;
    bool m_UseAlpha = false;
    bool m_Loop = false;
    bool m_StopAtEnd = false;
    bool m_FullScreen = false;
    bool m_FitHeight = false;
    bool m_Closed = true;
    bool m_ImageMode = false;
    bool m_AtEnd = false;        // the last frame is decoded
    bool m_Finished = false;     // held on the last frame (stop at end)
    bool m_Ended = false;        // over without a loop left
    bool m_EndNotified = false;
};

#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/FormattedTextWin.h"

#include <cstdint>
#include <memory>
#include <string>

class CStringTableManager;
class CVertexBufferWrapper;

// The engine's own tooltip window: a formatted text on a background quad
// inside a border, sized to its text (about three lines, at most a quarter
// of the screen wide), placed beside its owner inside the screen and clear
// of the cursor. Window kind 0; the game registers richer windows for its
// own kinds. Hiding it sends no mouse-leave and leaves the focus alone, so
// a tooltip never disturbs the hover that showed it.
//
// The two quads are built on the main thread and reach their vertex
// buffers ("<name>_<id>_Border", "<name>_<id>_Quad") through draw tasks.
//
// Threads: main thread; the node draws in the draw pass.
class classToolTipWin : public FormattedTextWin, public CCustomToolTipWin
{
public:
    static constexpr uint16_t GENERIC_CONTROL_ID = 9999;
    static constexpr uint32_t DEFAULT_FORMAT = 0x110;

    // Hidden, 100 x 100 at (0, 0), mouse-transparent, text offsets (2, 2).
    classToolTipWin(MWin* parent, uint16_t id);
    // Releases both buffers and the tooltip text store.
    ~classToolTipWin() override;

    // Shows the text at (x, y), sized to it (maxWidth 0: no limit); a text
    // that is already shown is not laid out again. Null hides the window.
    // 0 only when nothing can be shown.
    int ShowText(const char* text, int32_t x, int32_t y, int32_t maxWidth);
    // Sized to the text wrapped at about three lines (maxWidth 0: no
    // limit) with the text offsets around it; without the window's font
    // the size stays.
    void FitToText(const char* text, int32_t maxWidth);
    // Beside the owner (above, below, right, left, in that preference) and
    // inside the screen; owner null: only inside the screen.
    void PlaceOnScreen(const platform::RECT* owner, int32_t screenWidth, int32_t screenHeight);

    int SetToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                   const platform::RECT* ownerRect, CToolTipData* tip) override;
    // Moves up when the mouse is over the window's upper part.
    void AvoidCursor(int32_t mouseX, int32_t mouseY) override;
    int ShowToolTipWindow(bool show) override;

    void RecalculateRects() override;
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // Only the hidden flag and the hidden-since-shown bit.
    void Hide(bool notifyParent = false) override;

    void SetBackgroundColor(uint32_t argb) { m_BackgroundColor = argb; }
    void SetBorderColor(uint32_t argb) { m_BorderColor = argb; }
    // 0: no border.
    void SetBorderWidth(uint16_t width) { m_BorderWidth = width; }
    uint32_t GetBackgroundColor() const { return m_BackgroundColor; }
    uint32_t GetBorderColor() const { return m_BorderColor; }
    uint16_t GetBorderWidth() const { return m_BorderWidth; }
    // Both quads from the text rectangle, handed to draw tasks.
    void BuildQuads();
    // Borrowed; null without a draw manager.
    CVertexBufferWrapper* GetBorderBuffer() const { return m_BorderBuffer.Get(); }
    CVertexBufferWrapper* GetQuadBuffer() const { return m_QuadBuffer.Get(); }

    // The "*.tips" tables (owned; made by CreateGenericToolTipWindow).
    void SetToolTipTextStore(std::unique_ptr<CStringTableManager> store);
    CStringTableManager* GetToolTipTextStore() const { return m_TextStore.get(); }

protected:
    CMWinNode* MakeNode() override;

private:
    SmartPtr<CVertexBufferWrapper> m_BorderBuffer;
    SmartPtr<CVertexBufferWrapper> m_QuadBuffer;
    uint32_t m_BackgroundColor = 0xFFFFFFFFu;
    uint32_t m_BorderColor = 0xFF000000u;
    uint16_t m_BorderWidth = 3;
    std::unique_ptr<CStringTableManager> m_TextStore;
    std::string m_SourceText;   // the text last given to ShowText
    std::string m_FittedText;   // it as FitToText wrapped it
};

// Draws a tooltip window: its border quad, its background quad, then the
// text, with depth writes and lighting off.
class CToolTipWinNode : public CFormattedTextWinNode
{
public:
    // Null drops it.
    void SetBorderBuffer(CVertexBufferWrapper* buffer);
    // E_FAIL unless the quad buffer is loaded, a primitive count is set and
    // a renderer exists.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

private:
    SmartPtr<CVertexBufferWrapper> m_PendingBorder;     // building thread
    std::mutex m_BorderLock;
    SmartPtr<CVertexBufferWrapper> m_PublishedBorder;   // guarded by m_BorderLock
    SmartPtr<CVertexBufferWrapper> m_DrawnBorder;       // drawing thread
};

// The width a tooltip text wraps to: the smallest multiple of the widest
// word that is at least a third of the whole width, capped at maxWidth
// (0: no cap).
int32_t ToolTipWrapWidth(int32_t longestWord, int32_t totalWidth, int32_t maxWidth);

// Makes the tooltip text store from every table matching the pattern and
// the generic window (id 9999) under the anchor window in the font; the
// window is the one the GUI falls back on. The window, or null without an
// anchor window.
classToolTipWin* CreateGenericToolTipWindow(const char* tipsPattern, const char* fontName);
// Borrowed; null when none was made.
classToolTipWin* GetGenericToolTipWindow();
// The shell forgets the window at shut-down (the window tree deletes it).
void ForgetGenericToolTipWindow();
// Loads the matching tables over the generic window's; E_FAIL without the
// window or when nothing matches (not logged: a language may have no tips).
HRESULT LoadToolTipTexts(const char* tipsPattern);
// The generic window's "*.tips" tables; null without them.
CStringTableManager* GetToolTipTextStore();

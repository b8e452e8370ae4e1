#pragma once

#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <string>

class CSpriteWrapper;

// Collects the texts the window nodes queue while the draw tree renders and
// draws them all at the end of the frame, after the strip engine's last
// flush: sorted by sprite, then by pass, so one sprite batch draws all the
// text of a sprite and the glow passes (0 and 1) come before the text (2).
// Plain texts are drawn with CFontManager::DrawText, fitted ("clipped")
// ones with CFontManager::DrawTextFitted; each kind has a second list for
// antialiased windows, and those lists are drawn first.
//
// Texts queued while the draw manager's window-in-3D mode is on (a window
// drawn onto a quad in a scene) go to a fifth list instead, each with the
// world-view-projection of the moment it was queued: the one its window's
// pictures are drawn through. The window scene graphic draws that list at
// the end of its own draw (Render3DText), while the scene's target and
// depth are still in place; what is left is drawn with the frame.
//
// There is one, made by the shell's game initialisation with room for 100
// entries a list (CreateDeferredTextRenderer); entries keep their strings
// and slots from frame to frame, only the counts go back to 0.
//
// Threads: where the draw manager renders (the graphics thread when there
// is one); no lock.
class CDeferredTextRenderer
{
public:
    // A larger capacity counts as an allocation that failed.
    static constexpr uint32_t MAX_CAPACITY = 65536;

    struct STextEntry
    {
        std::string fontKey;
        std::string text;
        GFXRect rect;                        // already moved by the offsets
        uint32_t format = 0;
        uint32_t colour = 0;
        CSpriteWrapper* sprite = nullptr;    // one reference while queued
        int32_t shadowOffset = 0;
        uint32_t outline = 0;
        uint32_t shadowColour = 0;
        uint32_t underline = 0;
        int32_t underlineOffset = 0;
        uint32_t antialiased = 0;
        uint32_t depth = 0;                  // the strip engine's depth when added
        uint32_t pass = 0;                   // 0, 1: glow; 2: the text
        bool fitted = false;
        bool in3D = false;
        GFXMatrix worldViewProjection;       // in3D: window pixels to clip space
    };

    // Each of the five lists allocated with capacity entries; a list that
    // cannot be is logged ("WARNING: Deferred Text renderer failed to
    // allocate ... of size: %ld (OUT OF MEMORY)") and stays missing.
    explicit CDeferredTextRenderer(uint32_t capacity);
    // Releases the sprite of every entry still queued.
    ~CDeferredTextRenderer();
    CDeferredTextRenderer(const CDeferredTextRenderer&) = delete;
    CDeferredTextRenderer& operator=(const CDeferredTextRenderer&) = delete;

    // Queues a plain text; a full list first renders and clears all lists
    // (with the "max text data count reached" warning) and opens a frame.
    // S_OK; E_FAIL (logged) when the list the entry belongs to is missing:
    // the entry is dropped.
    HRESULT AddText(uint32_t depth, const std::string& fontKey, const std::string& text, const GFXRect& rect,
                    uint32_t format, uint32_t colour, CSpriteWrapper* sprite, int32_t shadowOffset, bool outline,
                    uint32_t shadowColour, bool underline, int32_t underlineOffset, bool antialiased,
                    uint32_t pass);
    // The same for a fitted text.
    HRESULT AddClippedText(uint32_t depth, const std::string& fontKey, const std::string& text,
                           const GFXRect& rect, uint32_t format, uint32_t colour, CSpriteWrapper* sprite,
                           int32_t shadowOffset, bool outline, uint32_t shadowColour, bool underline,
                           int32_t underlineOffset, bool antialiased, uint32_t pass);
    // Renders a frame still open, then empties the lists and opens one. S_OK.
    HRESULT BeginFrame();
    // Draws the lists (antialiased fitted, antialiased text, fitted, text),
    // then any 3D texts left, and closes the frame. E_FAIL when no frame is
    // open.
    HRESULT RenderText();
    // Draws the 3D texts, each through its matrix on its sprite (in one
    // batch a sprite, glow passes first, otherwise in queued order), and
    // empties their list. A text whose sprite has no sprite object is left
    // out rather than drawn flat. S_OK, open frame or not.
    HRESULT Render3DText();
    // True when a screen entry added at a depth greater than depth overlaps
    // rect (3D texts lie elsewhere than their pixels).
    bool HasDeeperOverlap(const GFXRect& rect, uint32_t depth) const;

    bool IsFrameOpen() const { return m_Active; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetTextCount() const { return m_TextCount; }
    uint32_t GetClippedTextCount() const { return m_FittedCount; }
    uint32_t GetAntialiasedTextCount() const { return m_AntialiasedTextCount; }
    uint32_t GetAntialiasedClippedTextCount() const { return m_AntialiasedFittedCount; }
    uint32_t Get3DTextCount() const { return m_Text3DCount; }
    // Null past the count.
    const STextEntry* Get3DText(uint32_t index) const
    {
        return index < m_Text3DCount && m_Text3D ? &m_Text3D[index] : nullptr;
    }
    // Batches drawn (frames rendered, each with the texts queued in it) and
    // the texts in them, since the renderer was made: for benchmarks.
    uint64_t GetRenderedBatchCount() const { return m_RenderedBatches; }
    uint64_t GetRenderedTextCount() const { return m_RenderedTexts; }
    // Added to every rectangle; 1.0 and 1.0.
    void SetOffset(float x, float y);
    void GetOffset(float& x, float& y) const
    {
        x = m_OffsetX;
        y = m_OffsetY;
    }

private:
    HRESULT Add(bool fitted, uint32_t depth, const std::string& fontKey, const std::string& text,
                const GFXRect& rect, uint32_t format, uint32_t colour, CSpriteWrapper* sprite,
                int32_t shadowOffset, bool outline, uint32_t shadowColour, bool underline, int32_t underlineOffset,
                bool antialiased, uint32_t pass);
    void DrawList(STextEntry* entries, uint32_t count, bool fitted);
    void Draw3DList();
    void ResetCounts();

    std::unique_ptr<STextEntry[]> m_AntialiasedFitted;
    std::unique_ptr<STextEntry[]> m_AntialiasedText;
    std::unique_ptr<STextEntry[]> m_Fitted;
    std::unique_ptr<STextEntry[]> m_Text;
    std::unique_ptr<STextEntry[]> m_Text3D;
    uint32_t m_FittedCount = 0;
    uint32_t m_TextCount = 0;
    uint32_t m_AntialiasedFittedCount = 0;
    uint32_t m_AntialiasedTextCount = 0;
    uint32_t m_Text3DCount = 0;
    uint32_t m_Capacity = 0;
    bool m_Active = false;
    uint64_t m_RenderedBatches = 0;
    uint64_t m_RenderedTexts = 0;
    float m_OffsetX = 1.0f;
    float m_OffsetY = 1.0f;
};

// The program's one renderer: S_OK, or E_OUTOFMEMORY with "WARNING: Failed
// to allocate deferred mwin text renderer - out of memory" (it stays null and
// the window nodes skip their text). A second call replaces the first.
HRESULT CreateDeferredTextRenderer(uint32_t capacity);
void ReleaseDeferredTextRenderer();
// Borrowed; null before CreateDeferredTextRenderer and after the release.
CDeferredTextRenderer* GetDeferredTextRenderer();

#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"

#include <cstdint>
#include <string>

class CUpdateDynamicFontTask;
class MemManager;

// The text label of a layout. It draws its display text: the window text
// fitted (cut with an ellipsis or wrapped) to its width in its font, or,
// with a dynamic font, drawn in the largest font size that lets the text
// fit. While the mouse is over it, it draws in its secondary font and
// highlight colour; a click sends 0x8036 to its owner.
//
// Threads: main thread; a dynamic font's size is picked by a draw task,
// whose font name and full text the label takes back on the main thread
// (at once without the graphics thread, else when it next builds its node).
class StaticText : public MWin
{
public:
    static constexpr uint32_t MSG_CLICKED = 0x8036;

    StaticText(MWin* parent, MemManager* pool, uint16_t controlId, uint32_t styleBits);
    ~StaticText() override;

    // A zero vertical text offset becomes a quarter of the new height; the
    // text is fitted again unless the font is dynamic.
    void SetSize(uint16_t width, uint16_t height) override;
    // The screen rectangle moved by the shadow and horizontal text offsets,
    // and by the vertical offset unless the text is centred vertically.
    const platform::RECT& CalcDrawRect() override;
    // CalcDrawRect's rectangle, or the measured one with auto-size.
    const platform::RECT& GetDrawRect() override;
    // The draw rectangle follows the window wherever it or a parent moves.
    void RecalculateRects() override;
    // Null clears the text and the display text.
    void SetText(const char* text) override;

    // The full text set as it is, without fitting.
    void SetTextString(const std::string& text);
    void FitText(const std::string& text);
    // Left, Right, Up, Down, Enter move the focus (navigation ids 0 to 4).
    void HandleNavigationKey(uint32_t key);
    void SetAutoSize(bool on) { m_AutoSize = on; }
    bool IsMouseOverText() const { return m_MouseOver; }
    size_t GetSetTextLength() const { return m_TextLength; }
    // The pool given at construction (borrowed).
    MemManager* GetPool() const { return m_Pool; }

    static intptr_t StaticTextCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

    // Takes a finished dynamic-font fit first.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

protected:
    // The display text; while the mouse is over it the secondary font and
    // the highlight colour; greyed at half alpha; fitted with an ellipsis;
    // the glow passes reversed from the node's defaults.
    void SetNodeTextProperties(CMWinNode* node) override;

private:
    bool m_MouseOver = false;
    size_t m_TextLength = 0;
    bool m_AutoSize = false;
    MemManager* m_Pool;   // borrowed: the "EditFields" pool lives for the run
    platform::RECT m_TextDrawRect;
    SmartPtr<CUpdateDynamicFontTask> m_FontTask;   // the fit under way, if any

    void TakeDynamicFontFit();
};

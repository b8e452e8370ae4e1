#pragma once

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CFontManager;
class KVLinkedList;

// Float rectangle of a crawling line: where it is now, in screen pixels.
struct SCrawlRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The multi-line text control: it word-wraps its plain text (lines end at
// "\n") to its width, counts the lines and shows the whole lines that fit
// from the first line on; an attached scroll bar moves through them. A
// short text may be centred vertically by whole lines (format flag 0x4),
// the height may follow the text up to a limit (auto-size), text may be
// appended while the view follows the end (logs), and in crawl mode the
// lines move upward continuously and start again below once all have
// passed (credits).
//
// Line counts, the first line and the line height are 32-bit: a long log
// outgrows 16 bits. Wrapping and measuring happen only on relayout (a text
// or geometry change); scrolling only cuts the visible part again.
//
// Threads: main thread; the node draws in the draw pass.
class FormattedTextWin : public MWin
{
public:
    static constexpr uint32_t MSG_UPDATE_TICK = 0x8042;   // param: milliseconds
    static constexpr uint32_t MSG_START_CRAWL = 0x8043;
    static constexpr uint32_t FORMAT_VCENTRE = 0x4;
    static constexpr uint32_t FORMAT_BOTTOM = 0x8;
    static constexpr uint32_t FORMAT_NO_CLIP = 0x100;
    // The longest step a crawl takes, in seconds: a stalled frame does not
    // make the lines jump.
    static constexpr float MAX_CRAWL_STEP = 0.5f;

    FormattedTextWin(MWin* parent, uint16_t id);
    // Stops a crawl (the window leaves the caller's list).
    ~FormattedTextWin() override;

    // With a text: relayout pending, the screen rectangle again, Relayout;
    // without one the text rectangle is the screen rectangle.
    void RecalculateRects() override;
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // The scroll bar goes back to 0; a new text (byte-wise) is wrapped
    // again, the same one is not; null empties everything.
    void SetText(const char* text) override;
    // The scroll bar hides too.
    void Hide(bool notifyParent = false) override;
    // The scroll bar shows when not every line fits, else hides.
    void Show() override;

    // Appends text (and "\n" with addNewLine), relayouts, and moves the view
    // past the lines added when a shown scroll bar is attached. The number of
    // lines added; 0 for null.
    int AppendText(const char* text, bool addNewLine);
    void SetFirstLine(int32_t line) { m_FirstLine = line; }
    int32_t GetFirstLine() const { return m_FirstLine; }
    // The scroll bar's value; 0 without one.
    int GetScrollValue() const;
    // Nothing without a scroll bar.
    void SetScrollValue(int32_t value);

    // speed in pixels per second; with windowList the window joins that list
    // (once) until StopCrawl.
    void StartCrawl(int32_t speed, KVLinkedList** windowList);
    // Every line waits just below the text rectangle again.
    void ResetCrawl();
    // Moves the lines up by speed x seconds (at most MAX_CRAWL_STEP).
    void CrawlStep(float seconds);
    void StopCrawl();

    void Relayout();
    // Wraps and measures the text; E_FAIL without text, font name or room,
    // and while the font is not made yet (laid out again once it is).
    HRESULT FormatText(CFontManager* fonts);
    void UpdateVisibleText();
    // Window height / line height; 0 when the line height is 0.
    void ComputeVisibleLines();
    void MeasureLineHeight(CFontManager* fonts);

    // The scroll bar window (a ScrollBar; any other window is only shown
    // and hidden). Not owned; the owner keeps it alive as long as this window.
    void SetScrollBar(MWin* scrollBar) { m_ScrollBar = scrollBar; }
    MWin* GetScrollBar() const { return m_ScrollBar; }
    // Each relayout sets the height to the text's, at most maximumHeight.
    void SetAutoSize(bool on, int32_t maximumHeight)
    {
        m_AutoSize = on ? 1 : 0;
        m_MaximumHeight = maximumHeight;
    }
    bool IsAutoSize() const { return m_AutoSize != 0; }
    int32_t GetMaximumHeight() const { return m_MaximumHeight; }

    int32_t GetLineCount() const { return m_LineCount; }
    int32_t GetLineHeight() const { return m_LineHeight; }
    // -1 until computed.
    int32_t GetVisibleLines() const { return m_VisibleLines; }
    int32_t GetScrollRange() const { return m_ScrollRange; }
    int32_t GetCrawlSpeed() const { return m_CrawlSpeed; }
    bool IsCrawling() const { return m_CrawlMode != 0; }
    const std::string& GetWrappedText() const { return m_WrappedText; }
    const std::string& GetVisibleText() const { return m_VisibleText; }
    const std::vector<std::string>& GetCrawlLines() const { return m_CrawlLines; }
    const std::vector<SCrawlRect>& GetCrawlPositions() const { return m_CrawlPositions; }
    // -1 after a relayout in crawl mode until the next ResetCrawl.
    int32_t GetFirstCrawlLine() const { return m_FirstCrawlLine; }
    const platform::RECT& GetTextRect() const { return m_TextRect; }

protected:
    CMWinNode* MakeNode() override;
    // The visible text as one block, or in crawl mode each line in view at
    // its own place.
    void SetNodeTextProperties(CMWinNode* node) override;
    // A derived window (the tooltip) draws its text in its own rectangle.
    void SetTextRect(const platform::RECT& rect) { m_TextRect = rect; }
    // The lines of the wrapped text cut after each "\n", each measured.
    void BuildCrawlLines();

private:
    // The append's layout from the last paragraph on, when only that can
    // change: the same wrapped text, lines and scroll state as a whole
    // relayout. False (nothing changed) when a whole relayout is needed.
    bool AppendInPlace(const std::string& added);
    // Where each line of the wrapped text starts, after each break.
    void RebuildLineStarts();
    void HideScrollBar();
    void ShowScrollBar();
    // The scroll bar's range, set only when it differs.
    void SetScrollBarRange(int32_t range);

    int32_t m_RelayoutPending = 0;
    int32_t m_FirstLine = 0;
    int32_t m_CrawlSpeed = 0;
    int32_t m_ScrollRange = 0;
    int32_t m_LineHeight = 0;
    int32_t m_LineCount = 0;
    int32_t m_TextChanged = 0;
    int32_t m_VisibleLines = -1;
    KVLinkedList* m_CrawlListNode = nullptr;   // owned while in the caller's list
    KVLinkedList** m_CrawlList = nullptr;      // the caller's list head
    MWin* m_ScrollBar = nullptr;               // borrowed
    int32_t m_CrawlMode = 0;
    std::string m_WrappedText;
    int32_t m_WrapWidth = 0;                   // the width m_WrappedText was wrapped to
    std::vector<size_t> m_LineStarts;          // of m_WrappedText, while m_LineStartsValid
    bool m_LineStartsValid = false;
    std::string m_VisibleText;
    std::vector<std::string> m_CrawlLines;
    std::vector<platform::RECT> m_CrawlLineRects;
    std::vector<SCrawlRect> m_CrawlPositions;
    int32_t m_FirstCrawlLine = -1;
    int32_t m_AutoSize = 0;
    int32_t m_MaximumHeight = 0;
    bool m_Formatting = false;                 // while FormatText resizes the window
    bool m_WaitingForFont = false;             // the last layout found its font not made yet
    platform::RECT m_TextRect;
};

// The window's message callback (see the .cpp for what it handles); 1 when handled.
intptr_t FormattedTextWinCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

// Draws a formatted text window: the visible text as one block, or, when
// lines are set (crawl mode), each line in its own rectangle. The lines are
// handed over to the drawing side as the base node's state is.
class CFormattedTextWinNode : public CMWinNode
{
public:
    struct SLine
    {
        std::string text;
        GFXRect rect;
    };

    void ClearLines();
    // Clears and reserves count.
    void ResetLines(uint32_t count);
    void AddLine(const std::string& text, const GFXRect& rect);
    const std::vector<SLine>& GetPendingLines() const { return m_PendingLines; }
    const std::vector<SLine>& GetDrawnLines() const { return m_DrawnLines; }

    // Without lines the base's; else each line queued with the node's font,
    // colour, format and shadow. 0 while text is off; E_FAIL without a font
    // key, sprite or text renderer.
    HRESULT QueueText() override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

private:
    std::vector<SLine> m_PendingLines;     // building thread
    bool m_LinesChanged = true;            // building thread
    std::mutex m_LinesLock;
    std::vector<SLine> m_PublishedLines;   // guarded by m_LinesLock
    uint64_t m_PublishedVersion = 0;       // guarded by m_LinesLock
    std::vector<SLine> m_DrawnLines;       // drawing thread
    uint64_t m_DrawnVersion = 0;           // drawing thread
};

#include "engine/GUI/FormattedTextWin.h"

#include "engine/Core/KVLinkedList.h"
#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string_view>

namespace
{
CFontManager* GetTextWinFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
}

GFXRect TextRectToGfx(const platform::RECT& rect)
{
    return GFXRect{rect.left, rect.top, rect.right, rect.bottom};
}

// The byte after the line break that ends the line starting at from ("\n",
// "\r\n" or a lone "\r", as the wrapping breaks lines); the text's size
// when the line runs to the end.
size_t NextLineStart(const std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n') {
            return i + 1;
        }
        if (text[i] == '\r') {
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
        }
    }
    return text.size();
}

// The height of the text as the font lays it out in rect; 0 on failure.
// Where the block sits (bottom, centred) changes no height, and a centred
// measurement would give the box's.
int32_t MeasureHeight(CFontManager* fonts, const char* fontName, const std::string& text, GFXRect& rect,
                      uint32_t format)
{
    format &= ~(FormattedTextWin::FORMAT_VCENTRE | FormattedTextWin::FORMAT_BOTTOM);
    if (fonts == nullptr || FAILED(fonts->CalcTextRect(fontName, text.c_str(), rect, format, false, nullptr))) {
        return 0;
    }
    return rect.bottom - rect.top;
}

// The lines of a wrapped text as a wrapped measurement counts them: the
// text is wrapped at width (the unwrapped text when the font cannot).
std::string Wrap(CFontManager* fonts, const char* fontName, const char* text, int32_t width)
{
    std::string wrapped;
    if (fonts == nullptr || FAILED(fonts->FitTextToWidth(fontName, text, width, wrapped)) || wrapped.empty()) {
        // An unbreakable word leaves the rest unwrapped; the measurement
        // with word breaks still counts its lines.
        if (wrapped.empty()) {
            wrapped = text;
        }
    }
    return wrapped;
}
// The scroll bar's side of the text: its value and range. Another kind of
// window attached as the bar is only shown and hidden.
int32_t GetBarValue(MWin* bar)
{
    const auto* scrollBar = dynamic_cast<const ScrollBar*>(bar);
    return scrollBar != nullptr ? scrollBar->GetValue() : 0;
}

void SetBarValue(MWin* bar, int32_t value)
{
    if (auto* scrollBar = dynamic_cast<ScrollBar*>(bar)) {
        scrollBar->SetScrollBarValue(value);
    }
}

int32_t GetBarRange(MWin* bar)
{
    const auto* scrollBar = dynamic_cast<const ScrollBar*>(bar);
    return scrollBar != nullptr ? scrollBar->GetMaximum() : -1;
}

void SetBarRange(MWin* bar, int32_t range)
{
    if (auto* scrollBar = dynamic_cast<ScrollBar*>(bar)) {
        scrollBar->SetRange(range, 0);
    }
}
} // namespace

FormattedTextWin::FormattedTextWin(MWin* parent, uint16_t id) : MWin(parent)
{
    SetName("Formatted Text Win");
    SetMessageCallback(&FormattedTextWinCallback);
    SetId(id);
}

FormattedTextWin::~FormattedTextWin()
{
    StopCrawl();
}

void FormattedTextWin::RecalculateRects()
{
    if (m_Formatting) {
        const platform::RECT kept = m_TextRect;
        MWin::RecalculateRects();
        m_TextRect = kept;
        return;
    }
    if (GetTextLength() != 0) {
        m_RelayoutPending = 1;
        const platform::RECT kept = m_TextRect;
        MWin::RecalculateRects();
        m_TextRect = kept;
        Relayout();
        return;
    }
    const platform::RECT kept = m_TextRect;
    MWin::RecalculateRects();
    m_TextRect = kept;
    m_TextRect = GetScreenRect();
}

void FormattedTextWin::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // A font made on the graphics thread may come after the text was laid
    // out without it: the text is laid out again once the font is there.
    if (m_WaitingForFont && (force || (parentNode != nullptr && !IsHidden(true)))) {
        CFontManager* fonts = GetTextWinFonts();
        CFontWrapper* font = fonts != nullptr ? fonts->FindFont(GetFontName()) : nullptr;
        if (font != nullptr) {
            font->Release();
            m_RelayoutPending = 1;
            Relayout();
        }
    }
    if (IsNodeDirty() && (force || (parentNode != nullptr && !IsHidden(true)))) {
        if (m_VisibleLines < 0) {
            ComputeVisibleLines();
        }
        if (m_TextRect.left == 0 && m_TextRect.top == 0 && m_TextRect.right == 0 && m_TextRect.bottom == 0) {
            m_RelayoutPending = 1;
        }
        if (m_RelayoutPending != 0) {
            Relayout();
        }
    }
    MWin::UpdateNodeTree(parentNode, force);
}

void FormattedTextWin::SetText(const char* text)
{
    if (m_ScrollBar != nullptr) {
        SetBarValue(m_ScrollBar, 0);
    }
    if (text != nullptr) {
        if (std::strcmp(text, GetText()) != 0) {
            m_TextChanged = 1;
            MWin::SetText(text);
            SetNodeDirty();
            m_RelayoutPending = 1;
        }
        Relayout();
        return;
    }
    SetNodeDirty();
    MWin::SetText(nullptr);
    m_LineCount = 0;
    m_FirstLine = 0;
    m_WrappedText.clear();
    m_LineStartsValid = false;
    m_VisibleText.clear();
    m_CrawlLines.clear();
    m_CrawlLineRects.clear();
    m_CrawlPositions.clear();
    HideScrollBar();
}

void FormattedTextWin::Hide(bool notifyParent)
{
    MWin::Hide(notifyParent);
    HideScrollBar();
}

void FormattedTextWin::Show()
{
    MWin::Show();
    // After the window's own: a bar is shown only with a shown text.
    if (m_ScrollBar != nullptr) {
        if (m_VisibleLines >= 0 && m_VisibleLines < m_LineCount) {
            SetScrollBarRange(m_ScrollRange);
            ShowScrollBar();
        } else {
            HideScrollBar();
        }
    }
}

int FormattedTextWin::AppendText(const char* text, bool addNewLine)
{
    if (text == nullptr) {
        return 0;
    }
    const int32_t oldPosition = m_ScrollBar != nullptr ? GetScrollValue() : m_FirstLine;
    const int32_t oldLines = m_LineCount;
    std::string added(text);
    if (addNewLine) {
        added += "\n";
    }
    // A log grows by a line at a time: laying out only its last paragraph
    // keeps an append as cheap at the ten-thousandth line as at the first.
    if (!AppendInPlace(added)) {
        AppendToText(added);
        m_TextChanged = 1;
        SetNodeDirty();
        Relayout();
    }
    const int32_t lines = m_LineCount - oldLines;
    const int32_t position = std::max(0, oldPosition + lines + 1);
    if (m_ScrollBar != nullptr && !m_ScrollBar->IsHidden(false)) {
        SetBarValue(m_ScrollBar, position);
        m_FirstLine = std::min(position, m_ScrollRange);
    }
    UpdateVisibleText();
    return lines;
}

bool FormattedTextWin::AppendInPlace(const std::string& added)
{
    const uint32_t format = uint32_t(GetTextFormatFlags());
    const std::string_view text(GetText(), GetTextLength());
    CFontManager* fonts = GetTextWinFonts();
    // Only a plain layout of this very text: no centring breaks in front,
    // no crawl, no height following the text, nothing pending.
    if (fonts == nullptr || m_TextChanged != 0 || m_RelayoutPending != 0 || m_CrawlMode != 0 || m_AutoSize != 0 ||
        (format & FORMAT_VCENTRE) != 0 || m_LineHeight <= 0 || m_WrapWidth <= 0 || m_VisibleLines < 0 ||
        text.empty() || added.empty() || m_WrappedText.size() != text.size() || text.back() == '\r') {
        return false;
    }
    const char* fontName = GetFontName();
    // The wrapping starts again after every break: from the last one on,
    // the old text and the new one are laid out alike.
    const size_t lastBreak = text.find_last_of("\r\n");
    const size_t start = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    const auto countLines = [&](const std::string& piece) {
        if (piece.empty()) {
            // The empty line after a final break.
            return start > 0 ? 1 : 0;
        }
        GFXRect rect = TextRectToGfx(m_TextRect);
        return MeasureHeight(fonts, fontName, piece, rect, format | FORMAT_NO_CLIP) / m_LineHeight;
    };
    const std::string oldTail = m_WrappedText.substr(start);
    std::string newTail = std::string(text.substr(start)) + added;
    newTail = Wrap(fonts, fontName, newTail.c_str(), m_WrapWidth);
    const int32_t lines = m_LineCount - countLines(oldTail) + countLines(newTail);
    if (lines < m_LineCount) {
        return false;
    }
    const bool barOverText = m_ScrollBar != nullptr && m_ScrollBar->GetX() < m_TextRect.right - m_TextRect.left;
    if (m_ScrollBar != nullptr && m_LineCount <= m_VisibleLines && lines > m_VisibleLines && barOverText) {
        // The bar comes into the text now: everything wraps narrower.
        return false;
    }

    AppendToText(added);
    SetNodeDirty();
    m_WrappedText.replace(start, std::string::npos, newTail);
    if (m_LineStartsValid) {
        while (!m_LineStarts.empty() && m_LineStarts.back() >= start) {
            m_LineStarts.pop_back();
        }
        m_LineStarts.push_back(start);
        for (size_t at = NextLineStart(m_WrappedText, start); at < m_WrappedText.size();
             at = NextLineStart(m_WrappedText, at)) {
            m_LineStarts.push_back(at);
        }
    }
    m_LineCount = lines;
    // What a whole relayout leaves: the formatting's scroll state, then,
    // for a shown text, the bar at 0.
    m_FirstLine = 0;
    m_ScrollRange = 0;
    if (m_ScrollBar != nullptr && m_LineCount > m_VisibleLines) {
        m_ScrollRange = m_LineCount - m_VisibleLines;
        SetScrollBarRange(m_ScrollRange);
        ShowScrollBar();
    } else {
        HideScrollBar();
    }
    if (m_ScrollBar != nullptr && !IsHidden(false) && m_ScrollRange > 0) {
        SetBarValue(m_ScrollBar, 0);
    }
    return true;
}

int FormattedTextWin::GetScrollValue() const
{
    return m_ScrollBar != nullptr ? GetBarValue(m_ScrollBar) : 0;
}

void FormattedTextWin::SetScrollValue(int32_t value)
{
    if (m_ScrollBar != nullptr) {
        SetBarValue(m_ScrollBar, value);
    }
}

void FormattedTextWin::StartCrawl(int32_t speed, KVLinkedList** windowList)
{
    m_CrawlSpeed = speed;
    m_CrawlMode = 1;
    if (windowList != nullptr) {
        if (m_CrawlList != nullptr && m_CrawlList != windowList && m_CrawlListNode != nullptr) {
            m_CrawlListNode->Remove(m_CrawlList);
            delete m_CrawlListNode;
            m_CrawlListNode = nullptr;
        }
        if (m_CrawlListNode == nullptr) {
            m_CrawlListNode = new MWinList(this);
        }
        m_CrawlList = windowList;
        m_CrawlListNode->AppendTo(windowList);
    }
    SetTextFormatFlags(GetTextFormatFlags() & ~int32_t(FORMAT_NO_CLIP));
    // A text set before the crawl starts is cut into its crawl lines now;
    // without them the crawl would show nothing.
    if (GetTextLength() != 0) {
        m_RelayoutPending = 1;
        Relayout();
    }
    m_TextRect = GetLayoutRect();
}

void FormattedTextWin::ResetCrawl()
{
    SetNodeDirty();
    m_FirstCrawlLine = 0;
    m_TextRect = GetLayoutRect();
    m_CrawlPositions.assign(m_CrawlLineRects.size(), SCrawlRect{});
    const float below = float(m_TextRect.bottom + 1);
    for (size_t i = 0; i < m_CrawlLineRects.size(); ++i) {
        const platform::RECT& laid = m_CrawlLineRects[i];
        m_CrawlPositions[i] =
            SCrawlRect{float(laid.left), float(laid.top) + below, float(laid.right), float(laid.bottom) + below};
    }
}

void FormattedTextWin::CrawlStep(float seconds)
{
    if (GetTextLength() == 0 || m_CrawlLines.empty()) {
        return;
    }
    if (!(seconds > 0.0f)) {
        return;
    }
    seconds = std::min(seconds, MAX_CRAWL_STEP);
    // A relayout may have changed the lines since the positions were set:
    // the positions start again for the lines there are now.
    if (m_CrawlPositions.size() != m_CrawlLines.size() || m_FirstCrawlLine < 0) {
        ResetCrawl();
    }
    if (m_CrawlPositions.back().bottom < float(m_TextRect.top)) {
        ResetCrawl();
    }
    const float step = float(m_CrawlSpeed) * seconds;
    const float textBottom = float(m_TextRect.bottom);
    for (size_t i = 0; i < m_CrawlPositions.size(); ++i) {
        SCrawlRect& line = m_CrawlPositions[i];
        line.top -= step;
        line.bottom -= step;
        if (i + 1 >= m_CrawlPositions.size()) {
            break;
        }
        SCrawlRect& next = m_CrawlPositions[i + 1];
        // The next line follows right under this one while this one is
        // still coming in, and also when a long step took this one wholly
        // into view while the next still waits below: the lines never
        // bunch up on one place.
        if (line.bottom >= textBottom || next.top > textBottom) {
            const float height = next.bottom - next.top;
            next.top = line.bottom;
            next.bottom = line.bottom + height;
            break;
        }
    }
    SetNodeDirty();
}

void FormattedTextWin::StopCrawl()
{
    m_CrawlSpeed = 0;
    if (m_CrawlListNode != nullptr) {
        m_CrawlListNode->Remove(m_CrawlList);
        delete m_CrawlListNode;
        m_CrawlListNode = nullptr;
    }
    m_CrawlList = nullptr;
}

void FormattedTextWin::Relayout()
{
    if (m_TextChanged != 0 || m_RelayoutPending != 0) {
        SetNodeDirty();
        m_LineCount = 0;
        m_FirstLine = 0;
        m_WrappedText.clear();
        m_LineStartsValid = false;
        m_VisibleText.clear();
        HideScrollBar();
        FormatText(GetTextWinFonts());
        UpdateVisibleText();
        m_TextChanged = 0;
        m_RelayoutPending = 0;
    }
    if (IsHidden(false) || m_ScrollBar == nullptr) {
        return;
    }
    if (m_VisibleLines < 0) {
        ComputeVisibleLines();
    }
    if (m_VisibleLines < m_LineCount) {
        SetScrollBarRange(m_LineCount - m_VisibleLines);
        ShowScrollBar();
        SetBarValue(m_ScrollBar, 0);
    } else {
        HideScrollBar();
    }
}

HRESULT FormattedTextWin::FormatText(CFontManager* fonts)
{
    const int32_t shadow = GetTextShadowOffset();
    const uint32_t format = uint32_t(GetTextFormatFlags());
    const auto placeTextRect = [&]() {
        platform::RECT rect = GetLayoutRect();
        rect.left += shadow + GetTextOffsetX();
        rect.top += shadow;
        if ((format & FORMAT_VCENTRE) == 0) {
            rect.top += GetTextOffsetY();
        }
        m_TextRect = rect;
    };
    placeTextRect();
    m_WaitingForFont = false;
    const char* fontName = GetFontName();
    if (GetTextLength() == 0 || fontName[0] == '\0' || fonts == nullptr) {
        m_LineCount = 0;
        return E_FAIL;
    }
    CFontWrapper* font = fonts->FindFont(fontName);
    if (font == nullptr) {
        // Not made yet: laid out again when it is (UpdateNodeTree).
        m_WaitingForFont = true;
        m_LineCount = 0;
        return E_FAIL;
    }
    font->Release();

    m_WrappedText = Wrap(fonts, fontName, GetText(), GetWidth());
    m_WrapWidth = GetWidth();
    m_LineStartsValid = false;
    GFXRect measured = TextRectToGfx(m_TextRect);
    int32_t height = MeasureHeight(fonts, fontName, m_WrappedText, measured, format | FORMAT_NO_CLIP);
    if (m_TextRect.right - m_TextRect.left <= 0 || height <= 0) {
        m_LineCount = 0;
        return E_FAIL;
    }

    if (m_AutoSize != 0) {
        // A window is at most 32767 high: a taller wish would be cut and
        // asked for again on every relayout.
        const int32_t wanted = std::min({height, m_MaximumHeight, int32_t(INT16_MAX)});
        if (wanted > 0 && wanted != GetHeight()) {
            // The new size recomputes the rectangles, which must not lay
            // the text out again from inside this layout.
            m_Formatting = true;
            SetSize(uint16_t(GetWidth()), uint16_t(wanted));
            m_Formatting = false;
            const int32_t right = m_TextRect.right;
            placeTextRect();
            m_TextRect.right = right;
        }
    }

    MeasureLineHeight(fonts);
    ComputeVisibleLines();
    // A font that measures "Ag" as nothing gives no lines rather than a
    // division by zero.
    m_LineCount = m_LineHeight > 0 ? height / m_LineHeight : 0;

    m_ScrollRange = 0;
    if (m_ScrollBar != nullptr && m_LineCount > m_VisibleLines) {
        const int32_t textWidth = m_TextRect.right - m_TextRect.left;
        if (m_ScrollBar->GetX() < textWidth) {
            // The bar lies over the text: wrap to the room left of it.
            m_TextRect.right -= m_ScrollBar->GetWidth();
            m_WrapWidth = m_TextRect.right - m_TextRect.left;
            m_WrappedText = Wrap(fonts, fontName, GetText(), m_WrapWidth);
            measured = TextRectToGfx(m_TextRect);
            height = MeasureHeight(fonts, fontName, m_WrappedText, measured, format | FORMAT_NO_CLIP);
            m_LineCount = m_LineHeight > 0 ? height / m_LineHeight : 0;
        }
        m_ScrollRange = std::max(0, m_LineCount - m_VisibleLines);
        SetScrollBarRange(m_ScrollRange);
    } else if ((format & FORMAT_VCENTRE) != 0) {
        const int32_t breaks = (m_VisibleLines - m_LineCount) / 2;
        if (breaks > 0) {
            m_WrappedText.insert(0, size_t(breaks), '\n');
            m_LineStartsValid = false;
        }
    }

    if (m_CrawlSpeed > 0) {
        BuildCrawlLines();
        m_FirstCrawlLine = -1;
    }

    if (m_ScrollRange > 0) {
        m_FirstLine = std::min(m_FirstLine, m_ScrollRange);
        ShowScrollBar();
    } else {
        HideScrollBar();
    }
    return S_OK;
}

void FormattedTextWin::UpdateVisibleText()
{
    if (m_WrappedText.empty()) {
        return;
    }
    if (m_VisibleLines < 0 || m_LineCount <= m_VisibleLines) {
        m_VisibleText = m_WrappedText;
        return;
    }
    if (!m_LineStartsValid) {
        RebuildLineStarts();
    }
    const size_t count = m_LineStarts.size();
    const size_t first = size_t(std::max(0, m_FirstLine));
    const size_t start = first < count ? m_LineStarts[first] : m_WrappedText.size();
    const size_t last = first + size_t(std::max(0, m_VisibleLines));
    const size_t end = last < count ? m_LineStarts[last] : m_WrappedText.size();
    m_VisibleText = m_WrappedText.substr(start, end - start);
    SetNodeDirty();
}

void FormattedTextWin::RebuildLineStarts()
{
    m_LineStarts.clear();
    for (size_t at = 0; at < m_WrappedText.size(); at = NextLineStart(m_WrappedText, at)) {
        m_LineStarts.push_back(at);
    }
    m_LineStartsValid = true;
}

void FormattedTextWin::ComputeVisibleLines()
{
    m_VisibleLines = m_LineHeight > 0 ? GetHeight() / m_LineHeight : 0;
}

void FormattedTextWin::MeasureLineHeight(CFontManager* fonts)
{
    GFXRect rect = TextRectToGfx(GetLayoutRect());
    m_LineHeight = MeasureHeight(fonts, GetFontName(), "Ag", rect,
                                 uint32_t(GetTextFormatFlags()) & ~FORMAT_BOTTOM);
}

CMWinNode* FormattedTextWin::MakeNode()
{
    return new (std::nothrow) CFormattedTextWinNode();
}

void FormattedTextWin::SetNodeTextProperties(CMWinNode* node)
{
    MWin::SetNodeTextProperties(node);
    const GFXRect textRect = TextRectToGfx(m_TextRect);
    // Short texts are centred by the line breaks put in front: the block
    // itself is laid out from the top.
    const uint32_t format = uint32_t(GetTextFormatFlags()) & ~FORMAT_VCENTRE;
    node->SetDrawProperties(GetFontName(), &textRect, format, GetTextColor(), GetTextShadowOffset(),
                            GetTextShadowColor(), HasTextShadow() ? 1 : 0,
                            GetFontRecord().antialiased != 0 ? 1 : 0, 0, -1, 0);
    auto* textNode = dynamic_cast<CFormattedTextWinNode*>(node);
    if (textNode == nullptr) {
        node->SetText(m_VisibleText);
        return;
    }
    if (m_CrawlMode == 0 || m_CrawlSpeed == 0) {
        textNode->ClearLines();
        node->SetText(m_VisibleText);
        return;
    }
    // Lines in crawl mode carry their own rectangles; the block text stays empty.
    node->SetText(std::string());
    textNode->ResetLines(uint32_t(m_CrawlPositions.size()));
    if (m_FirstCrawlLine < 0) {
        return;
    }
    const int32_t top = m_TextRect.top;
    const int32_t bottom = m_TextRect.bottom;
    for (size_t i = size_t(m_FirstCrawlLine); i < m_CrawlPositions.size() && i < m_CrawlLines.size(); ++i) {
        const SCrawlRect& at = m_CrawlPositions[i];
        GFXRect rect{int32_t(at.left), int32_t(at.top), int32_t(at.right), int32_t(at.bottom)};
        const bool topInside = rect.top >= top && rect.top <= bottom;
        const bool bottomInside = rect.bottom >= top && rect.bottom <= bottom;
        if (!topInside && !bottomInside) {
            continue;
        }
        rect.top = std::max(rect.top, top);
        rect.bottom = std::min(rect.bottom, bottom);
        textNode->AddLine(m_CrawlLines[i], rect);
    }
}

void FormattedTextWin::BuildCrawlLines()
{
    m_CrawlLines.clear();
    m_CrawlLineRects.clear();
    const platform::RECT& screen = GetScreenRect();
    size_t start = 0;
    while (start < m_WrappedText.size()) {
        size_t end = m_WrappedText.find('\n', start == 0 ? 1 : start);
        end = end == std::string::npos ? m_WrappedText.size() : end + 1;
        m_CrawlLines.push_back(m_WrappedText.substr(start, end - start));
        start = end;
    }
    if (m_CrawlLines.empty()) {
        m_CrawlLines.push_back(m_WrappedText);
    }
    // Each line one line high across the window: only its place changes.
    m_CrawlLineRects.assign(m_CrawlLines.size(), platform::RECT{screen.left, 0, screen.right, m_LineHeight});
}

void FormattedTextWin::HideScrollBar()
{
    if (m_ScrollBar != nullptr) {
        m_ScrollBar->Hide(false);
    }
}

void FormattedTextWin::ShowScrollBar()
{
    if (m_ScrollBar != nullptr && !IsHidden(false)) {
        m_ScrollBar->Show();
    }
}

void FormattedTextWin::SetScrollBarRange(int32_t range)
{
    if (m_ScrollBar != nullptr && GetBarRange(m_ScrollBar) != range) {
        SetBarRange(m_ScrollBar, range);
    }
}

intptr_t FormattedTextWinCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    auto* text = dynamic_cast<FormattedTextWin*>(window);
    if (text == nullptr) {
        return 0;
    }
    switch (GetMWinCode(message)) {
    case MWIN_LEFT_DOWN:
        return 1;
    case MWIN_WHEEL:
        if (MWin* bar = text->GetScrollBar()) {
            return NotifySelfOrParent(bar, message, param, data) != 0 ? 1 : 0;
        }
        return 0;
    case MWIN_VALUE_CHANGED:
        if (MWin* bar = text->GetScrollBar()) {
            text->SetFirstLine(std::clamp(GetBarValue(bar), 0, std::max(0, text->GetScrollRange())));
            text->UpdateVisibleText();
            text->OnStateChanged();
            return 1;
        }
        return 0;
    case FormattedTextWin::MSG_UPDATE_TICK:
        text->CrawlStep(float(uint32_t(param)) / 1000.0f);
        return 1;
    case FormattedTextWin::MSG_START_CRAWL:
        text->StartCrawl(60, nullptr);
        return 1;
    case MWIN_HOVER:
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(text, MakeMWinMessage(MWIN_HOVER, message & 0xFFFFu), param, data);
        }
        return 1;
    default:
        return 0;
    }
}

// ---- node ----

void CFormattedTextWinNode::ClearLines()
{
    if (!m_PendingLines.empty()) {
        m_PendingLines.clear();
        m_LinesChanged = true;
    }
}

void CFormattedTextWinNode::ResetLines(uint32_t count)
{
    m_PendingLines.clear();
    m_PendingLines.reserve(count);
    m_LinesChanged = true;
}

void CFormattedTextWinNode::AddLine(const std::string& text, const GFXRect& rect)
{
    m_PendingLines.push_back(SLine{text, rect});
    m_LinesChanged = true;
}

HRESULT CFormattedTextWinNode::QueueText()
{
    const CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr && !drawManager->IsTextEnabled()) {
        return S_OK;
    }
    if (m_DrawnLines.empty()) {
        return CMWinNode::QueueText();
    }
    const SMWinNodeState& s = GetDrawnState();
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    if (s.fontKey.empty() || !s.textSprite || text == nullptr) {
        return E_FAIL;
    }
    const CMWinStripEngine* strips = GetMWinStripEngine();
    const uint32_t depth = strips != nullptr ? strips->GetDepth() : 0;
    HRESULT result = S_OK;
    // Through the deferred renderer like every other text, so the lines
    // keep their place among the images drawn around them.
    for (const SLine& line : m_DrawnLines) {
        const HRESULT hr = text->AddText(depth, s.fontKey, line.text, line.rect, s.formatFlags, s.textColor,
                                         s.textSprite.Get(), s.shadowOffset, s.outline == 1, s.shadowColor,
                                         false, -1, s.antialiasedList != 0, 2);
        if (FAILED(hr)) {
            result = hr;
        }
    }
    return result;
}

void CFormattedTextWinNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    if (!m_LinesChanged) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_LinesLock);
    m_PublishedLines = m_PendingLines;
    ++m_PublishedVersion;
    m_LinesChanged = false;
}

void CFormattedTextWinNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_LinesLock);
    if (m_PublishedVersion != m_DrawnVersion) {
        m_DrawnLines = m_PublishedLines;
        m_DrawnVersion = m_PublishedVersion;
    }
}

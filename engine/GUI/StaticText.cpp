/*
 * Turns a label's window text into the display text, draw rectangle and colours that its node
 * draws, and answers the mouse, key and focus messages sent to it. Setting a text either fits it
 * at once to the label's width or, with a dynamic font, queues a task whose result is collected
 * later. The draw rectangle is cached: moving the window empties it, and the next reader computes
 * it again. Hover state changes only in the message callback, which marks the node dirty so that
 * the node properties are built again from it.
 */
#include "engine/GUI/StaticText.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/UpdateDynamicFontTask.h"

namespace
{



 CFontManager* GetFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
}
} // namespace

StaticText::StaticText(MWin* parent, MemManager* pool, uint16_t controlId, uint32_t styleBits)
    : MWin(parent), m_Pool(pool)
{
    SetName("Static Text");
    SetTextOffset(4, 4);
    SetFlags(styleBits);
    SetMessageCallback(&StaticText::StaticTextCallback);
    SetId(controlId);
}

StaticText::~StaticText() = default;

// Polls the fit without waiting. A pending one stays held for the next call; a fitted one hands
// over its font name and text together, since the text suits only that font. Either final result
// releases the task, so a fit is applied once.
void StaticText::TakeDynamicFontFit()
{
    if (!m_FontTask) {
        return;
    }
    std::string fontKey;
    std::string fittedText;
    switch (m_FontTask->TakeFit(fontKey, fittedText)) {
    case CUpdateDynamicFontTask::EResult::Pending:
        return;
    case CUpdateDynamicFontTask::EResult::Fitted:
        SetFontName(fontKey.c_str());
        SetFullText(fittedText.c_str());
        SetNodeDirty();
        break;
    case CUpdateDynamicFontTask::EResult::None:
        break;
    }
    m_FontTask = nullptr;
}

void StaticText::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // Must run before the base update, so that a fit that has just finished is drawn in this pass.
    TakeDynamicFontFit();
    MWin::UpdateNodeTree(parentNode, force);
}

void StaticText::SetSize(uint16_t width, uint16_t height)
{
    MWin::SetSize(width, height);
    // Runs after the base call because it reads the new height: 20 gives an offset of 5. The
    // offset is then no longer zero, so later resizes keep it.
    if (GetTextOffsetY() == 0) {
        SetTextOffset(GetTextOffsetX(), int16_t(GetHeight() / 4));
    }
    if (GetTextLength() != 0 && !HasDynamicFont()) {
        FitText(GetText());
    }
}

// Both edges move by the same amount, so width and height stay those of the layout rectangle. With
// a shadow of 1 and offsets of 4, a rectangle from 100 to 300 becomes 105 to 305.
const platform::RECT& StaticText::CalcDrawRect()
{
    platform::RECT rect = GetLayoutRect();
    const int32_t shadow = GetTextShadowOffset();
    const int32_t dx = shadow + GetTextOffsetX();
    rect.left += dx;
    rect.right += dx;
    if ((uint32_t(GetTextFormatFlags()) & PushButton::FORMAT_VCENTRE) == 0) {
        const int32_t dy = shadow + GetTextOffsetY();
        rect.top += dy;
        rect.bottom += dy;
    }
    m_TextDrawRect = rect;
    return m_TextDrawRect;
}

const platform::RECT& StaticText::GetDrawRect()
{
    // A rectangle without width or height counts as not yet computed.
    if (m_TextDrawRect.right == m_TextDrawRect.left || m_TextDrawRect.bottom == m_TextDrawRect.top) {
        CalcDrawRect();
    }
    return m_TextDrawRect;
}

void StaticText::RecalculateRects()
{
    MWin::RecalculateRects();
    // Emptied before the fit below, which stores a new rectangle; without auto-size the next
    // GetDrawRect fills it.
    m_TextDrawRect = platform::RECT{};
    if (m_AutoSize && GetTextLength() != 0 && !HasDynamicFont()) {
        FitText(GetText());
    }
}

void StaticText::SetText(const char* text)
{
    SetFullText(text != nullptr ? text : "");
    SetNodeDirty();
    if (text == nullptr) {
        MWin::SetText(nullptr);
        m_TextLength = 0;
        return;
    }
    MWin::SetText(text);
    m_TextLength = GetTextLength();
    if (HasDynamicFont()) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            // Assigning the new task drops the label's hold on an earlier one, so a fit of the
            // previous text is not applied over this one. Until the result arrives, the full text
            // set above is displayed.
            m_FontTask = new CUpdateDynamicFontTask(this);
            drawManager->AddTask(m_FontTask.Get());
            TakeDynamicFontFit();
        }
    } else {
        FitText(text);
    }
    OnStateChanged();
}

void StaticText::SetTextString(const std::string& text)
{
    SetFullTextString(text);
    SetNodeDirty();
    if (!text.empty()) {
        MWin::SetText(text.c_str());
        m_TextLength = text.size();
        OnStateChanged();
    } else {
        MWin::SetText(nullptr);
        m_TextLength = 0;
    }
}

void StaticText::FitText(const std::string& text)
{
    SetFullText("");
    const platform::RECT draw = CalcDrawRect();
    CFontManager* fonts = GetFonts();
    if (fonts == nullptr) {
        // Without fonts nothing can be measured: the text shows whole.
        SetFullTextString(text);
        return;
    }
    std::string fitted;
    // When fitting fails, the whole text is displayed instead of none.
    if (FAILED(fonts->FitTextToWidth(GetFontName(), text.c_str(), draw.right - draw.left, fitted))) {
        fitted = text;
    }
    SetFullTextString(fitted);
    GFXRect measured{draw.left, draw.top, draw.right, draw.bottom};
    const HRESULT hr =
        fonts->CalcTextRect(GetFontName(), fitted.c_str(), measured, uint32_t(GetTextFormatFlags()), false, nullptr);
    // Only auto-size shrinks or grows the rectangle to the measured text; otherwise, or when
    // measuring fails, the one CalcDrawRect stored stays.
    if (SUCCEEDED(hr) && m_AutoSize) {
        m_TextDrawRect = platform::RECT{measured.left, measured.top, measured.right, measured.bottom};
    }
}

void StaticText::HandleNavigationKey(uint32_t key)
{
    // With the control bit masked off, a key held with Control maps to the same direction as the
    // key alone. A negative direction leaves the focus where it is.
    const int32_t direction = GetNavigationDirection(key & ~GUI_KEY_CONTROL_BIT);
    if (direction >= 0) {
        MWin::FocusNavigate(this, direction);
    }
}

intptr_t StaticText::StaticTextCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The cast is unchecked, so this callback may only be installed on a StaticText.
    StaticText* label = static_cast<StaticText*>(window);
    if (label == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    if (label->IsDisabled() && IsMouseInputMessage(code)) {
        return 1;
    }
    switch (code) {
    case MWIN_WHEEL: {
        MWin* parent = label->GetParent();
        // The wheel goes on, with its message unchanged, only to a parent whose user value is not
        // zero.
        if (parent != nullptr && parent->GetUserValue() != 0) {
            return parent->CallMessageCallback(message, param, data);
        }
        return 0;
    }
    case MWIN_MOUSE_ENTER:
        label->m_MouseOver = true;
        label->SetNodeDirty();
        return 1;
    case MWIN_MOUSE_LEAVE:
        label->m_MouseOver = false;
        label->SetNodeDirty();
        return 1;
    case MWIN_MOUSE_MOVE:
        NotifyOwner(label, message, param, data);
        return 1;
    case MWIN_LEFT_CLICK:
        // Focus moves before the owner hears of the click, so its handler already sees the new
        // focus.
        if ((label->GetFocusFlags() & FOCUS_NAVIGABLE) != 0) {
            MWin::SetKeyboardFocus(label);
        }
        NotifyOwner(label, MakeMWinMessage(MSG_CLICKED, label->GetId()), 0, 0);
        return 1;
    // The shell sends the arrow keys and Enter as key downs only; a
    // character never carries them.
    case MWIN_CHAR:
    case MWIN_KEY_DOWN: {
        const uint32_t key = uint32_t(param & 0xFFFFu);
        if (GetNavigationDirection(key) < 0) {
            return 0;
        }
        label->HandleNavigationKey(key);
        return 1;
    }
    case MWIN_FOCUS_GAINED:
        NotifyParent(label, MakeMWinMessage(PushButton::MSG_FOCUS_NOTICE_GAINED, label->GetId()), 0, 0);
        return 0;
    case MWIN_FOCUS_LOST:
        NotifyParent(label, MakeMWinMessage(PushButton::MSG_FOCUS_NOTICE_LOST, label->GetId()), 0, 0);
        return 0;
    case MWIN_HOVER:
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(label, message, param, data);
        }
        return 1;
    default:
        return 0;
    }
}

void StaticText::SetNodeTextProperties(CMWinNode* node)
{
    MWin::SetNodeTextProperties(node);
    node->SetText(GetFullText());
    const SMWinFontRecord& font = GetFontRecord();
    const char* fontName = m_MouseOver ? GetSecondaryFontName() : GetFontName();
    uint32_t colour = m_MouseOver ? GetHighlightColor() : GetTextColor();
    const uint32_t underline = uint32_t(m_MouseOver ? font.extra[1] : font.extra[0]) != 0 ? 1 : 0;
    if (IsGreyed()) {
        // Halves the alpha and keeps the colour: 0xFF204060 becomes 0x7F204060.
        colour = (colour & 0x00FFFFFFu) | ((((colour >> 24) & 0xFFu) / 2) << 24);
    }
    const platform::RECT& draw = GetDrawRect();
    const GFXRect drawRect{draw.left, draw.top, draw.right, draw.bottom};
    node->SetDrawProperties(fontName, &drawRect, uint32_t(GetTextFormatFlags()), colour, GetTextShadowOffset(),
                            GetTextShadowColor(), HasTextShadow() ? 1 : 0, font.antialiased != 0 ? 1 : 0, underline,
                            -1, 1);
    // Disabled alone dims the glow, to about half its alpha (0x37 to 0x1B), while the text colour
    // above fades only when greyed.
    const bool dim = IsDisabled() || IsGreyed();
    node->SetFirstGlowPass(-1, dim ? 0x1BFFFFFFu : 0x37FFFFFFu);
    node->SetSecondGlowPass(1, dim ? 0x16000000u : 0x2D000000u);
}

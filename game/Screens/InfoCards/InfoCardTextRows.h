#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class FormattedTextWin;
class MWin;

// The wrapping text rows of the info cards: control 0 the background,
// control 1 a FormattedTextWin (mouse-transparent) that wraps the text to
// the row's width. With auto-height on, the row grows or shrinks to the
// text's lines: lines x line height + the vertical margin (the row's height
// minus control 1's, taken at construction).
//
// A layout without a FormattedTextWin as control 1 makes SetText do
// nothing.
//
// Threads: main thread.
class CInfoCardWrappedTextEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;

    ~CInfoCardWrappedTextEntryWnd() override;

    // Stores the text, sets it on control 1 and, with auto-height on, fits
    // the row's height to its lines. Null counts as "".
    void SetText(const char* text) override;
    // Control 1 to the row's size less the margins; the stored text again.
    void Relayout() override;

    const std::string& GetStoredText() const { return m_Text; }
    bool IsAutoHeight() const { return m_AutoHeight != 0; }
    int32_t GetVerticalMargin() const { return m_VerticalMargin; }
    int32_t GetHorizontalMargin() const { return m_HorizontalMargin; }
    // Control 0's height as the layout gave it (the row's height without a
    // text of its own).
    int32_t GetBaseHeight() const { return m_BaseHeight; }

protected:
    // Builds the row from the layout (names for controls 0 and 1, the size
    // of control 0) and captures the margins; control 1 mouse-transparent.
    CInfoCardWrappedTextEntryWnd(CCustomListBox* list, int32_t lineType, const char* windowName,
                                 const char* layoutFile, const char* backName, const char* textName);

    // Control 1 as a FormattedTextWin, or null.
    FormattedTextWin* GetTextControl() const;
    // Lines x line height + vertical margin when the line count differs
    // from the lines shown.
    void ApplyAutoHeight();
    void ForgetText() { m_Text.clear(); }

    int32_t m_AutoHeight = 1;

private:
    int32_t m_VerticalMargin = 0;
    int32_t m_HorizontalMargin = 0;
    int32_t m_BaseHeight = 0;
    std::string m_Text;
};

// Line type 3: layout "screens/InfoCardTextEntryWnd.zudedo", the size of
// control 0 "InfoCard_Text_Entry_Back"; control 1
// "InfoCard_Text_Entry_Title_1".
class CInfoCardTextEntryWnd : public CInfoCardWrappedTextEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardTextEntryWnd.zudedo";

    explicit CInfoCardTextEntryWnd(CCustomListBox* list);
    ~CInfoCardTextEntryWnd() override;

    // Turning it off gives the row back control 0's base height (control 1
    // that less the vertical margin).
    void SetAutoHeight(bool on);
    // Control 1's format flags.
    void SetTextFormatFlags(int32_t flags);
    // Control 1's width (the row's without it).
    int16_t GetContentWidth() const override;
    // Control 1 empty, auto-height on, the text forgotten.
    void Reset() override;
};

// Line type 29: a line that wraps when it must; layout
// "screens/InfoCardSingleLineWrappableEntryWnd.zudedo", controls 0
// "InfoCard_SingleLine_Entry_Back" (its size) and 1
// "InfoCard_SingleLine_Entry_Value".
class CInfoCardSingleLineWrappableEntryWnd : public CInfoCardWrappedTextEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardSingleLineWrappableEntryWnd.zudedo";

    explicit CInfoCardSingleLineWrappableEntryWnd(CCustomListBox* list);
    ~CInfoCardSingleLineWrappableEntryWnd() override;

    // Control 1's width (the row's without it).
    int16_t GetContentWidth() const override;
    void Reset() override;
};

// Line type 17: the battle screen's text row, auto-height always on; layout
// "screens/InfoCardTacticalTextEntryWnd.zudedo". Adds no width of its own
// (0).
class CInfoCardTacticalTextEntryWnd : public CInfoCardWrappedTextEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardTacticalTextEntryWnd.zudedo";

    explicit CInfoCardTacticalTextEntryWnd(CCustomListBox* list);
    ~CInfoCardTacticalTextEntryWnd() override;

    int16_t GetContentWidth() const override;
    // Control 1's formatted text emptied, the text forgotten.
    void Reset() override;
};

// Line type 24: a text under a divider, auto-height always on; layout
// "screens/InfoCardDividedTextEntryWnd.zudedo", window name
// "InfoCardDividedTextEntryWnd".
class CInfoCardDividedTextEntry : public CInfoCardWrappedTextEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardDividedTextEntryWnd.zudedo";

    explicit CInfoCardDividedTextEntry(CCustomListBox* list);
    ~CInfoCardDividedTextEntry() override;

    void Reset() override;
};

#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;

// The one-line rows of the info cards: a plain line, a header line, a
// label, a title, a number and a spell effect's header. The line, label
// and title rows measure their texts so that the card window can fit its
// width to them (GetContentWidth = the margin around the text control +
// the text's width); the title and label rows widen themselves to a text
// longer than their control.
//
// A layout missing a control leaves the setters touching it doing nothing.
//
// Threads: main thread.

// The line, label and title rows: control 0's text, measured; the margin
// around the control and control 0's format flags and colour as the layout
// gave them (captured after the row is built).
class CInfoCardMeasuredLineEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_VALUE = 0;

    // Margin + text width.
    int16_t GetContentWidth() const override;

protected:
    CInfoCardMeasuredLineEntryWnd(CCustomListBox* list, int32_t lineType) : CInfoCardEntryWnd(list, lineType) {}
    // Control 0's colour, margin and format flags (those only of a
    // StaticText when flagsOfStaticTextOnly).
    void CaptureLineDefaults(bool flagsOfStaticTextOnly);
    // Text width 0, control 0 emptied with its format flags back (when
    // captured) and, with restoreColour, its colour.
    void ResetLine(bool restoreColour);

    int32_t m_FormatFlags = -1;            // -1: none captured
    uint32_t m_TextColour = 0xFFFFFFFF;
    int16_t m_TextWidth = 0;
    int16_t m_Margin = 0;                  // row width - control 0's width
};

// Line type 0: layout "screens/InfoCardSingleLineEntryWnd.zudedo", window
// name "InfoCardSingleItemEntryWnd", the size of its descendant
// "InfoCard_SingleLine_Entry_Back".
class CInfoCardSingleLineEntryWnd : public CInfoCardMeasuredLineEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardSingleLineEntryWnd.zudedo";

    explicit CInfoCardSingleLineEntryWnd(CCustomListBox* list);
    ~CInfoCardSingleLineEntryWnd() override;

    // Control 0's text, measured in its font.
    void SetText(const char* text) override;
    // Control 0 empty with its layout format flags and colour, width 0.
    void Reset() override;
};

// Line type 1: layout "screens/InfoCardSingleLineHeaderEntryWnd.zudedo", the
// size of its descendant "InfoCard_SingleLine_Header_Entry_Back".
class CInfoCardSingleLineHeaderEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardSingleLineHeaderEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_VALUE = 0;

    explicit CInfoCardSingleLineHeaderEntryWnd(CCustomListBox* list);
    ~CInfoCardSingleLineHeaderEntryWnd() override;

    void SetText(const char* text) override;
    void Reset() override;
};

// Line type 6: a label; layout "screens/InfoCardDescriptionEntryWnd.zudedo",
// the size of its descendant "InfoCard_Description_Entry_Back".
class CInfoCardLabelEntryWnd : public CInfoCardMeasuredLineEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardDescriptionEntryWnd.zudedo";

    explicit CInfoCardLabelEntryWnd(CCustomListBox* list);
    ~CInfoCardLabelEntryWnd() override;

    // maxWidth -1: no limit; colour INFO_CARD_DEFAULT_COLOUR: the layout's.
    // A text wider than the control widens the row to text width x row
    // width / control width + 10 (at most maxWidth), placed at (0, 0).
    void SetLabelText(const char* text, int32_t maxWidth, int64_t colour);
    // Control 0 empty with its layout format flags, width 0.
    void Reset() override;
};

// Line type 7: a title; layout "screens/InfoCardTitleEntryWnd.zudedo", the
// size of its descendant "InfoCard_Title_Entry_Back".
class CInfoCardTitleEntryWnd : public CInfoCardMeasuredLineEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardTitleEntryWnd.zudedo";

    explicit CInfoCardTitleEntryWnd(CCustomListBox* list);
    ~CInfoCardTitleEntryWnd() override;

    // maxWidth -1: no limit; colour INFO_CARD_DEFAULT_COLOUR: the layout's.
    // needed = text width + 2 x the control's text inset. When the control
    // is narrower than needed, or (with a limit) wider than maxWidth, the
    // row becomes w x row width / control width + 10 wide (w = needed, or
    // maxWidth when that is smaller; at most maxWidth), placed at (0, 0).
    // Nothing when control 0 is no StaticText.
    void SetFittedText(const char* text, int32_t maxWidth, int64_t colour);
    // Control 0 empty with its layout format flags and colour, width 0.
    void Reset() override;
};

// Line type 10: a number; layout "screens/InfoCardNumberEntryWnd.zudedo",
// the size of its descendant "InfoCard_Number_Entry_Back". Filled through
// the edit-field operations on control 0.
class CInfoCardNumberEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardNumberEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_VALUE = 0;

    explicit CInfoCardNumberEntryWnd(CCustomListBox* list);
    ~CInfoCardNumberEntryWnd() override;

    void Reset() override;
};

// Line type 15: the header over the spells acting on a unit; layout
// "screens/InfoCardEffectHeaderEntryWnd.zudedo", the size of its descendant
// "InfoCard_Title_Entry_Back".
class CInfoCardSpellEffectHeaderEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardEffectHeaderEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_VALUE = 0;

    explicit CInfoCardSpellEffectHeaderEntryWnd(CCustomListBox* list);
    ~CInfoCardSpellEffectHeaderEntryWnd() override;

    // Control 0 when it is a StaticText.
    void SetText(const char* text) override;
    void Reset() override;
};

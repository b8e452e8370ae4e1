#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;

// The stat rows of the info cards: an icon, a stat's name and its value in
// a few shapes (single, indented, large, with a divider title, the unit
// card's compact cell, a spell effect acting on a unit). Cards pass the
// stat's name as the first text and its value as the second; the controls
// keep their layout names whatever they show. Each row measures its texts
// so that the card window can fit its width to the rows.
//
// The rows with two texts share their width between them: the second text
// (the value) keeps to the row's right edge, as wide as its text measures
// (its layout width while the first text leaves room), and the first takes
// what is left from its own x. A row too narrow for both shows the first
// text cut; GetContentWidth says how wide the row must be for both, and the
// card window widens its rows to that. Every resize lays the texts again.
//
// Threads: main thread.

// Where a two-text row's second text goes, read from the layout once: its
// width there and its gap to the right edge of its parent.
struct SInfoCardStatValueColumn
{
    bool known = false;   // false until the row's layout is read
    int32_t layoutWidth = 0;
    int32_t rightGap = 0;
};

// Line type 2: layout "screens/InfoCardStatTitleEntryWnd.zudedo" (shared
// with the stat-title row, other indices), the size of its descendant
// "InfoCard_Stat_Entry_Back". Without an icon the first text moves into
// "InfoCard_Stat_Entry_Value2".
class CInfoCardSingleStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_ICON = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;    // the first text beside an icon
    static constexpr uint32_t CONTROL_TITLE = 2;    // the second text
    static constexpr uint32_t CONTROL_VALUE2 = 3;   // the first text without an icon

    explicit CInfoCardSingleStatEntryWnd(CCustomListBox* list);
    ~CInfoCardSingleStatEntryWnd() override;

    // icon: a texture file; null or empty leaves the picture empty and puts
    // firstText in control 3. A null secondText leaves control 2 empty and
    // measures 0.
    void SetStat(const char* icon, const char* firstText, const char* secondText);
    // The colour of the control holding the first text (ARGB).
    void SetValueColor(uint32_t argb);
    // Second width + first width + the first text control's x + 15.
    int16_t GetContentWidth() const override;
    void Relayout() override;
    void SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y) override;
    void Reset() override;

    uint32_t GetFirstTextControl() const { return m_FirstTextControl; }

private:
    SInfoCardStatValueColumn m_ValueColumn;
    uint32_t m_ValueColour = 0xFFFFFFFF;   // control 1's colour at construction
    uint32_t m_TitleColour = 0xFFFFFFFF;   // control 2's colour at construction
    int16_t m_FirstTextWidth = 0;
    int16_t m_SecondTextWidth = 0;
    uint32_t m_FirstTextControl = CONTROL_VALUE;
};

// Line type 13: the unit card's compact stat cell, an icon and a value;
// layout "screens/InfoCardUnitStatEntryWnd.zudedo", the size of control 0.
// Its width follows the value's text; no colouring.
class CInfoCardUnitStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;

    explicit CInfoCardUnitStatEntryWnd(CCustomListBox* list);
    ~CInfoCardUnitStatEntryWnd() override;

    void SetStat(const char* icon, const char* valueText);
    void Reset() override;
};

// Line type 16: a spell acting on a unit, its icon and its name; layout
// "screens/InfoCardSpellEntryWnd.zudedo", the size of its descendant
// "InfoCard_Stat_Entry_Back".
class CInfoCardSpellEffectEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_ICON = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;

    explicit CInfoCardSpellEffectEntryWnd(CCustomListBox* list);
    ~CInfoCardSpellEffectEntryWnd() override;

    void SetEffect(const char* icon, const char* text);
    // Text width + control 1's x.
    int16_t GetContentWidth() const override;
    void Reset() override;

private:
    int16_t m_TextWidth = 0;
};

// Line type 20: a stat set in from the card's edge (a bonus under its
// total); layout "screens/InfoCardIndentedSingleStatEntryWnd.zudedo", the
// size of control 0.
class CInfoCardIndentedSingleStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;   // the first text
    static constexpr uint32_t CONTROL_TITLE = 3;   // the second text

    explicit CInfoCardIndentedSingleStatEntryWnd(CCustomListBox* list);
    ~CInfoCardIndentedSingleStatEntryWnd() override;

    // Picture 1, texts 2 and 3; a null secondText keeps the earlier second
    // width.
    void SetStat(const char* icon, const char* firstText, const char* secondText);
    // Second width + first width + control 2's x + 15.
    int16_t GetContentWidth() const override;
    void Relayout() override;
    void SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y) override;
    void Reset() override;

private:
    SInfoCardStatValueColumn m_ValueColumn;
    int16_t m_FirstTextWidth = 0;
    int16_t m_SecondTextWidth = 0;
};

// Line type 21: a title over a divider; layout
// "screens/InfoCardDividedSingleStatEntryWnd.zudedo", the size of control 0.
class CInfoCardDividedSingleStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;

    explicit CInfoCardDividedSingleStatEntryWnd(CCustomListBox* list);
    ~CInfoCardDividedSingleStatEntryWnd() override;

    void SetTitle(const char* text);
    // The colour of control 1 (ARGB).
    void SetTitleColor(uint32_t argb);
    void Reset() override;

private:
    uint32_t m_TitleColour = 0xFFFFFFFF;   // control 1's colour at construction
};

// Line type 22: a large stat with an overlay on its icon (window name
// "InfoCardLarbeSingleStatEntryWnd" as the data knows it); layout
// "screens/InfoCardLargeSingleStatEntryWnd.zudedo", the size of its
// descendant "InfoCard_Stat_Entry_Back". Filled with SetInfoCardRowTexts.
class CInfoCardLargeSingleStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_ICON = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;   // the first text
    static constexpr uint32_t CONTROL_TITLE = 2;   // the second text
    static constexpr uint32_t CONTROL_ICON_OVERLAY = 3;

    explicit CInfoCardLargeSingleStatEntryWnd(CCustomListBox* list);
    ~CInfoCardLargeSingleStatEntryWnd() override;

    // Picture 3 (a texture file; null or empty clears it).
    void SetIconOverlay(const char* image);
    // Second width + first width + control 1's x + 15.
    int16_t GetContentWidth() const override;
    void Relayout() override;
    void SetRectAndRelayout(int32_t width, int32_t height, int32_t x, int32_t y) override;
    void Reset() override;

private:
    SInfoCardStatValueColumn m_ValueColumn;
    // Fills the row and measures its texts.
    friend void SetInfoCardRowTexts(CInfoCardEntryWnd* row, const char* icon, const char* firstText,
                                    const char* secondText);

    int16_t m_FirstTextWidth = 0;
    int16_t m_SecondTextWidth = 0;
    uint32_t m_TitleColour = 0xFFFFFFFF;   // control 2's colour at construction
};

// Line type 23: a title and an image over a divider; layout
// "screens/InfoCardDividedLargeSingleStatEntryWnd.zudedo", the size of
// control 0.
class CInfoCardDividedLargeSingleStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;

    explicit CInfoCardDividedLargeSingleStatEntryWnd(CCustomListBox* list);
    ~CInfoCardDividedLargeSingleStatEntryWnd() override;

    // Text 1 and picture 2 (a texture file; null or empty clears it).
    void SetTitleAndImage(const char* title, const char* image);
    // The colour of control 1 (ARGB).
    void SetTitleColor(uint32_t argb);
    void Reset() override;

private:
    uint32_t m_TitleColour = 0xFFFFFFFF;   // control 1's colour at construction
};

// The large stat row's texts: picture 0, text 1, text 2; the first text
// measured in control 1's font, the second in control 2's when control 2
// exists and the text is given (else the earlier second width stays). A
// row of another class takes the texts without the widths.
void SetInfoCardRowTexts(CInfoCardEntryWnd* row, const char* icon, const char* firstText, const char* secondText);

#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class MWin;

// The row kinds of an info card; each names one row class of the
// CInfoCardEntryWnd family (the card window's line factory makes them).
// Any other number makes no row.
enum InfoCardLineType : int32_t
{
    SingleLine = 0,                       // CInfoCardSingleLineEntryWnd
    SingleLineHeader = 1,                 // CInfoCardSingleLineHeaderEntryWnd
    SingleStat = 2,                       // CInfoCardSingleStatEntryWnd
    Text = 3,                             // CInfoCardTextEntryWnd
    ShortStat = 4,                        // CInfoCardShortStatEntryWnd
    ListGrid = 5,                         // CInfoCardListGridEntryWnd
    Label = 6,                            // CInfoCardLabelEntryWnd
    Title = 7,                            // CInfoCardTitleEntryWnd
    Icon = 8,                             // CInfoCardIconEntryWnd
    BigIcon = 9,                          // CInfoCardBigIconEntryWnd
    Number = 10,                          // CInfoCardNumberEntryWnd
    ThreatLevel = 11,                     // CInfoCardThreatLevelEntryWnd
    Medallion = 12,                       // CInfoCardMedallionEntryWnd
    UnitStat = 13,                        // CInfoCardUnitStatEntryWnd
    Spacer = 14,                          // CInfoCardSpacerEntryWnd
    SpellEffectHeader = 15,               // CInfoCardSpellEffectHeaderEntryWnd
    SpellEffect = 16,                     // CInfoCardSpellEffectEntryWnd
    TacticalText = 17,                    // CInfoCardTacticalTextEntryWnd
    TitleTint = 18,                       // CInfoCardTitleTintEntryWnd
    DividerLine = 19,                     // CInfoCardDividerLineEntryWnd
    IndentedSingleStat = 20,              // CInfoCardIndentedSingleStatEntryWnd
    DividedSingleStat = 21,               // CInfoCardDividedSingleStatEntryWnd
    LargeSingleStat = 22,                 // CInfoCardLargeSingleStatEntryWnd
    DividedLargeSingleStat = 23,          // CInfoCardDividedLargeSingleStatEntryWnd
    DividedText = 24,                     // CInfoCardDividedTextEntry
    TitleWithValue = 25,                  // CInfoCardTitleWithValueEntryWnd
    ImprovementUpgradeDifferences = 26,   // CInfoCardImprovementUpgradeDifferencesEntryWnd
    ImprovementTextAndValue = 27,         // CInfoCardImprovementTextAndValueEntryWnd
    SpellInfo = 28,                       // CInfoCardSpellInfoEntryWnd
    SingleLineWrappable = 29,             // CInfoCardSingleLineWrappableEntryWnd
    InfoCardLineTypeCount = 30,
};

// Colours rows give a value shown against a reference value.
constexpr uint32_t INFO_CARD_HIGHER_COLOUR = 0xFF32C832;   // ARGB (255, 50, 200, 50)
constexpr uint32_t INFO_CARD_LOWER_COLOUR = 0xFFE10000;    // ARGB (255, 225, 0, 0)
// "Use the row's own colour" for the setters that take a colour.
constexpr int64_t INFO_CARD_DEFAULT_COLOUR = -1;

// One row of an info card: a small window laid out from a layout file of
// its own, a row of the card window's list grid (or of a screen's list).
// The card window caches rows and reuses them for every card, so each row
// class clears itself (Reset) and says how wide its content is
// (GetContentWidth) for the window to fit its width to the rows.
//
// Threads: main thread.
class CInfoCardEntryWnd : public CCustomListBoxEntry
{
public:
    // In use 0, default size -1 x -1; the hover is not refreshed when the
    // card hides (no fresh mouse move for the window under it).
    CInfoCardEntryWnd(CCustomListBox* list, int32_t lineType);
    ~CInfoCardEntryWnd() override;

    // Loads the row's layout (the layout cache), makes its controls and
    // takes the size of sizeControlName (found among the descendants) or,
    // when that is null, of control sizeControl. E_FAIL (logged by the
    // loader) leaves the row empty at its layout size.
    HRESULT BuildRow(const char* windowName, const char* layoutFile, const char* const* controlNames,
                     uint32_t controlCount, const char* sizeControlName, uint32_t sizeControl);

    virtual void SetInUse(bool inUse) { m_InUse = inUse ? 1 : 0; }
    bool IsInUse() const { return m_InUse != 0; }
    // The width the content needs; the row's width here.
    virtual int16_t GetContentWidth() const;
    // Lays the controls out again after a size change; nothing here.
    virtual void Relayout() {}
    // Clears the row's content for reuse.
    virtual void Reset() = 0;

    int32_t GetLineType() const { return m_LineType; }
    void SetDefaultSize(int16_t width, int16_t height)
    {
        m_DefaultWidth = width;
        m_DefaultHeight = height;
    }
    int16_t GetDefaultWidth() const { return m_DefaultWidth; }
    int16_t GetDefaultHeight() const { return m_DefaultHeight; }
    // With both default sides known: the default size at the row's
    // position, then Relayout.
    void RestoreDefaultSize();
    // The width GetContentWidth at the row's height and position.
    void FitWidthToContent();
    // Control 0's text format flags and colour.
    void SetTextFormatFlags(int32_t flags);
    void SetTextColor(uint32_t argb) override;
    // The text colour of control 2 (the second text of the stat rows).
    void SetStatTitleColor(uint32_t argb);
    // Texts 0 and 1 (title-with-value and text-and-value rows).
    void SetTitleAndValue(const char* title, const char* value);
    // A negative width too (the card window's spacer under the title band).
    using MWin::SetSignedSize;

protected:
    // text measured in control's font by the draw manager's font manager; 0
    // without a font, a font manager or a control.
    static int32_t MeasureControlText(const MWin* control, const char* text);

private:
    int32_t m_LineType;
    int32_t m_InUse = 0;
    int16_t m_DefaultWidth = -1;
    int16_t m_DefaultHeight = -1;
};

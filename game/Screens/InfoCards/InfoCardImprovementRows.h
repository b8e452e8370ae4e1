#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;

// The improvement card's rows: a title with a value, the same as a plain
// text with a value, and an upgrade's difference (the old value, an arrow,
// the new value). Texts 0 and 1 are set with the base's SetTitleAndValue.
// Each takes the size of its descendant "Improvement_Tip_Title_Back".
//
// Threads: main thread.

// Line type 25: layout "screens/InfoCardTitleWithValueEntryWnd.zudedo".
class CInfoCardTitleWithValueEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;

    explicit CInfoCardTitleWithValueEntryWnd(CCustomListBox* list);
    ~CInfoCardTitleWithValueEntryWnd() override;

    void Reset() override;
};

// Line type 26: layout
// "screens/InfoCardImprovementUpgradeDifferencesEntryWnd.zudedo".
class CInfoCardImprovementUpgradeDifferencesEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;    // the old value
    static constexpr uint32_t CONTROL_ARROW = 2;
    static constexpr uint32_t CONTROL_VALUE2 = 3;   // the new value

    explicit CInfoCardImprovementUpgradeDifferencesEntryWnd(CCustomListBox* list);
    ~CInfoCardImprovementUpgradeDifferencesEntryWnd() override;

    // Texts 0, 1 and 3; colour (ARGB, or INFO_CARD_DEFAULT_COLOUR for the
    // layout's) on the new value; hideValue hides the old value and the
    // arrow, else both show.
    void SetDifference(const char* title, const char* value, const char* newValue, int64_t colour, bool hideValue);
    void Reset() override;

private:
    uint32_t m_NewValueColour = 0xFFFFFFFF;   // control 3's colour at construction
};

// Line type 27: layout "screens/InfoCardImprovementTextAndValueEntryWnd.zudedo".
class CInfoCardImprovementTextAndValueEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;

    explicit CInfoCardImprovementTextAndValueEntryWnd(CCustomListBox* list);
    ~CInfoCardImprovementTextAndValueEntryWnd() override;

    void Reset() override;
};

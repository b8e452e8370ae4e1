// The card window's line factory: one row class for each line type.

#include "game/Screens/InfoCards/InfoCardWnd.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardImprovementRows.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpellInfoEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"

#include <new>

namespace
{
// Turns off entry ownership right after construction, before the caller can add a cell. The checks
// cover both a failed allocation and a row without an inner grid; in the second case the row is
// still returned.
CInfoCardEntryWnd* MakeListGridRow(CCustomListBox* list)
{
    auto* row = new (std::nothrow) CInfoCardListGridEntryWnd(list);
    // Its cells are rows of the card window's cache: emptying the inner
    // grid must leave them alive.
    if (row != nullptr && row->GetInnerGrid() != nullptr) {
        row->GetInnerGrid()->SetOwnsEntries(false);
    }
    return row;
}
} // namespace

// Makes a new row on every call and keeps no record of it; reuse is up to the caller. Null means
// either an unknown line type or that memory ran out, and the result does not tell which. A row
// whose layout failed to load can still come back non-null, as constructors such as the
// title-with-value row's do not pass on BuildRow's result.
CInfoCardEntryWnd* MakeInfoCardEntryWnd(int32_t lineType, CCustomListBox* list)
{
    // Each case should make the class that hands the same line type to its base, or GetLineType
    // would disagree with the type asked for: 25 makes the title-with-value row, whose constructor
    // passes TitleWithValue. The cases cover 0 to 29.
    switch (lineType) {
    case SingleLine:
        // nothrow covers only the allocation of the row itself; an exception thrown inside a
        // constructor would still reach the caller.
        return new (std::nothrow) CInfoCardSingleLineEntryWnd(list);
    case SingleLineHeader:
        return new (std::nothrow) CInfoCardSingleLineHeaderEntryWnd(list);
    case SingleStat:
        return new (std::nothrow) CInfoCardSingleStatEntryWnd(list);
    case Text:
        return new (std::nothrow) CInfoCardTextEntryWnd(list);
    case ShortStat:
        return new (std::nothrow) CInfoCardShortStatEntryWnd(list);
    case ListGrid:
        // The one kind that needs a step after construction, so it goes through the helper.
        return MakeListGridRow(list);
    case Label:
        return new (std::nothrow) CInfoCardLabelEntryWnd(list);
    case Title:
        return new (std::nothrow) CInfoCardTitleEntryWnd(list);
    case Icon:
        return new (std::nothrow) CInfoCardIconEntryWnd(list);
    case BigIcon:
        return new (std::nothrow) CInfoCardBigIconEntryWnd(list);
    case Number:
        return new (std::nothrow) CInfoCardNumberEntryWnd(list);
    case ThreatLevel:
        return new (std::nothrow) CInfoCardThreatLevelEntryWnd(list);
    case Medallion:
        return new (std::nothrow) CInfoCardMedallionEntryWnd(list);
    case UnitStat:
        return new (std::nothrow) CInfoCardUnitStatEntryWnd(list);
    case Spacer:
        return new (std::nothrow) CInfoCardSpacerEntryWnd(list);
    case SpellEffectHeader:
        return new (std::nothrow) CInfoCardSpellEffectHeaderEntryWnd(list);
    case SpellEffect:
        return new (std::nothrow) CInfoCardSpellEffectEntryWnd(list);
    case TacticalText:
        return new (std::nothrow) CInfoCardTacticalTextEntryWnd(list);
    case TitleTint:
        return new (std::nothrow) CInfoCardTitleTintEntryWnd(list);
    case DividerLine:
        return new (std::nothrow) CInfoCardDividerLineEntryWnd(list);
    case IndentedSingleStat:
        return new (std::nothrow) CInfoCardIndentedSingleStatEntryWnd(list);
    case DividedSingleStat:
        return new (std::nothrow) CInfoCardDividedSingleStatEntryWnd(list);
    case LargeSingleStat:
        return new (std::nothrow) CInfoCardLargeSingleStatEntryWnd(list);
    case DividedLargeSingleStat:
        return new (std::nothrow) CInfoCardDividedLargeSingleStatEntryWnd(list);
    case DividedText:
        return new (std::nothrow) CInfoCardDividedTextEntry(list);
    case TitleWithValue:
        return new (std::nothrow) CInfoCardTitleWithValueEntryWnd(list);
    case ImprovementUpgradeDifferences:
        return new (std::nothrow) CInfoCardImprovementUpgradeDifferencesEntryWnd(list);
    case ImprovementTextAndValue:
        return new (std::nothrow) CInfoCardImprovementTextAndValueEntryWnd(list);
    case SpellInfo:
        return new (std::nothrow) CInfoCardSpellInfoEntryWnd(list);
    case SingleLineWrappable:
        return new (std::nothrow) CInfoCardSingleLineWrappableEntryWnd(list);
    // Negative numbers and InfoCardLineTypeCount (30) land here as well, and so would a kind added
    // to the enum without a case above.
    default:
        return nullptr;
    }
}

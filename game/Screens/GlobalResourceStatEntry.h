#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <cstdint>
#include <string>

class CCustomListGrid;
class CToolTipData;

// One resource of the local player in a resource list: an icon and a value,
// with a plain tooltip or a breakdown card (where the resource comes from
// and goes: a generic card the row fills, built anew each time it shows). A click opens the kingdom
// window on the matching page. The main game window's resource bar, the
// city details and the tactical screens make such rows in their lists.
//
// Layout "screens/GlobalResourceStatEntryWnd.zudedo"; its texts are the
// table "GlobalResourceStatEntry".
//
// Ownership: the card is the back's tooltip (one reference kept here too,
// so that the row detaches itself from it when it goes first).
//
// Threads: main thread.
class CGlobalResourceStatEntry : public CCustomListBoxEntry, public IGenericInfoCardSubject
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;
    // The value text's margin beyond its measured width, in pixels.
    static constexpr int32_t VALUE_MARGIN = 10;
    static constexpr int32_t CARD_MIN_LINE_WIDTH = 250;

    // The row layout loaded at once; the row takes the size of its back.
    explicit CGlobalResourceStatEntry(CCustomListBox* list);
    ~CGlobalResourceStatEntry() override;

    // Value text and icon emptied, position 0, 0.
    void Clear();
    // icon: a picture name from data (refused outside the data folders,
    // left out when unknown, each with one warning). A non-empty value text
    // resizes the row to it. Without cardFlag the tooltip text is the plain
    // tooltip of the icon and the value; with it the breakdown card is the
    // back's tooltip.
    void SetResource(const char* icon, const char* valueText, const char* tooltipText, const char* resourceName,
                     int32_t intValue, int32_t cardFlag);
    // The value printed as a whole number.
    void SetIntResource(const char* icon, int64_t value, const char* tooltipText, const char* resourceName,
                        int32_t intValue, int32_t cardFlag);
    // On the icon and the value (a reference each); null removes theirs.
    void SetToolTipData(CToolTipData* toolTip);
    // Channels in 0..1; nothing when the value is no static text.
    void SetValueColor(float r, float g, float b, float a);

    // The card's rows: the breakdown of the row's resource.
    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;
    // The breakdowns (GlobalResourceBreakdown.cpp): nothing without a
    // window, a grid, a local player or a resource type of the row's name.
    void AppendGoldBreakdown(CInfoCardWnd* window, CCustomListGrid* listGrid);
    void AppendManaBreakdown(CInfoCardWnd* window, CCustomListGrid* listGrid);
    void AppendResourceBreakdown(CInfoCardWnd* window, CCustomListGrid* listGrid);

    // 0x8006: the kingdom window when clickable and named (1 always);
    // 0x8036 from the value: the ledger by name (1); 0x8500: becomes the
    // list's hot row when clickable and not already (1); else 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    const std::string& GetResourceName() const { return m_ResourceName; }
    int32_t GetIntValue() const { return m_IntValue; }
    void SetClickable(bool clickable) { m_Clickable = clickable; }
    bool IsClickable() const { return m_Clickable; }
    // Null without the card flag at the last fill.
    CGenericInfoCard* GetInfoCard() const { return m_Card.Get(); }

    // The layout's value colour the last row made found; every fill
    // restores it.
    static uint32_t GetRememberedValueColour() { return s_ValueColour; }

private:
    // The value's width as the back's font draws it, in pixels; 0 without
    // fonts.
    int32_t MeasureValueText(const char* text) const;
    void ResizeToValue(const char* valueText);
    // The icon's resolved picture; the last name is remembered so a pooled
    // row refilled every refresh warns about a bad name once.
    const std::string& ResolveIcon(const char* icon);
    void DropCard();

    int32_t m_IntValue = 0;
    std::string m_ResourceName;
    bool m_Clickable = true;
    SmartPtr<CGenericInfoCard> m_Card;
    std::string m_IconName;       // as last given
    std::string m_IconPicture;    // its resolution
    bool m_IconResolved = false;

    static uint32_t s_ValueColour;
};

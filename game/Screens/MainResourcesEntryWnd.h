#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"

#include <cstdint>
#include <string>

class CCity;
class CCustomListBox;
class CResourceType;

// One resource of a city as a row: its icon, its name (or a title of the
// caller's) and its value: "+12" for a gain, "-3" for a loss, "0", or
// "25%" for a resource shown as a percentage (Unrest). In comparison mode
// the row shows the value compared with (the build list's "what it would
// become") and colours it: the current value above the compared one is
// red for an ordinary resource (the choice loses some) and green for a
// percentage one (less unrest); not above, the other way round. Outside
// comparison mode the value keeps the layout's colour.
//
// The back's tooltip is the city's breakdown card of the resource, marked
// to be rebuilt whenever the row is updated (the figures may have moved
// while its key stays).
//
// Layout "screens/MainContextDetailsEntryWnd.zudedo", window name
// "MainResourcesEntryWnd". A layout without a control loads with a
// warning; the row leaves out what the control shows.
//
// Ownership: one reference to the resource type and to the city of the
// last Update with one; the card is the back's tooltip (one reference kept
// here too).
//
// Threads: main thread.
class CMainResourcesEntryWnd : public CCustomListBoxEntry
{
public:
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,
        CONTROL_VALUE = 1,
        CONTROL_ICON = 2,
        CONTROL_BACK = 3,
        CONTROL_COUNT = 4
    };
    static constexpr const char* LAYOUT_FILE = "screens/MainContextDetailsEntryWnd.zudedo";

    // width -1: the back's width; else the back is resized to it. The row
    // is as high as the back.
    CMainResourcesEntryWnd(CCustomListBox* list, int32_t width);
    ~CMainResourcesEntryWnd() override;

    // The custom title goes; Update with the city. secondValue is kept
    // only (the city's stored amount). noSign: the value without "+" or
    // "%" (a count such as the population).
    void SetResource(CResourceType* type, float value, CCity* city, float secondValue, bool noSign);
    // The title in place of the resource's name; Update without a city.
    void SetTitle(const char* text);
    void SetCompareValue(float value);
    void SetCompareMode(bool on);

    // Icon, title and value shown; with a resource and a city the back's
    // breakdown card.
    void Update(CCity* city);
    // The value's text and colour from the value, the compared one and the
    // mode.
    void RefreshValue();

    // The resource, the city and the card let go (a pooled row outlives
    // the game that filled it).
    void ReleaseEntry();

    // Whether the type's value reads as a percentage (0 for null).
    static bool ShowsPercentage(const CResourceType* type);
    // The value's text as RefreshValue writes it.
    static std::string FormatValue(float value, bool percentage, bool noSign);
    // The value's colour in comparison mode (ARGB).
    static uint32_t CompareColour(float value, float compareValue, bool percentage);

    CResourceType* GetResourceType() const { return m_Type.Get(); }
    float GetValue() const { return m_Value; }
    float GetSecondValue() const { return m_SecondValue; }
    float GetCompareValue() const { return m_CompareValue; }
    bool IsCompareMode() const { return m_CompareMode; }
    // The layout's colour of the value (ARGB), restored outside comparison
    // mode.
    uint32_t GetLayoutValueColour() const { return m_LayoutValueColour; }
    // Null before the first Update with a resource and a city.
    CCityResourceBreakdownInfoCard* GetInfoCard() const { return m_Card.Get(); }

private:
    void DropCard();

    SmartPtr<CResourceType> m_Type;
    SmartPtr<CCity> m_City;
    float m_Value = 0.0f;
    float m_SecondValue = 0.0f;
    float m_CompareValue = 0.0f;
    bool m_CompareMode = false;
    bool m_NoSign = false;
    uint32_t m_LayoutValueColour = 0xFFFFFFFFu;
    std::string m_Title;   // the custom title; "" for the resource's name
    SmartPtr<CCityResourceBreakdownInfoCard> m_Card;
};

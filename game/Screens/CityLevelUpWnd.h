#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CCustomListBox;
class CImprovementType;
class CLevelUpWndEntry_CityPerk;

// The city level-up window (popup kind 42): a city that reached a new
// level takes one of the perks offered to it. It shows the city's name and
// level in a flavour text, the city's nine key values per turn, the
// offered perks as large rows and the details of the chosen one; for a
// perk that unlocks a building the value list previews what that building
// would change. Accepting (the button or a double click on a row) posts
// one "Event_ApplyCityLevelUpBonuses" with all the perk's modifiers to the
// city's listener and, for a perk that grants a building, then queues the
// building.
//
// The perks shown are the city's kept offer (CCity::KeepLevelUpBonusOffer),
// drawn once when the level is reached and saved with the city: opening
// the window again, or after a load, shows the same perks. The preview
// never changes the city or the world: the building is a scratch
// improvement counted as an extra by CalcCityResourceBreakdown, never
// attached to the city nor put in the world's lists.
//
// Closes only by applying a perk, or at once when no perk is offered; the
// keyboard's accept and cancel do nothing.
//
// Made hidden by the shell's window factory and registered as the kind's
// window; layout "screens\CityLevelUpWnd.zudedo", window name and string
// table "CityLevelUpWnd"; the perk rows' layout is loaded with it.
//
// Ownership: the lists own their rows; one reference on the city while
// shown.
//
// Threads: main (game) thread.
class CCityLevelUpWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCityLevelUpWnd";
    static constexpr const char* WINDOW_NAME = "CityLevelUpWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\CityLevelUpWnd.zudedo";
    static constexpr int32_t POPUP_KIND = 42;
    static constexpr const char* KINGDOM_PICTURE = "CityLevelUp_Kingdom.png";
    // Never offered in a campaign game (compared without case).
    static constexpr const char* CAMPAIGN_EXCLUDED_PERK = "City_Level_Ability_Research_Bonus";
    // ARGB colours of previewed values; -1 is the value row's own colour
    // (CInfoCardStatTitleEntryWnd::DEFAULT_COLOUR).
    static constexpr int64_t DEFAULT_VALUE_COLOUR = -1;
    static constexpr int64_t RED_VALUE_COLOUR = 0xFFFF0000;
    static constexpr int64_t GREEN_VALUE_COLOUR = 0xFF00FF00;
    static constexpr uint32_t VALUE_COUNT = 9;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,
        CONTROL_LEVEL_IMAGE = 1,
        CONTROL_VALUE_LIST = 2,
        CONTROL_DETAILS_TEXT = 3,
        CONTROL_PERK_LIST = 4,
        CONTROL_PERK_IMAGE = 5,
        CONTROL_PERK_TITLE = 6,
        CONTROL_PERK_TEXT = 7,
        CONTROL_ACCEPT = 8,
        CONTROL_COUNT = 9
    };

    // Hidden, named "CityLevelUpWnd", a child of parent (may be null);
    // registers as the kind's window and the global below.
    explicit CCityLevelUpWnd(MWin* parent);
    // Unregisters, and clears the global when it is this window.
    ~CCityLevelUpWnd() override;

    // Once: the nine controls made, the lists kept, the picture given one
    // layer, the Accept caption, the popup key map; then the base.
    void Initialize() override;
    // Empties both lists and drops the city before the base.
    void Hide(bool notifyParent = false) override;
    // Selects the city on the map, plays "Cue_CityLevelUp_1", shows; with
    // no perk row hides again at once with a warning naming city and level.
    void Show() override;
    // Once: the perk row layout into the layout cache with its pack, then
    // the base.
    void LoadResources() override;
    // 0 until the perk row layout's textures are in, then the base's answer.
    int PollResources() override;
    // A CCityLevelUpWndMessageData: takes its city and fills title, flavour
    // text and both lists; anything else leaves the window empty.
    void SetMessageData(CMessageData* data) override;
    // Nothing: the keyboard cannot close the window. Both answer 1.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    void OnFirstShow() override;
    // Drops the city and empties both lists before the base.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Posts the row's perk for the city (one event with every modifier of
    // the option, then the queue request of a granted building) and
    // hides. 1 when the event was posted; 0 (with a warning, and hidden)
    // without a city, a row or an option.
    int32_t ApplyAbilityBonusAndClose(CLevelUpWndEntry_CityPerk* row);
    // The nine values of the city per turn, each with its own colour;
    // nothing without the list or a city.
    void FillValueList();
    // One row per perk of the city's kept offer (less the campaign's
    // excluded one), the list fitted to its rows, the first selected.
    void FillPerkList();
    // Icon, name and description of the row's perk, and the preview of the
    // building it unlocks (none for another perk); a null row empties the
    // three controls.
    void ShowPerkDetails(CLevelUpWndEntry_CityPerk* row);
    // The value rows show the values with the type built (null: the values
    // as they stand), coloured by the change. Changes nothing in the city.
    void PreviewImprovement(const CImprovementType* type);

    // The colour of a previewed value: for unrest more is red and less
    // green, for the others less is red and more green; equal keeps the
    // default colour.
    static int64_t PreviewColour(bool isUnrest, float oldValue, float newValue);
    // "%d%%" of the whole part for unrest, else FormatNumber with one
    // decimal.
    static std::string FormatValue(bool isUnrest, float value);

    // Borrowed; null while hidden.
    CCity* GetCity() const { return m_City.Get(); }
    // Null before the controls are made.
    CCustomListBox* GetPerkList() const { return m_PerkList; }
    CCustomListBox* GetValueList() const { return m_ValueList; }
    // The resource type names of the value list, in order.
    const std::vector<std::string>& GetValueNames() const { return m_ValueNames; }
    // The perk row whose window serial number is serial; null for none.
    CLevelUpWndEntry_CityPerk* FindPerkRow(uint32_t serial) const;
    // The entry when it is a row of the perk list; null otherwise.
    CLevelUpWndEntry_CityPerk* FindPerkRow(const class CCustomListBoxEntry* entry) const;

private:
    void PlayUISound(const char* name) const;
    void ShowFlavourText();

    SmartPtr<CCity> m_City;
    CCustomListBox* m_ValueList = nullptr;   // control 2
    CCustomListBox* m_PerkList = nullptr;    // control 4
    std::vector<std::string> m_ValueNames;
    bool m_ControlsMade = false;
    bool m_RowLayoutQueued = false;
};

// The window, or null before the shell's window factory made it (or after
// it went).
CCityLevelUpWnd* GetCityLevelUpWnd();

#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CPlayer;
class CPlayerRelationsType;
class CToolTipData;

// The rows of the kingdom window's relations tab (RelationsSubWnd.h): a
// faction row of the faction list, the long and short section headers and
// the statistic rows (with or without an icon) of the details and
// relations lists. Each loads its own layout (loaded ahead by the tab).
//
// Ownership: the tab's lists own their rows. Threads: game thread.

// One known faction: its short name, crest, relation text and a slider of
// the relation level (0..11). The row's id is the player's index; the row
// keeps that index, never the player.
class CRelationsSubWndEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/RelationsEntryWnd.zudedo";
    static constexpr int32_t SLIDER_RANGE = 12;
    enum EControl : uint32_t
    {
        CONTROL_NAME = 0,            // "Relations_Entry_Name_Title"
        CONTROL_NAME_BACK = 1,       // "Relations_Entry_Name_Back"
        CONTROL_RELATION_TEXT = 2,   // "Relations_Slider_Entry_Title"
        CONTROL_RELATION_BACK = 3,   // "Relations_Entry_Relation_Back"
        CONTROL_SLIDER = 4,          // "Relations_Entry_Slider"
        CONTROL_CREST = 5,           // "Relations_Entry_Crest_Image"
        CONTROL_COUNT = 6
    };

    explicit CRelationsSubWndEntry(CCustomListBox* list);
    ~CRelationsSubWndEntry() override;

    void SetImageState(int32_t state) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // relation null: "RelationsText0", the new-faction crest, slider 0, no
    // player kept. Otherwise the level is the value's whole part; player
    // null keeps no player and changes nothing more.
    void SetRelation(const CPlayerRelationsType* relation, const CPlayer* player);

    int32_t GetRelationLevel() const { return m_RelationLevel; }
    // -1 while no player is kept.
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }

private:
    int32_t m_RelationLevel = 0;
    int32_t m_PlayerIndex = -1;
};

// A header of the relations list: control 0 shows the text.
class CRelationsLongSubHeaderEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/RelationsLongHeaderEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TITLE = 0;   // "Relations_Right_Header_Title"

    // A null text leaves the layout's title.
    CRelationsLongSubHeaderEntry(CCustomListBox* list, const char* text);
    ~CRelationsLongSubHeaderEntry() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
};

// A header of the details list: control 0 shows the text.
class CRelationsShortSubHeaderEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/RelationsShortHeaderEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TITLE = 0;   // "Relations_Right_Header_Title"

    CRelationsShortSubHeaderEntry(CCustomListBox* list, const char* text);
    ~CRelationsShortSubHeaderEntry() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
};

// A statistic: title and value, with an icon (RelationsStatEntryWnd) or
// without (RelationsStatEntryNoIconWnd); the tooltip sits on the back.
class CRelationsSubStatEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/RelationsStatEntryWnd.zudedo";
    static constexpr const char* NO_ICON_LAYOUT_FILE = "screens/RelationsStatEntryNoIconWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Relations_Stat_Entry_Back"
        CONTROL_TITLE = 1,   // "Relations_Stat_Entry_Title"
        CONTROL_VALUE = 2,   // "Relations_Stat_Entry_Value"
        CONTROL_ICON = 3,    // "Relations_Stat_Entry_Image" (icon form only)
        CONTROL_COUNT = 4
    };

    // The icon form. Null value or tooltip: none.
    CRelationsSubStatEntry(CCustomListBox* list, const char* icon, const char* title, const char* value,
                           const char* toolTip);
    // The form without icon.
    CRelationsSubStatEntry(CCustomListBox* list, const char* title, const char* value, const char* toolTip);
    ~CRelationsSubStatEntry() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Components 0..1, clamped, to the nearest byte.
    void SetValueColor(float red, float green, float blue, float alpha);

private:
    void Build(const char* layout, const char* icon, const char* title, const char* value, const char* toolTip);
};

/*
 * Builds the rows that the relations page puts into its lists: faction rows, two kinds of header
 * and stat rows. Each constructor files control names, loads the row's layout and sizes the row to
 * its back frame; if the layout fails to load, it stops there and the row stays unfilled. Faction
 * rows get their content afterwards through SetRelation, whose stored level and player index the
 * page reads when a row is selected or spoken to. Headers and stat rows take their texts at
 * construction and answer 0 to every message.
 */
#include "game/Screens/RelationsSubWndEntries.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// The order gives each name its control index, so it has to follow the row's control enum.
constexpr const char* RELATIONS_ROW_NAMES[CRelationsSubWndEntry::CONTROL_COUNT] = {
    "Relations_Entry_Name_Title",   "Relations_Entry_Name_Back", "Relations_Slider_Entry_Title",
    "Relations_Entry_Relation_Back", "Relations_Entry_Slider",   "Relations_Entry_Crest_Image",
};
constexpr const char* RELATIONS_ROW_BACK = "Relations_Entry_Back";
constexpr const char* HEADER_TITLE_NAME = "Relations_Right_Header_Title";
constexpr const char* HEADER_BACK_NAME = "Relations_Right_Header_Entry";
// The image name stands last because Build drops it, for rows without an icon, by shortening the
// count by one.
constexpr const char* STAT_ROW_NAMES[CRelationsSubStatEntry::CONTROL_COUNT] = {
    "Relations_Stat_Entry_Back", "Relations_Stat_Entry_Title", "Relations_Stat_Entry_Value",
    "Relations_Stat_Entry_Image",
};
constexpr const char* NEW_FACTION_CREST = "New_Faction_Crest.png";

// The row as large as the named frame of its layout (its back), tinting on.
void SizeRowTo(CCustomListBoxEntry& row, MWin* back)
{
    // Without a back frame the row keeps the size it had, but tinting is still switched on.
    if (back != nullptr) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    row.EnableTint(true);
}

uint32_t ColourByte(float component)
{
    // Clamped first, then rounded by the added half: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
    // 255.5, which is cut to 255. The clamp also matters because converting a float that lies
    // outside the unsigned range is undefined.
    return uint32_t(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The two header rows share their layout's shape: a back and a title.
void BuildHeaderRow(CCustomListBoxEntry& row, const char* layout, const char* name, const char* text)
{
    row.SetName(name);
    row.SetControlName(HEADER_TITLE_NAME, 0);
    if (FAILED(row.LoadRowLayout(layout))) {
        return;
    }
    row.WarnMissingControls(name, &HEADER_TITLE_NAME, 1);
    // Only the title was filed under an index, so the back frame is searched for by name.
    SizeRowTo(row, row.FindDescendantByName(HEADER_BACK_NAME));
    if (text != nullptr && row.GetControl(0) != nullptr) {
        row.SetStaticText(0, text);
    }
}
} // namespace

CRelationsSubWndEntry::CRelationsSubWndEntry(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("RelationsSubWndEntry");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RELATIONS_ROW_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CRelationsSubWndEntry", RELATIONS_ROW_NAMES, CONTROL_COUNT);
    SizeRowTo(*this, FindDescendantByName(RELATIONS_ROW_BACK));
    if (GetControl(CONTROL_SLIDER) != nullptr) {
        SetControlValueAndRange(CONTROL_SLIDER, 0, SLIDER_RANGE, 1);
        // The slider only displays the relation, so it lets the mouse through, as the crest does
        // below, and a click there can still count for the row.
        SetControlMouseTransparent(CONTROL_SLIDER, true, false);
    }
    if (MWin* crest = GetControl(CONTROL_CREST)) {
        crest->Initialize();
        // Layer 0 takes the faction's logo and layer 1 the picture for an unknown faction;
        // SetRelation sets one or the other.
        SetMultilayerPictureFrameNumLayers(CONTROL_CREST, 2);
        SetControlMouseTransparent(CONTROL_CREST, true, false);
    }
}

CRelationsSubWndEntry::~CRelationsSubWndEntry() = default;

void CRelationsSubWndEntry::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(state);
}

intptr_t CRelationsSubWndEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CRelationsSubWndEntry::SetRelation(const CPlayerRelationsType* relation, const CPlayer* player)
{
    // Without a relation the name and the stance both show the unknown text. Level 0 makes the
    // page refuse to open a talk from this row. The player index is not touched.
    if (relation == nullptr) {
        const char* unknown = GetTableString("General", "RelationsText0", 0, 0);
        SetStaticText(CONTROL_NAME, unknown);
        SetStaticText(CONTROL_RELATION_TEXT, unknown);
        if (GetControl(CONTROL_CREST) != nullptr) {
            SetMultilayerPictureFrame(CONTROL_CREST, 1, NEW_FACTION_CREST, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
        SetControlValue(CONTROL_SLIDER, 0);
        m_RelationLevel = 0;
        return;
    }
    // floor rounds down below zero too, where a plain cast would not: 3.7 gives 3 and -0.5 gives
    // -1. Any value from 0 up to but not including 1 becomes level 0, which the page treats as no
    // talk.
    m_RelationLevel = int32_t(std::floor(relation->GetValue()));
    // With a relation but no player only the level is stored; texts, crest, tint and index stay as
    // they were.
    if (player == nullptr) {
        return;
    }
    m_PlayerIndex = player->GetPlayerIndex();
    SetStaticText(CONTROL_NAME, player->GetFactionShortName().c_str());
    const char* logo = player->GetLogoName();
    if (GetControl(CONTROL_CREST) != nullptr && logo != nullptr && logo[0] != '\0') {
        SetMultilayerPictureFrame(CONTROL_CREST, 0, logo, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    SetControlValue(CONTROL_SLIDER, m_RelationLevel);
    // Death overrides the stance text, whatever the relation says, while the slider still shows
    // the level.
    const std::string key = player->IsDead() != 0 ? std::string("Dead") : relation->GetRelationsTextKey();
    SetStaticText(CONTROL_RELATION_TEXT, GetTableString("General", key.c_str(), 0, 0));
    const uint32_t colour = player->GetDisplayColor(0);
    SetTintColor(colour, true);
    SetControlTintColor(CONTROL_NAME_BACK, colour, true);
    SetControlTintColor(CONTROL_RELATION_BACK, colour, true);
}

CRelationsLongSubHeaderEntry::CRelationsLongSubHeaderEntry(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    BuildHeaderRow(*this, LAYOUT_FILE, "RelationsLongSubHeaderEntry", text);
}

CRelationsLongSubHeaderEntry::~CRelationsLongSubHeaderEntry() = default;

intptr_t CRelationsLongSubHeaderEntry::HandleMessage(MWin*, uint32_t, uintptr_t, uintptr_t)
{
    // The base class is not called, so a header gets none of its message handling, unlike a
    // faction row, which passes everything on.
    return 0;
}

CRelationsShortSubHeaderEntry::CRelationsShortSubHeaderEntry(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    BuildHeaderRow(*this, LAYOUT_FILE, "RelationsShortSubHeaderEntry", text);
}

CRelationsShortSubHeaderEntry::~CRelationsShortSubHeaderEntry() = default;

intptr_t CRelationsShortSubHeaderEntry::HandleMessage(MWin*, uint32_t, uintptr_t, uintptr_t)
{
    return 0;
}

CRelationsSubStatEntry::CRelationsSubStatEntry(CCustomListBox* list, const char* icon, const char* title,
                                               const char* value, const char* toolTip)
    : CCustomListBoxEntry(list)
{
    Build(LAYOUT_FILE, icon, title, value, toolTip);
}

CRelationsSubStatEntry::CRelationsSubStatEntry(CCustomListBox* list, const char* title, const char* value,
                                               const char* toolTip)
    : CCustomListBoxEntry(list)
{
    Build(NO_ICON_LAYOUT_FILE, nullptr, title, value, toolTip);
}

CRelationsSubStatEntry::~CRelationsSubStatEntry() = default;

intptr_t CRelationsSubStatEntry::HandleMessage(MWin*, uint32_t, uintptr_t, uintptr_t)
{
    return 0;
}

void CRelationsSubStatEntry::SetValueColor(float red, float green, float blue, float alpha)
{
    // The value control is missing when the layout failed to load or has none; the colour is then
    // dropped.
    if (GetControl(CONTROL_VALUE) == nullptr) {
        return;
    }
    SetControlTextColorRGB(CONTROL_VALUE, ColourByte(red), ColourByte(green), ColourByte(blue), ColourByte(alpha));
}

void CRelationsSubStatEntry::Build(const char* layout, const char* icon, const char* title, const char* value,
                                   const char* toolTip)
{
    SetName("RelationsSubStatEntry");
    // A null icon goes with the layout without a picture, so the image name is neither filed nor
    // reported as missing.
    const uint32_t count = icon != nullptr ? CONTROL_COUNT : CONTROL_COUNT - 1;
    for (uint32_t index = 0; index < count; ++index) {
        SetControlName(STAT_ROW_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(layout))) {
        return;
    }
    WarnMissingControls("CRelationsSubStatEntry", STAT_ROW_NAMES, count);
    SizeRowTo(*this, GetControl(CONTROL_BACK));
    // The tip hangs on the back frame, so it belongs to the row as a whole. Null and empty text
    // both mean no tip.
    if (toolTip != nullptr && toolTip[0] != '\0' && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTipText(CONTROL_BACK, toolTip, TOOLTIP_WINDOW_BASIC);
    }
    // Null and empty differ here: null means the row has no picture, while an empty name keeps the
    // picture control and sets no image.
    if (icon != nullptr && GetControl(CONTROL_ICON) != nullptr) {
        SetControlMouseTransparent(CONTROL_ICON, true, false);
        if (icon[0] != '\0') {
            SetPictureFrame(CONTROL_ICON, icon, true);
        }
    }
    // A null title or value leaves what the layout put there; an empty string replaces it with
    // nothing.
    if (title != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title);
    }
    if (value != nullptr && GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value);
    }
}

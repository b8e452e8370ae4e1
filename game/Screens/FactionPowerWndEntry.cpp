/*
 * Draws one faction's row: name, rating, relation and, while the victory spell is being cast, a
 * progress strip. The constructor loads the layout, fills the row and measures two heights, with
 * and without the strip; SetCastingTurnsLeft then switches between them. The row keeps the
 * player's id instead of a pointer and looks the player up at each update, so a player defeated
 * meanwhile is simply not found. The panel that made the row must lay out its list again after a
 * height change.
 */
#include "game/Screens/FactionPowerWndEntry.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The position of each name is the control id the constructor gives it, so the order must match
// the CONTROL_ constants.
constexpr const char* FACTION_ROW_CONTROL_NAMES[CFactionPowerWndEntry::CONTROL_COUNT] = {
    "Faction_Power_Entry",      "Faction_Power_Entry_Title",        "Faction_Power_Entry_Value",
    "Faction_Power_Entry_Relations", "Faction_Power_Status_Back", "Faction_Power_Status_Entry_Title",
    "Faction_Power_Status",
};
constexpr const char* FACTION_ROW_CONTAINER = "Faction_Power_Entry_Containter";
constexpr const char* FACTION_POWER_TABLE = "FactionPowerWnd";

// The living player of the index; null for a missing or defeated one.
CPlayer* FindLivingFactionPlayer(int32_t playerId)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(playerId) : nullptr;
    return player != nullptr && player->IsDead() == 0 ? player : nullptr;
}
} // namespace

CFactionPowerWndEntry::CFactionPowerWndEntry(CCustomListBox* list, int32_t playerId)
    : CCustomListBoxEntry(list), m_PlayerId(playerId)
{
    SetName("FactionPowerWndEntry");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(FACTION_ROW_CONTROL_NAMES[index], index);
    }
    // Without its layout the row has no controls to fill, so set-up ends here with the id and
    // control names set.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CFactionPowerWndEntry", FACTION_ROW_CONTROL_NAMES, CONTROL_COUNT);
    // The container gives the row its size where the layout has one; otherwise the entry picture
    // does.
    if (MWin* container = FindDescendantByName(FACTION_ROW_CONTAINER)) {
        SetSize(uint16_t(container->GetWidth()), uint16_t(container->GetHeight()));
    } else if (MWin* entry = GetControl(CONTROL_ENTRY)) {
        SetSize(uint16_t(entry->GetWidth()), uint16_t(entry->GetHeight()));
    }
    SetPictureFrame(CONTROL_RELATIONS, AT_WAR_PICTURE, true);
    // The war picture starts hidden and UpdateRelations decides about it. For the local player's
    // own row that method returns early, so the picture stays hidden there.
    HideControl(CONTROL_RELATIONS, true, false);
    if (const CPlayer* player = FindLivingFactionPlayer(m_PlayerId)) {
        SetStaticText(CONTROL_TITLE, player->GetFactionShortName().c_str());
        UpdateRating();
        UpdateRelations();
        // The player's own colour, as its banner and the diplomacy screen
        // show it (a faction's configured colour is shared by its players).
        const uint32_t colour = player->GetDisplayColor(0);
        SetTintColor(colour, true);
        SetControlTintColor(CONTROL_ENTRY, colour, true);
        SetControlTintColor(CONTROL_STATUS, colour, true);
    }
    // Read before the row is shrunk below. In a row 64 high whose status strip starts at y 40, the
    // full height is 64 and the short one 40. Without a strip both are equal, and casting does not
    // change the row's height.
    m_FullHeight = int16_t(GetHeight());
    m_ShortHeight = m_FullHeight;
    if (const MWin* status = GetControl(CONTROL_STATUS_BACK)) {
        m_ShortHeight = int16_t(status->GetY());
    }
    HideControl(CONTROL_STATUS_BACK, true, false);
    SetSize(uint16_t(GetWidth()), uint16_t(m_ShortHeight));
}

CFactionPowerWndEntry::~CFactionPowerWndEntry() = default;

void CFactionPowerWndEntry::UpdateRating()
{
    const CPlayer* player = FindLivingFactionPlayer(m_PlayerId);
    // A missing or defeated player rates 0, which sorts its row to the bottom.
    m_PowerRating = player != nullptr ? player->GetPowerRating() : 0;
    SetStaticTextNumber(CONTROL_VALUE, int64_t(m_PowerRating), false, nullptr);
}

void CFactionPowerWndEntry::UpdateRelations()
{
    const CWorld* world = GetWorld();
    const CPlayer* player = FindLivingFactionPlayer(m_PlayerId);
    if (world == nullptr || player == nullptr || m_PlayerId == world->LocalPlayerIndex) {
        return;
    }
    const int32_t local = world->LocalPlayerIndex;
    HideControl(CONTROL_RELATIONS, !player->IsAtWarWith(local), false);
    SmartPtr<CPlayerRelationsType> relation;
    relation.Attach(player->GetRelationWith(local));
    // With no relation object the tooltip uses the text key "RelationsText0".
    const std::string key = relation ? relation->GetRelationsTextKey() : std::string("RelationsText0");
    const char* text = GetTableString("General", key.c_str(), 0, 0);
    // A null text becomes an empty one before formatting. The same tip goes on the whole entry and
    // on the war picture, so it shows over either.
    const std::string tip = FormatScreenTextOrBare("CFactionPowerWndEntry: Relations",
                                                   GetTableString(FACTION_POWER_TABLE, "Relations", 0, 0),
                                                   {SFormatArg::Text(text != nullptr ? text : "")});
    SetControlToolTipText(CONTROL_ENTRY, tip.c_str(), TOOLTIP_WINDOW_BASIC);
    SetControlToolTipText(CONTROL_RELATIONS, tip.c_str(), TOOLTIP_WINDOW_BASIC);
}

void CFactionPowerWndEntry::SetCastingTurnsLeft(int32_t turnsLeft, const CSpellDef* spell)
{
    // Only -1 hides the strip; 0 turns left still counts as casting.
    if (turnsLeft == -1) {
        m_CastingShown = false;
        HideControl(CONTROL_STATUS_BACK, true, false);
        SetSize(uint16_t(GetWidth()), uint16_t(m_ShortHeight));
        return;
    }
    m_CastingShown = true;
    HideControl(CONTROL_STATUS_BACK, false, false);
    SetSize(uint16_t(GetWidth()), uint16_t(m_FullHeight));
    const int32_t total = spell != nullptr ? int32_t(spell->GetCastTime()) : 1;
    if (spell != nullptr) {
        SetStaticText(CONTROL_STATUS_TITLE, spell->GetDisplayName().c_str());
    }
    // The bar shows turns done, not turns left: a cast time of 10 with 3 left sets 7 of 10. A cast
    // time that reads as -1 sets no bar. Without a spell the total is 1, so 0 turns left fills the
    // bar with 1 of 1.
    if (total != -1 && turnsLeft < total) {
        SetControlValueAndRange(CONTROL_STATUS, total - turnsLeft, total, 1);
    }
    const std::string tip = FormatScreenTextOrBare("CFactionPowerWndEntry: CastingProgress",
                                                   GetTableString(FACTION_POWER_TABLE, "CastingProgress", 0, 0),
                                                   {SFormatArg::Int(turnsLeft)});
    SetControlToolTipText(CONTROL_STATUS, tip.c_str(), TOOLTIP_WINDOW_BASIC);
}

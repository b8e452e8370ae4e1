#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CSpellDef;

// One faction of the faction power panel: the faction's short name, its
// power rating, the war picture (shown only while at war with the local
// player) and, while one of its units channels the victory spell, a
// casting status area with the spell's name and a progress bar. The row is
// short (up to the status area) until the status is shown.
//
// The row keeps the player's index, never the player: every update looks
// the player up in the world.
//
// Ownership: the panel's list owns the row. Threads: game thread.
class CFactionPowerWndEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_ENTRY = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;
    static constexpr uint32_t CONTROL_RELATIONS = 3;
    static constexpr uint32_t CONTROL_STATUS_BACK = 4;
    static constexpr uint32_t CONTROL_STATUS_TITLE = 5;
    static constexpr uint32_t CONTROL_STATUS = 6;
    static constexpr uint32_t CONTROL_COUNT = 7;
    static constexpr const char* LAYOUT_FILE = "screens/FactionPowerEntryWnd.zudedo";
    static constexpr const char* AT_WAR_PICTURE = "AtWar.png";

    // The row layout loaded at once; filled from the player when it exists.
    CFactionPowerWndEntry(CCustomListBox* list, int32_t playerId);
    ~CFactionPowerWndEntry() override;

    // The rating as last shown; 0 for a missing or defeated player.
    virtual uint32_t GetPowerRating() const { return m_PowerRating; }
    virtual int32_t GetPlayerId() const { return m_PlayerId; }

    // The player's stored power rating to control 2.
    void UpdateRating();
    // Control 3 shown exactly while at war with the local player, and the
    // "Relations" tooltip on controls 0 and 3. Nothing for the local
    // player's own row, nor for a missing or defeated player.
    void UpdateRelations();
    // The casting status for the turns left (-1: none channelling): short
    // row without, tall row with the spell's name and the bar. spell null:
    // a total of 1.
    void SetCastingTurnsLeft(int32_t turnsLeft, const CSpellDef* spell);
    bool IsCastingShown() const { return m_CastingShown; }
    int16_t GetShortHeight() const { return m_ShortHeight; }
    int16_t GetFullHeight() const { return m_FullHeight; }

private:
    int32_t m_PlayerId = -1;
    uint32_t m_PowerRating = 0;
    int16_t m_ShortHeight = 0;
    int16_t m_FullHeight = 0;
    bool m_CastingShown = false;
};

#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// Line type 11: the threat level shield of a unit or an army, tinted with
// the level's colour; its back carries the level's name as a tooltip.
// Layout "screens/InfoCardShieldEntryWnd.zudedo", the size of control 0.
// Also used directly by the unit vitals and city panels.
//
// Threads: main thread.
class CInfoCardThreatLevelEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardShieldEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_SHIELD = 1;   // "Main_Context_CR_Shield_Tint"

    explicit CInfoCardThreatLevelEntryWnd(CCustomListBox* list);
    ~CInfoCardThreatLevelEntryWnd() override;

    // The level's name (translated) and colour from the global constants
    // record's threat table; without the record nothing changes.
    void SetThreatValue(int32_t value);
    // Components 0..1; the shield is tinted at once.
    void SetShieldColor(float red, float green, float blue, float alpha);
    // Control 0's tooltip: "<ThreatLevelName>: <level name>".
    void UpdateShieldToolTip();
    // The shield opaque black, the name forgotten.
    void Reset() override;

    const std::string& GetLevelName() const { return m_LevelName; }
    // The shield's colour as ARGB.
    uint32_t GetShieldColour() const;

private:
    std::string m_LevelName;
    float m_ShieldColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"

#include "game/Defs/DefValueTypes.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

namespace
{
constexpr const char* THREAT_CONTROLS[] = {
    "InfoCard_Stat_Entry_Back",
    "Main_Context_CR_Shield_Tint",
};
} // namespace

CInfoCardThreatLevelEntryWnd::CInfoCardThreatLevelEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, ThreatLevel)
{
    BuildRow("InfoCardThreatLevelEntryWnd", LAYOUT, THREAT_CONTROLS, 2, nullptr, CONTROL_BACK);
    // Black until a value is set, also for screens that make the row
    // themselves and never reset it.
    SetControlTintColor(CONTROL_SHIELD, GetShieldColour(), false);
}

CInfoCardThreatLevelEntryWnd::~CInfoCardThreatLevelEntryWnd() = default;

void CInfoCardThreatLevelEntryWnd::SetThreatValue(int32_t value)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return;
    }
    // The name comes translated; a value below every threshold gives an
    // empty name and black.
    SDefColor colour;
    defs->GetThreatLevelForValue(value, m_LevelName, colour);
    SetShieldColor(colour.r, colour.g, colour.b, colour.a);
}

void CInfoCardThreatLevelEntryWnd::SetShieldColor(float red, float green, float blue, float alpha)
{
    m_ShieldColour[0] = red;
    m_ShieldColour[1] = green;
    m_ShieldColour[2] = blue;
    m_ShieldColour[3] = alpha;
    SetControlTintColor(CONTROL_SHIELD, GetShieldColour(), false);
}

void CInfoCardThreatLevelEntryWnd::UpdateShieldToolTip()
{
    if (GetControl(CONTROL_BACK) == nullptr) {
        return;
    }
    const char* title = classEditFieldWin::GetTableString("OrvaneDefs", "ThreatLevelName", 0, 0);
    // Our own "%s: %s": joined here, the table texts never act as formats.
    const std::string text = std::string(title != nullptr ? title : "") + ": " + m_LevelName;
    SetControlToolTipText(CONTROL_BACK, text.c_str(), TOOLTIP_WINDOW_BASIC);
}

void CInfoCardThreatLevelEntryWnd::Reset()
{
    m_LevelName.clear();
    SetShieldColor(0.0f, 0.0f, 0.0f, 1.0f);
}

uint32_t CInfoCardThreatLevelEntryWnd::GetShieldColour() const
{
    return InfoCardColourToARGB(m_ShieldColour[0], m_ShieldColour[1], m_ShieldColour[2], m_ShieldColour[3]);
}

#include "game/Screens/ResearchLevelUpWnd.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/UnitType.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* RESEARCH_ENTRY_BACK = "Research_Level_Entry_Back";
constexpr const char* RESEARCH_ENTRY_IMAGE = "Research_Level_Entry_Image";
constexpr const char* RESEARCH_ENTRY_TITLE = "Research_Level_Entry_Title";

// The card text of a definition: its name, then its description.
template <typename TDefinition>
std::string ResearchUnlockCardText(const TDefinition& definition)
{
    std::string text = definition.GetDisplayName();
    if (!definition.GetDescription().empty()) {
        text += "\n" + definition.GetDescription();
    }
    return text;
}

// The row's tooltip by what the definition is; "" for none.
std::string ResearchUnlockToolTip(const CDataDefObject* definition)
{
    // Waits for: CImprovementTypeInfoCard
    if (const auto* improvement = dynamic_cast<const CImprovementType*>(definition)) {
        return ResearchUnlockCardText(*improvement);
    }
    // Waits for: CItemTypeInfoCard
    if (const auto* item = dynamic_cast<const CGameItemType*>(definition)) {
        return ResearchUnlockCardText(*item);
    }
    // Waits for: CUnitTypeInfoCard
    if (const auto* unitType = dynamic_cast<const CUnitType*>(definition)) {
        return GetWorld() != nullptr ? ResearchUnlockCardText(*unitType) : std::string();
    }
    return std::string();
}
} // namespace

CResearchLevelUpEntryWnd::CResearchLevelUpEntryWnd(CCustomListBox* list, CDataDefObject* definition, const char* icon,
                                                   const char* name)
    : CCustomListBoxEntry(list), m_Definition(definition), m_Title(name != nullptr ? name : "")
{
    SetName(WINDOW_NAME);
    SetControlName(RESEARCH_ENTRY_BACK, CONTROL_BACK);
    SetControlName(RESEARCH_ENTRY_IMAGE, CONTROL_IMAGE);
    SetControlName(RESEARCH_ENTRY_TITLE, CONTROL_TITLE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    SetControlMouseTransparent(CONTROL_TITLE, true, false);
    if (icon != nullptr && icon[0] != '\0') {
        SetPictureFrame(CONTROL_IMAGE, icon, true);
    }
    SetStaticText(CONTROL_TITLE, m_Title.c_str());
    const std::string tip = ResearchUnlockToolTip(m_Definition.Get());
    if (!tip.empty()) {
        SetControlToolTipText(CONTROL_BACK, tip.c_str(), 0);
    }
}

CResearchLevelUpEntryWnd::~CResearchLevelUpEntryWnd() = default;

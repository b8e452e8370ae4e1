#include "game/Defs/TechUnlockBonuses.h"

#include "game/Defs/ImprovementType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"

CGenericPrereqTechBonus::CGenericPrereqTechBonus(const char* text, const char* displayName,
                                                 const char* description, const char* icon,
                                                 const CPrereqType* prereq)
{
    SetText(text);
    SetDisplayName(displayName);
    SetDescription(description);
    SetIcon(icon);
    TakePrereqLevel(prereq);
}

CTechPrereqTechBonus::CTechPrereqTechBonus(const CTechData& tech, const CPrereqType* prereq)
    : m_UnlockedTech(tech.GetInternalName())
{
    SetDisplayName(tech.GetDisplayName().c_str());
    SetText(FormatUnlockText("TechUnlock", tech.GetDisplayName().c_str()).c_str());
    SetDescription(tech.GetDescription().c_str());
    SetIcon(tech.GetImage().c_str());
    TakePrereqLevel(prereq);
}

CImprovementPrereqTechBonus::CImprovementPrereqTechBonus(const CImprovementType& improvement,
                                                         const CPrereqType* prereq)
    : m_ImprovementName(improvement.GetInternalName())
{
    SetDisplayName(improvement.GetDisplayName().c_str());
    SetText(FormatUnlockText("ImprovementUnlock", improvement.GetDisplayName().c_str()).c_str());
    SetDescription(improvement.GetDescription().c_str());
    TakePrereqLevel(prereq);
}

CItemPrereqTechBonus::CItemPrereqTechBonus(const char* itemName, const char* displayName, const char* description,
                                           const char* icon, const CPrereqType* prereq)
    : m_ItemName(DefTextOf(itemName))
{
    SetDisplayName(displayName);
    SetText(FormatUnlockText("ItemUnlock", GetDisplayName()).c_str());
    SetDescription(description);
    SetIcon(icon);
    TakePrereqLevel(prereq);
}

CUnitTypePrereqTechBonus::CUnitTypePrereqTechBonus(const CUnitType& unitType, const CPrereqType* prereq)
    : m_UnitTypeName(unitType.GetInternalName())
{
    SetDisplayName(unitType.GetDisplayName().c_str());
    SetText(FormatUnlockText("UnitTypeUnlock", unitType.GetDisplayName().c_str()).c_str());
    SetDescription(unitType.GetDescription().c_str());
    TakePrereqLevel(prereq);
}

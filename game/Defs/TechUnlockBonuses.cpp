/*
 * Builds the bonuses that tell what a technology opens: other technologies, improvements, items,
 * unit types or any other gated definition. Each constructor passes on the unlocked definition's
 * texts and then takes the level from the prerequisite. The specific kinds keep the unlocked
 * definition's name instead of a pointer, so improvement and unit icons are looked up again at
 * each GetIcon call.
 */
#include "game/Defs/TechUnlockBonuses.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <new>

// The text is used as given. AddGenericPrereqTechBonuses passes the display name for it too, so
// its bonuses show the bare name without an unlock phrase.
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

void AddGenericPrereqTechBonuses(const std::vector<CPrereqType*>& prereqs, const char* kind,
                                 const char* internalName, const std::string& displayName,
                                 const std::string& description, const std::string& icon)
{
    for (const CPrereqType* prereq : prereqs) {
        if (prereq->GetKind() != CPrereqType::KIND_TECH) {
            continue;
        }
        SmartPtr<CTechData> tech;
        // Attach takes over the reference that FindTechData returns, so it is dropped at the end
        // of each round, also on `continue`.
        tech.Attach(FindTechData(prereq->GetAttribute().c_str()));
        if (!tech) {
            continue;
        }
        CTechBonus* bonus = new (std::nothrow) CGenericPrereqTechBonus(
            displayName.c_str(), displayName.c_str(), description.c_str(), icon.c_str(), prereq);
        if (bonus == nullptr) {
            EchoDebugMessage("ERROR: %s %s: out of memory for a technology bonus", kind, internalName);
            // Bonuses already handed out stay. With three "Tech" prerequisites and a failure at
            // the second, the first technology keeps its bonus and the third gets none.
            return;
        }
        tech->AddTechBonus(bonus);
    }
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

// No icon is set here: it depends on the local player's building style, which GetIcon reads when
// asked.
CImprovementPrereqTechBonus::CImprovementPrereqTechBonus(const CImprovementType& improvement,
                                                         const CPrereqType* prereq)
    : m_ImprovementName(improvement.GetInternalName())
{
    SetDisplayName(improvement.GetDisplayName().c_str());
    SetText(FormatUnlockText("ImprovementUnlock", improvement.GetDisplayName().c_str()).c_str());
    SetDescription(improvement.GetDescription().c_str());
    TakePrereqLevel(prereq);
}

const char* CImprovementPrereqTechBonus::GetIcon()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return nullptr;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(m_ImprovementName.c_str()));
    if (!type) {
        return nullptr;
    }
    SmartPtr<CImprovementTypeArtSubPack> art;
    art.Attach(type->GetArtSubPack(local->GetBuildingStyle()));
    if (!art) {
        return nullptr;
    }
    // Copied into the member because `art` and `type` drop their references on return, and a
    // pointer into the art might not outlive them.
    m_IconCache = art->GetDrawnIcon();
    return m_IconCache.c_str();
}

CItemPrereqTechBonus::CItemPrereqTechBonus(const char* itemName, const char* displayName, const char* description,
                                           const char* icon, const CPrereqType* prereq)
    : m_ItemName(DefTextOf(itemName))
{
    SetDisplayName(displayName);
    // Reads the display name back from the bonus, so SetDisplayName has to come first.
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

const char* CUnitTypePrereqTechBonus::GetIcon()
{
    const CWorld* world = GetWorld();
    // Only the presence of a local player is tested; an index of -1 stands for none.
    if (world == nullptr || world->LocalPlayerIndex == -1) {
        return nullptr;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(m_UnitTypeName.c_str()));
    if (!type) {
        return nullptr;
    }
    // The type's medallion is the same for every player; a type without one
    // shows its own icon.
    const char* medallion = type->GetMedallionImage(1);
    // A null and an empty medallion are treated alike: with "" the type's own icon is copied. The
    // copy stays valid after `type` is released on return.
    m_IconCache = medallion != nullptr && medallion[0] != '\0' ? medallion : type->GetIcon();
    return m_IconCache.c_str();
}

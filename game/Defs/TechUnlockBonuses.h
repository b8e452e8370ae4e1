#pragma once

#include "game/Defs/TechBonus.h"

#include <string>
#include <vector>

class CImprovementType;
class CPrereqType;
class CTechData;
class CUnitType;

// The technology bonuses the link step makes: each names what a technology
// opens. P is the prerequisite that caused the bonus; when given, the
// bonus's Tech and TechLevel are P's Attribute and Value. The texts come
// from the unlocked definition, the line ("Text") from the checked
// string-table format "TechBonus"/<kind>Unlock with its display name.
//
// Threads: made by the loading thread's link pass, read-only afterwards.

// Any other definition gated by a technology; applies its modifiers as the
// base kind does.
class CGenericPrereqTechBonus : public CTechBonus
{
public:
    CGenericPrereqTechBonus(const char* text, const char* displayName, const char* description, const char* icon,
                            const CPrereqType* prereq);
    const char* GetTypeName() const override { return "GenericPrereq"; }
};

// Hands the technology of each "Tech" prerequisite in `prereqs` a generic
// bonus that shows the gated definition's name, description and icon. A
// missing technology is passed over; out of memory the pass stops with an
// "ERROR: " line naming `kind` and `internalName`.
void AddGenericPrereqTechBonuses(const std::vector<CPrereqType*>& prereqs, const char* kind,
                                 const char* internalName, const std::string& displayName,
                                 const std::string& description, const std::string& icon);

// A technology T that requires the bonus's technology.
class CTechPrereqTechBonus : public CTechBonus
{
public:
    CTechPrereqTechBonus() = default;
    CTechPrereqTechBonus(const CTechData& tech, const CPrereqType* prereq);
    const char* GetTypeName() const override { return "TechPrereq"; }
    void ApplyTechBonus(CPlayer*) override {}
    const char* GetUnlockedTech() const { return m_UnlockedTech.c_str(); }

protected:
    std::string* GetUnlockedNameField() override { return &m_UnlockedTech; }

private:
    std::string m_UnlockedTech;
};

// An improvement type. Its icon is the one its art shows for the local
// player's building style.
class CImprovementPrereqTechBonus : public CTechBonus
{
public:
    CImprovementPrereqTechBonus() = default;
    CImprovementPrereqTechBonus(const CImprovementType& improvement, const CPrereqType* prereq);
    const char* GetTypeName() const override { return "ImpPrereq"; }
    // The improvement type's icon (its art's "DrawnIcon") for the local
    // player's building style; null without a world, a local player, the
    // type or its art. Valid until the next call.
    const char* GetIcon() override;
    void ApplyTechBonus(CPlayer*) override {}
    const char* GetImprovementName() const { return m_ImprovementName.c_str(); }

protected:
    std::string* GetUnlockedNameField() override { return &m_ImprovementName; }

private:
    std::string m_ImprovementName;
    std::string m_IconCache;   // what GetIcon answered last
};

// An item type, given by the texts the link step reads from it.
class CItemPrereqTechBonus : public CTechBonus
{
public:
    CItemPrereqTechBonus() = default;
    CItemPrereqTechBonus(const char* itemName, const char* displayName, const char* description, const char* icon,
                         const CPrereqType* prereq);
    const char* GetTypeName() const override { return "ItemPrereq"; }
    void ApplyTechBonus(CPlayer*) override {}
    int IsItemUnlock() const override { return 1; }
    const char* GetItemName() const { return m_ItemName.c_str(); }

protected:
    std::string* GetUnlockedNameField() override { return &m_ItemName; }

private:
    std::string m_ItemName;
};

// A unit type, shown with its icon for the local player.
class CUnitTypePrereqTechBonus : public CTechBonus
{
public:
    CUnitTypePrereqTechBonus() = default;
    CUnitTypePrereqTechBonus(const CUnitType& unitType, const CPrereqType* prereq);
    const char* GetTypeName() const override { return "UnitTypePrereq"; }
    // The unit type's medallion ("Default" slot), else its own "Icon"; null
    // without a world, a local player or the type. Valid until the next call.
    const char* GetIcon() override;
    void ApplyTechBonus(CPlayer*) override {}
    const char* GetUnitTypeName() const { return m_UnitTypeName.c_str(); }

protected:
    std::string* GetUnlockedNameField() override { return &m_UnitTypeName; }

private:
    std::string m_UnitTypeName;
    std::string m_IconCache;   // what GetIcon answered last
};

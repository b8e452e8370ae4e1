#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CPlayer;
class CPrereqType;
class CTechManager;

// A size of unit ("UnitGroupingType", type id 84): a single troop, a squad,
// a company. Its troop count is the key by which units find it; its texts
// and icon are shown for it; its training turns and wage factor cost the
// city; its prerequisites unlock it. It holds one reference on each
// prerequisite; the list (UnitGroupingLookup.h) holds the grouping types and
// links their technology prerequisites to the technologies after loading.
//
// Threads: filled by one loading thread, then read only.
class CUnitGroupingType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "UnitGroupingType";
    static constexpr int32_t TYPE_ID = 84;
    // More prerequisites than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_PREREQS = 256;

    CUnitGroupingType() = default;
    ~CUnitGroupingType() override;
    CUnitGroupingType(const CUnitGroupingType&) = delete;
    CUnitGroupingType& operator=(const CUnitGroupingType&) = delete;

    // The base form, DisplayName, IconFile, PewterStandModel, Description,
    // TroopCount, BaseTurnsToTrain, WageMultiplier (float32),
    // IsAllowedForTraining, then an int32 count and the prerequisite
    // records, appended. 1 when read whole; 0 for a null archive, a short
    // stream or a count over MAX_STORED_PREREQS (logged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A prerequisite (type id 63), with a reference: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A new prerequisite named name for "Prereq" (any letter case), one
    // reference for the caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tags of the fields above, any letter case: 1; 0 for any other.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Description emptied and the prerequisites released; the other fields
    // stay.
    void Reset();

    // Hands every "Tech" prerequisite to its technology as a prerequisite
    // bonus; a technology that does not exist is passed over. Once: a later
    // call adds nothing until Reset.
    void LinkTechBonuses();

    // 0 for a null player, else 0 when a prerequisite aimed at the player
    // fails its full test.
    int32_t MeetsPlayerPrereqs(const CPlayer* player) const;
    // As MeetsPlayerPrereqs, except that a "Tech" prerequisite only asks
    // whether the technology manager (null: the player's own) has the
    // technology (no manager: it fails).
    int32_t IsUnlockedForPlayer(const CPlayer* player, const CTechManager* techs) const;
    // 0 for a null city, else 0 when a "BuildingRequirement" fails for it.
    int32_t MeetsCityPrereqs(const CCity* city) const;
    // One line per "Tech" and "BuildingRequirement" prerequisite, in list
    // order, joined by newlines: the string-table label, a space and the
    // display name of the technology or improvement (its internal name when
    // there is no such definition). Empty when there is none.
    void GetPrereqToolTip(std::string& text) const;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetIconFile() const { return m_IconFile; }
    int32_t GetTroopCount() const { return m_TroopCount; }
    // Null, not empty, when no model is set.
    const char* GetPewterStandModel() const;
    const std::string& GetDescription() const { return m_Description; }
    int32_t GetBaseTurnsToTrain() const { return m_BaseTurnsToTrain; }
    float GetWageMultiplier() const { return m_WageMultiplier; }
    int32_t IsAllowedForTraining() const { return m_IsAllowedForTraining; }
    const std::vector<CPrereqType*>& GetPrereqs() const { return m_Prereqs; }

private:
    std::string m_DisplayName;
    std::string m_IconFile;
    int32_t m_TroopCount = 0;
    std::string m_PewterStandModel;
    std::string m_Description;
    int32_t m_BaseTurnsToTrain = 0;
    float m_WageMultiplier = 1.0f;
    int32_t m_IsAllowedForTraining = 1;
    std::vector<CPrereqType*> m_Prereqs;   // one reference each
    bool m_TechBonusesLinked = false;
};

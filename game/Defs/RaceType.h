#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COrvaneGameModifier;
class CSaveArchive;
class IDataDefTypeList;

// A people's body (XML element "RaceType", type id 35): the unit types its
// sovereigns, common folk, traders, sages and shopkeepers are made from, its
// skin and hair colours, its scale, the units it starts with and the game
// modifiers it gives. A faction naming the race in "RaceInternalName" takes
// what it leaves unset from it (CFactionConfig::ApplyRaceType).
//
// Every race type sits in the race type list (RaceTypeList.cpp). A later
// element of the same name fills the same race type without a reset.
//
// Threads: filled by one loading thread, then read only.
class CRaceType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "RaceType";
    static constexpr int32_t TYPE_ID = 35;
    static constexpr uint32_t UNSET_COLOR = 0xFFFFFFFFu;

    CRaceType();
    // Every field; the modifiers are shared (a reference each).
    CRaceType(const CRaceType& source);
    CRaceType& operator=(const CRaceType&) = delete;
    ~CRaceType() override;

    // After the base: the texts, colours, scale, modifiers and starting
    // units. Records of images before version 145 have no "other" unit
    // type, before 209 no sage. 0 for a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Adopts game modifiers; the answer is 0 either way (the loader keeps
    // no other use of it).
    int AddChild(CDataDefObject* child) override;
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // 0 for a tag the race type does not know.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // The race type's file in the user's folder (WriteRaceTypeFile); E_FAIL
    // without a game shell.
    HRESULT WriteXML(const char* fileName, int overwrite) override;
    void ClearData() override;
    void ResetToDefaults();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetMaleUnitType() const { return m_MaleUnitType; }
    const std::string& GetFemaleUnitType() const { return m_FemaleUnitType; }
    const std::string& GetGenericMaleUnitType() const { return m_GenericMaleUnitType; }
    const std::string& GetGenericFemaleUnitType() const { return m_GenericFemaleUnitType; }
    const std::string& GetGenericOtherUnitType() const { return m_GenericOtherUnitType; }
    const std::string& GetTraderUnitType() const { return m_TraderUnitType; }
    const std::string& GetSageUnitType() const { return m_SageUnitType; }
    const std::string& GetShopkeeperUnitType() const { return m_ShopkeeperUnitType; }
    const std::string& GetRaceClassification() const { return m_RaceClassification; }
    uint32_t GetUnitSkinColor() const { return m_UnitSkinColor; }
    uint32_t GetUnitHairColor() const { return m_UnitHairColor; }
    void SetUnitSkinColor(uint32_t color) { m_UnitSkinColor = color; }
    void SetUnitHairColor(uint32_t color) { m_UnitHairColor = color; }
    float GetUnitScale() const { return m_UnitScale; }
    const std::vector<COrvaneGameModifier*>& GetModifiers() const { return m_Modifiers; }

    // Not added again when an equal name (exact) is listed.
    void AddStartingUnitType(const char* name);
    // Exact; false for null.
    bool HasStartingUnitType(const char* name) const;
    int32_t GetStartingUnitTypeCount() const { return int32_t(m_StartingUnitTypes.size()); }
    // Null outside the list.
    const char* GetStartingUnitType(int32_t index) const;
    const std::vector<std::string>& GetStartingUnitTypes() const { return m_StartingUnitTypes; }

    // ---- The race type's XML file (RaceTypeFile.cpp): "<user folder>/
    // RaceTypes/<file name>.xml", read back by LoadUserRaceTypeFiles. It
    // carries no modifiers, and empty texts are left out. ----
    static constexpr const char* FILE_FOLDER = "RaceTypes";
    // The internal name made safe for a file name; empty when nothing is left.
    std::string GetRaceTypeFileName() const;
    // Empty for a null or empty file name and for one that holds a separator
    // or "..": a name must not lead out of the folder.
    static std::string MakeRaceTypeFilePath(const std::string& userFolder, const char* fileName);
    // E_FAIL after an "ERROR: " line for a refused name or a file that
    // cannot be written; E_FAIL without a line when the file exists and
    // overwrite is 0.
    HRESULT WriteRaceTypeFile(const std::string& userFolder, const char* fileName, int overwrite);
    // Under the safe form of the internal name.
    HRESULT SaveAsXml(const std::string& userFolder, int overwrite);

private:
    std::string m_DisplayName;
    std::string m_MaleUnitType;
    std::string m_FemaleUnitType;
    std::string m_GenericMaleUnitType;
    std::string m_GenericFemaleUnitType;
    std::string m_GenericOtherUnitType;
    std::string m_TraderUnitType;
    std::string m_SageUnitType;
    std::string m_ShopkeeperUnitType;
    std::string m_RaceClassification;
    uint32_t m_UnitSkinColor = UNSET_COLOR;
    uint32_t m_UnitHairColor = UNSET_COLOR;
    float m_UnitScale = 100.0f;
    std::vector<COrvaneGameModifier*> m_Modifiers;   // one reference each
    std::vector<std::string> m_StartingUnitTypes;
};

// ---- The race type list (every lookup gives a reference to release) ----
// Exact name; null for a null or empty name.
CRaceType* FindRaceTypeByName(const char* name);
CRaceType* FindRaceTypeByDisplayName(const char* displayName);
int32_t GetRaceTypeCount();
// Null outside the list.
CRaceType* GetRaceTypeByIndex(int32_t index);
// Lists a race type made at run time: 0 for null or a name already listed
// (the caller keeps its reference), else 1.
int AddRaceType(CRaceType* race);
// The listed race type of that name (its fields kept), or a new one listed.
CRaceType* CreateOrGetRaceType(const char* name);
void SaveAllRaceTypes(CSaveArchive* archive);
// 0 after an "ERROR: " line when the block cannot be read; what it had
// appended is dropped.
int LoadAllRaceTypes(CSaveArchive* archive);
void ResetAllRaceTypes();
void EndLoadAllRaceTypes();
// Lets go of the list's reference on each race type; one still held
// elsewhere stays alive for its holder and is logged as leaked.
void DeleteAllRaceTypes();
// The registry's view of the race type list.
std::unique_ptr<IDataDefTypeList> CreateRaceTypeDefList();

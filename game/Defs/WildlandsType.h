#pragma once

#include "game/Defs/MapObjectPlacementDef.h"

#include <cstdint>
#include <memory>
#include <string>

class CMiniCutSceneData;
class IDataDefTypeList;

// One kind of wildlands area (XML element "WildlandsType", type id 11): the
// map stamp an area is made of, what clears it, the unit type of its
// guardian, the texts and the image that describe it, and the mini
// cut-scene a player sees on first entering one. The placement rules of the
// base give it its tactical map. The placed areas are CWildlandsInstance.
//
// Threads: filled by one loading thread, then read only.
class CWildlandsType : public CMapObjectPlacementDef
{
public:
    static constexpr const char* TAG = "WildlandsType";
    static constexpr int32_t TYPE_ID = 11;
    // What clears an area; CONQUER_NONE never.
    static constexpr int32_t CONQUER_NONE = -1;
    static constexpr int32_t CONQUER_DEFEAT_GUARDIAN = 0;
    static constexpr int32_t CONQUER_CLEAR_GOODIE_HUTS = 1;
    static constexpr int32_t CONQUER_DEFEAT_ALL_CREATURES = 2;
    static constexpr int32_t CONQUER_BUILD_CITY = 3;
    static constexpr int32_t CONQUER_CONQUER_CITY = 4;
    // Stream versions from which parts of the record are stored.
    static constexpr int32_t VERSION_DISPLAY_NAME = 24;
    static constexpr int32_t VERSION_DESCRIPTION_AND_IMAGE = 92;

    CWildlandsType();
    ~CWildlandsType() override;
    CWildlandsType(const CWildlandsType&) = delete;
    CWildlandsType& operator=(const CWildlandsType&) = delete;

    // The definition base, the placement record, the id, the stamp, the
    // condition by name, the guardian, the cut-scene flag and record, the
    // display name (version 24 on), the description and the image (92 on).
    // 1 when read whole; 0 for a null archive or a short stream (the fields
    // of the type are then unchanged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A mini cut-scene takes the place of the one held (1); any other child
    // is accepted and ignored (1); null: 0.
    int AddChild(CDataDefObject* child) override;
    // "MiniCutSceneData" (any case): a new scene with one reference for the
    // caller; any other tag: null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The placement tags, then the type's own (any case); 0 for others and
    // for an empty tag or text.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return CMapObjectPlacementDef::OnEndLoadData(); }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    // The condition's value by its exact text; CONQUER_NONE for null, empty
    // or an unknown text. And its text; "" outside 0..4.
    static int32_t ConquerConditionFromName(const char* text);
    static const char* ConquerConditionName(int32_t condition);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    int32_t GetWildlandsTypeID() const { return m_WildlandsTypeID; }
    void SetWildlandsTypeID(int32_t id) { m_WildlandsTypeID = id; }
    const std::string& GetStamp() const { return m_Stamp; }
    int32_t GetConquerCondition() const { return m_ConquerCondition; }
    const std::string& GetGuardianUnitType() const { return m_GuardianUnitType; }
    const std::string& GetConquerConditionDescription() const { return m_ConquerConditionDescription; }
    const std::string& GetImage() const { return m_Image; }
    // With a reference for the caller; null without one.
    CMiniCutSceneData* GetMiniCutScene() const;

private:
    void HoldMiniCutScene(CMiniCutSceneData* scene);

    std::string m_DisplayName;
    int32_t m_WildlandsTypeID = -1;
    std::string m_Stamp;
    int32_t m_ConquerCondition = CONQUER_NONE;
    std::string m_GuardianUnitType;
    CMiniCutSceneData* m_MiniCutScene = nullptr;   // one reference, owned
    std::string m_ConquerConditionDescription;
    std::string m_Image;
};

// The registry of wildlands types, in creation order, one reference held on
// each. Functions returning a type add a reference for the caller.
//
// Threads: written while definitions load (under the list's lock), read
// afterwards.

// The listed type of that name as it is (a later element adds to it), else
// a new one with the next creation number, listed.
CWildlandsType* FindOrCreateWildlandsType(const char* name);
// By name hash (any letter case); null when none.
CWildlandsType* FindWildlandsTypeByName(const char* name);
CWildlandsType* GetWildlandsTypeByIndex(int32_t index);
int32_t GetWildlandsTypeCount();
// An int32 count, then each type's record. 1 when written.
int SaveWildlandsTypes(CSaveArchive* archive);
// A count of 0 changes nothing. Otherwise the types held before are
// released and the block's types take their place. 1 when read whole; 0
// for a null archive, or after an "ERROR: " line with the block's types
// dropped.
int LoadWildlandsTypes(CSaveArchive* archive);
// OnEndLoadData of every type.
void EndLoadWildlandsTypes();
// Releases every type and empties the registry.
void DeleteAllWildlandsTypes();

// The registry's driver of the list (tag "WildlandsType").
std::unique_ptr<IDataDefTypeList> CreateWildlandsTypeDefList();

#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;

// One weighted prop model entry of a terrain's look.
struct STerrainPropData
{
    std::string m_PropModelName;   // internal name of a prop model type
    int32_t m_Weight = 0;
};

// What another terrain lying inside a terrain type looks like and offers
// (XML element "TerrainSubTypeData", a child of "TerrainType"): the texture
// and its weight for the map generator, the props scattered on its tiles,
// the tactical maps fought on it, its colours and the graphic of its terrain
// object. CTerrainTypeEnvironmentData extends it with one environment's data.
// Owned by its terrain type (one reference).
//
// Threads: filled by one loading thread, then read only.
class CTerrainSubTypeData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TerrainSubTypeData";
    static constexpr int32_t TYPE_ID = 20;

    CTerrainSubTypeData();
    ~CTerrainSubTypeData() override;

    // Binary form (see the .cpp). Load appends props and map names. 1 when
    // read whole; 0 for a null archive or a stream that ends early.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // No children.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The 13 tags, exact case; 1 when taken.
    int SetField(const char* name, const char* value) override;
    // Resolves the sub-terrain name to its terrain index (-1 when unknown).
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;

    const std::string& GetSubTerrainName() const { return m_SubTerrainName; }
    int32_t GetSubTerrainIndex() const { return m_SubTerrainIndex; }
    const std::string& GetTerrainObjectType() const { return m_TerrainObjectType; }
    const std::string& GetTexture() const { return m_Texture; }
    float GetTextureWeight() const { return m_TextureWeight; }
    // The graphic (or forest) of the terrain object in this environment.
    const std::string& GetTerrainObjectGraphic() const { return m_TerrainObjectGraphic; }
    void SetTerrainObjectGraphic(const char* graphic) { m_TerrainObjectGraphic = graphic != nullptr ? graphic : ""; }
    int32_t GetNumProps() const { return int32_t(m_Props.size()); }
    const std::vector<STerrainPropData>& GetProps() const { return m_Props; }
    const std::vector<std::string>& GetTacticalMaps() const { return m_TacticalMaps; }
    const std::vector<std::string>& GetFortifiedTacticalMaps() const { return m_FortifiedTacticalMaps; }
    // Tactical map choice (TerrainSubTypeDataTacticalMaps.cpp). list 0 is
    // "TacticalMap", 1 "TacticalMapFortify"; battleSize grows with the units
    // in the battle. Borrowed names; null when the list is empty.
    // Battle size 0 draws any entry (platform::CrtRand); a larger one aims at
    // the entry of its share of the list, jittered by one either way and
    // held inside the list.
    const char* ChooseTacticalMap(int32_t list, uint32_t battleSize) const;
    // The list read as groups of three (small, medium, large battle), group 1
    // first: battle sizes 0-2 the first entry of the group, 3-5 the second,
    // 6 and more the third. An index below 0 (a group below 1) or past the
    // list's end gives entry 0.
    const char* ChooseTacticalMapForGroup(int32_t list, int32_t group, uint32_t battleSize) const;
    const float* GetDistanceFogColor() const { return m_DistanceFogColor; }
    const float* GetTacticalDistanceFogColor() const { return m_TacticalDistanceFogColor; }
    const float* GetClothMapColor() const { return m_ClothMapColor; }
    // RGBA, stored as given.
    void SetTacticalDistanceFogColor(const float colour[4]);
    void SetClothMapColor(const float colour[4]);

    // Adds a "name,weight" prop (first 255 characters); the weights total is
    // recomputed on next use.
    void ParsePropData(const char* text);
    void RecomputePropWeights();
    // A prop name drawn by weight (CrtRand() modulo the total of the
    // positive weights; props of weight 0 or less are never drawn), null
    // without props or with a zero total.
    const char* ChooseRandomProp();
    // Letter case ignored; false for null.
    bool HasProp(const char* name) const;

protected:
    // The fields this class takes; 1 when the tag is one of its 13.
    int SetSubTypeField(const char* name, const char* value);

private:
    std::string m_SubTerrainName;
    int32_t m_SubTerrainIndex = -1;
    std::string m_TerrainObjectType;
    std::string m_Texture;
    float m_TextureWeight = 1.0f;
    std::string m_FurtherText;            // no XML field; kept in the binary form
    std::string m_TerrainObjectGraphic;
    int32_t m_NumPropsHi = 3;
    int32_t m_NumPropsLo = 0;
    std::vector<STerrainPropData> m_Props;
    std::vector<std::string> m_TacticalMaps;
    std::vector<std::string> m_FortifiedTacticalMaps;
    int32_t m_TotalPropWeight = 0;
    int32_t m_WeightsDirty = 1;
    float m_DistanceFogColor[4] = {0.684f, 0.816f, 1.0f, 1.0f};
    float m_TacticalDistanceFogColor[4] = {0.684f, 0.816f, 1.0f, 1.0f};
    float m_ClothMapColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

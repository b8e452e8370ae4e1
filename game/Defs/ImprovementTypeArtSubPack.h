#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CMedallionList;
class CSaveArchive;

// A tile design an improvement's tile shows from a population on.
struct STileDesignPair
{
    std::string TileDesign;
    int32_t Population = 0;

    // The design (string), then the population (int32).
    void Save(CSaveArchive* archive) const;
    void Load(CSaveArchive* archive);

    bool operator==(const STileDesignPair& other) const = default;
};

// The look of an improvement for the building styles it lists (XML element
// "ImprovementTypeArtSubPack", type id 168, a child of an improvement art
// definition): tile designs, icons, thumbnail, medallions, selection sounds
// and the growth stages of its tile. No styles: a default sub pack.
//
// Threads: filled by one loading thread, then read only.
class CImprovementTypeArtSubPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ImprovementTypeArtSubPack";
    static constexpr int32_t TYPE_ID = 168;

    CImprovementTypeArtSubPack();
    ~CImprovementTypeArtSubPack() override;

    // After the base: the six texts, the select sounds, a medallion flag
    // and list, the current stage, the stages and the building styles. 1
    // when read whole; 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // A medallion list, which replaces (and releases) an earlier one; 0 for
    // anything else.
    int AddChild(CDataDefObject* child) override;
    // A medallion list for "Medallions"; null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tags of the fields in any letter case; 0 for any other. Each
    // "TileStageDesign" sets the current stage's design and appends a copy
    // of it, so that one "TileStagePopulation" serves the designs after it.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Every field back to empty, the medallion list released.
    void ClearData() override;

    // Any letter case; false for null.
    bool SupportsBuildingStyle(const char* style) const;
    bool IsDefault() const { return m_BuildingStyles.empty(); }
    // Appends the select sounds to the caller's list.
    void GetSelectSounds(std::vector<std::string>& sounds) const;

    const std::string& GetTileDesign() const { return m_TileDesign; }
    const std::string& GetConstructionTileDesign() const { return m_ConstructionTileDesign; }
    const std::string& GetDrawnIcon() const { return m_DrawnIcon; }
    const std::string& GetDrawnIconConstruction() const { return m_DrawnIconConstruction; }
    const std::string& GetDrawnIconDefended() const { return m_DrawnIconDefended; }
    const std::string& GetThumbnail() const { return m_Thumbnail; }
    // Borrowed; null when the sub pack has none.
    const CMedallionList* GetMedallions() const { return m_Medallions; }
    const std::vector<STileDesignPair>& GetTileStages() const { return m_TileStages; }
    const std::vector<std::string>& GetBuildingStyles() const { return m_BuildingStyles; }

private:
    std::string m_TileDesign;
    std::string m_ConstructionTileDesign;
    std::string m_DrawnIcon;
    std::string m_DrawnIconConstruction;
    std::string m_DrawnIconDefended;
    std::string m_Thumbnail;
    std::vector<std::string> m_SelectSounds;
    CMedallionList* m_Medallions = nullptr;   // one reference
    STileDesignPair m_CurrentStage;
    std::vector<STileDesignPair> m_TileStages;
    std::vector<std::string> m_BuildingStyles;
};

#pragma once

#include "game/Defs/MapObjectPlacementDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CEncounterDef;
class CMedallionList;

// One kind of quest site on the world map (XML element "QuestLocationType",
// type id 8): name templates, texts, look, sounds, medallion pictures and
// the encounters that guard it, with the placement rules of its base. The
// quest locations on the map read it; quests choose a type by name. The
// list is in QuestLocationTypeList.h.
//
// Threads: filled by one loading thread, then read only.
class CQuestLocationType : public CMapObjectPlacementDef
{
public:
    static constexpr const char* TAG = "QuestLocationType";
    static constexpr int32_t TYPE_ID = 8;
    // From this image version on the placement record is stored.
    static constexpr int32_t VERSION_PLACEMENT = 48;

    CQuestLocationType();
    ~CQuestLocationType() override;
    CQuestLocationType(const CQuestLocationType&) = delete;
    CQuestLocationType& operator=(const CQuestLocationType&) = delete;

    // The definition image form. Load resets first; 1 when read whole, 0
    // for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // An encounter appended or a medallion list in place of the one held:
    // 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // "Encounter", "Medallions" (any case), one reference for the caller.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Placement tags first, then the type's own (any case); 0 for others.
    int SetField(const char* name, const char* value) override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    void Reset();
    // Before an element of this name is read again: the lists that elements
    // append to are emptied.
    void ClearChildLists();

    // -1 picks one with CrtRand(); "" outside the list or without names.
    const char* GetName(int32_t index) const;
    int32_t GetNameCount() const { return int32_t(m_Names.size()); }
    // With a reference; null outside the list.
    CEncounterDef* GetEncounter(int32_t index) const;
    int32_t GetEncounterCount() const { return int32_t(m_Encounters.size()); }
    // Borrowed, for the type's lifetime.
    const std::vector<CEncounterDef*>& GetEncounters() const { return m_Encounters; }
    // The medallion list's picture and border for the environment code; ""
    // without a list.
    const char* GetMedallionImage(int32_t environment) const;
    const char* GetMedallionBorderImage(int32_t environment) const;

    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetAcquiredDescription() const { return m_AcquiredDescription; }
    const std::string& GetGuardedDescription() const { return m_GuardedDescription; }
    const std::string& GetEmptyDescription() const { return m_EmptyDescription; }
    // The value and the list of texts no tag sets: carried in the image for
    // the quest locations and the world's generation.
    float GetValue() const { return m_Value; }
    const std::vector<std::string>& GetTextList() const { return m_TextList; }
    const std::string& GetTileDesign() const { return m_TileDesign; }
    const std::string& GetDrawnIcon() const { return m_DrawnIcon; }
    int32_t GetIconSize() const { return m_IconSize; }
    const std::vector<std::string>& GetOnSelectSFX() const { return m_OnSelectSFX; }
    int32_t IsDestructable() const { return m_Destructable; }
    int32_t GetShowName() const { return m_ShowName; }
    int32_t GetLevelHi() const { return m_LevelHi; }
    int32_t GetLevelLo() const { return m_LevelLo; }

private:
    void ReleaseChildren();

    std::vector<std::string> m_Names;
    std::string m_Description;
    std::string m_AcquiredDescription;
    std::string m_GuardedDescription;
    std::string m_EmptyDescription;
    int32_t m_LevelHi = -1;
    int32_t m_LevelLo = -1;
    float m_Value = 0.0f;                  // carried in the image; no tag sets it
    std::vector<std::string> m_TextList;   // carried in the image; no tag sets it
    std::vector<CEncounterDef*> m_Encounters;
    CMedallionList* m_Medallions = nullptr;
    std::string m_TileDesign;
    std::string m_DrawnIcon;
    int32_t m_IconSize = 80;
    std::vector<std::string> m_OnSelectSFX;
    int32_t m_Destructable = 1;
    int32_t m_ShowName = 0;
};

#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIDataList.h"

#include <cstdint>
#include <string>
#include <vector>

// A research field (XML element "TechCategory", type id 52): its name,
// pictures, click sound, colours, one picture and one flavour-text topic
// per research level, and AI hints. The global list is in TechTreeLists.h.
//
// Threads: filled by one loading thread, read-only afterwards.
class CTechCategory : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TechCategory";
    static constexpr int32_t TYPE_ID = 52;
    // The first stream version whose records hold the AI hints.
    static constexpr int32_t VERSION_AI_HINTS = 29;

    CTechCategory() = default;
    CTechCategory(const CTechCategory&) = delete;
    CTechCategory& operator=(const CTechCategory&) = delete;
    ~CTechCategory() override;

    // After the base: DisplayName, MedallionImage, ThumbnailImage, ClickSFX
    // (texts), Color, HotColor (int32), the per-level images and topics
    // (int32 count and texts each), the AI hints (from version 29 on). Load
    // resets first; 1 when read whole, else 0 with the category left reset.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Only "AIData".
    int AddChild(CDataDefObject* child) override;
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Tags without regard to case; "Image_ResearchLevel" and
    // "FlavorTextTopic_ResearchLevel" append one level each.
    int SetField(const char* name, const char* value) override;
    // Files the AI hints. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    void Reset();
    void AddResearchLevelImage(const char* image);
    void AddResearchLevelFlavorTextTopic(const char* topic);
    // The level's image; a level beyond the last gives the last and a
    // negative one the first. Null when there are none.
    const char* GetResearchLevelImage(int32_t level) const;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetMedallionImage() const { return m_MedallionImage; }
    const std::string& GetThumbnailImage() const { return m_ThumbnailImage; }
    const std::string& GetClickSFX() const { return m_ClickSFX; }
    const std::vector<std::string>& GetResearchLevelImages() const { return m_ResearchLevelImages; }
    const std::vector<std::string>& GetResearchLevelFlavorTextTopics() const { return m_ResearchLevelTopics; }
    uint32_t GetColor() const { return m_Color; }
    uint32_t GetHotColor() const { return m_HotColor; }

    float GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const;
    int HasAITrait(const char* personality, const char* trait) const;
    int32_t GetAITradeToGetValue(const char* personality) const;
    int32_t GetAITradeOutValue(const char* personality) const;
    const CAIDataList& GetAIData() const { return m_AIData; }

private:
    std::string m_DisplayName;
    std::string m_MedallionImage;
    std::string m_ThumbnailImage;
    std::string m_ClickSFX;
    std::vector<std::string> m_ResearchLevelImages;
    std::vector<std::string> m_ResearchLevelTopics;
    uint32_t m_Color = 0;
    uint32_t m_HotColor = 0;
    CAIDataList m_AIData;
};

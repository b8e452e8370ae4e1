#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>

class CSaveArchive;

// How a computer player of a personality runs its realm at home (XML
// element "AIDomesticPolicy", type id 157): the spacing of its cities and
// how much it cares for huts, quests and recruits. A personality holds one.
//
// Threads: filled by one loading thread, then read only.
class CAIDomesticPolicy : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIDomesticPolicy";
    static constexpr int32_t TYPE_ID = 157;

    // After the base: the four numbers in the order of the members below.
    // 1 when read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Makes no child for any tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The element names exactly, with their letter case
    // (InitAIDomesticPolicyFieldNames); 0 for a null or empty name or text
    // and for any other name.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    // In tiles.
    int32_t GetCityTileDistancePreference() const { return m_CityTileDistancePreference; }
    float GetGoodieHutPriority() const { return m_GoodieHutPriority; }
    float GetQuestingPriority() const { return m_QuestingPriority; }
    float GetRecruitingPriority() const { return m_RecruitingPriority; }

private:
    int32_t m_CityTileDistancePreference = 6;
    float m_GoodieHutPriority = 1.0f;
    float m_QuestingPriority = 0.0f;
    float m_RecruitingPriority = 1.0f;
};

// Fills the element-name map once; the registry runs it before loading.
void InitAIDomesticPolicyFieldNames();

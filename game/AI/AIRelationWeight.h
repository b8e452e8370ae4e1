#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One reason a computer player's personality has for liking or disliking
// another player (XML element "AIRelationsWeight", type id 162), keyed by
// its internal name in the personality: the text and icon that show it, how
// much it counts, and the largest difference it may contribute.
//
// Threads: filled by one loading thread, then read only.
class CAIRelationWeight : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIRelationsWeight";
    static constexpr int32_t TYPE_ID = 162;

    // After the base: "Description", "Icon", "Weight", "DifferenceMaxValue".
    // Load starts from the initial values; 1 when read whole, 0 for a null
    // archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Any letter case. "Weight" is read as a whole number (so "2.5" is 2).
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetIcon() const { return m_Icon; }
    float GetWeight() const { return m_Weight; }
    // -1: no limit.
    int32_t GetDifferenceMaxValue() const { return m_DifferenceMaxValue; }

private:
    std::string m_Description;
    std::string m_Icon;
    float m_Weight = 0.0f;
    int32_t m_DifferenceMaxValue = -1;
};

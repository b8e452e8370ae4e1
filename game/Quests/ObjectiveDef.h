#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// One line of a list of objectives (XML element "Objective", type id 181):
// an icon, a text and whether the objective is optional. Quest conditions
// and campaign book pages hold one as a child and show it.
//
// Threads: filled by one loading thread, then read only.
class CObjectiveDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Objective";
    static constexpr int32_t TYPE_ID = 181;

    CObjectiveDef() = default;
    ~CObjectiveDef() override;
    CObjectiveDef(const CObjectiveDef&) = delete;
    CObjectiveDef& operator=(const CObjectiveDef&) = delete;

    // The base form, the icon, the text, the optional flag (int32). Load
    // clears first; 1 when read whole, 0 for a null archive or a short
    // stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "Icon", "Text", "IsOptional", matched exactly; 0 for any other tag and
    // for an empty tag or value.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // Both texts empty, not optional.
    void Clear();

    const std::string& GetIcon() const { return m_Icon; }
    const std::string& GetText() const { return m_Text; }
    int32_t IsOptional() const { return m_IsOptional; }

private:
    std::string m_Icon;
    std::string m_Text;
    int32_t m_IsOptional = 0;
};

#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class CXMLFileCreator;

// A plain record of three values (XML element "ProductionRequirement", type
// id 64) that improvement and item definitions carry and interpret
// themselves.
//
// Threads: filled by one loading thread, then read only.
class CProductionRequirementType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ProductionRequirement";
    static constexpr int32_t TYPE_ID = 64;

    CProductionRequirementType() = default;
    ~CProductionRequirementType() override;

    // The base form, then Type, Attribute and Value. Load empties the three
    // first; 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "Type", "Attribute", "Value", any letter case; 0 for any other.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override { Reset(); }

    void Reset();
    // Type, Attribute and Value of the other; not its base fields.
    void CProductionRequirementTypeCopy(const CProductionRequirementType& other);

    const std::string& GetType() const { return m_Type; }
    const std::string& GetAttribute() const { return m_Attribute; }
    float GetValue() const { return m_Value; }

    // An element "ProductionRequirement" with "InternalName" and the
    // children "Type", "Attribute" and "Value" ("%0.4f").
    void WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const;

private:
    std::string m_Type;
    std::string m_Attribute;
    float m_Value = 0.0f;
};

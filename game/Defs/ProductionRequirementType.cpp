/*
 * Holds one production requirement as plain data and moves it between element text, the binary
 * image and an XML element. Text arrives one field at a time through SetField, while Load and Save
 * handle the whole record at once. The record is a leaf: it accepts no children and finds none.
 */
#include "game/Defs/ProductionRequirementType.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

CProductionRequirementType::~CProductionRequirementType() = default;

// Emptying the fields before the base form is read means that a failed base read leaves no values
// from an earlier use. The three reads must stay in the order Save writes them, since the stream
// carries no field names.
int CProductionRequirementType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Type);
    archive->ReadString(m_Attribute);
    m_Value = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CProductionRequirementType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Type);
    archive->WriteString(m_Attribute);
    archive->WriteFloat(m_Value);
    return 1;
}

CDataDefObject* CProductionRequirementType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CProductionRequirementType::AddChild(CDataDefObject*)
{
    return 0;
}

// A repeated tag overwrites the earlier value. An unknown tag leaves the record unchanged.
int CProductionRequirementType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "Type")) {
        m_Type = DefText(value);
    } else if (platform::EqualsNoCase(name, "Attribute")) {
        m_Attribute = DefText(value);
    } else if (platform::EqualsNoCase(name, "Value")) {
        m_Value = ParseDefFloat(value);
    } else {
        return 0;
    }
    return 1;
}

// Writing to a path of its own always fails; WriteXMLElement adds the record under a parent
// element instead.
HRESULT CProductionRequirementType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CProductionRequirementType::Reset()
{
    m_Type.clear();
    m_Attribute.clear();
    m_Value = 0.0f;
}

void CProductionRequirementType::CProductionRequirementTypeCopy(const CProductionRequirementType& other)
{
    m_Type = other.m_Type;
    m_Attribute = other.m_Attribute;
    m_Value = other.m_Value;
}

void CProductionRequirementType::WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    pugi::xml_node element = creator.AddElement(parent, TAG);
    creator.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    creator.AddTextElement(element, "Type", m_Type);
    creator.AddTextElement(element, "Attribute", m_Attribute);
    creator.AddFloatElement(element, "Value", double(m_Value));
}

#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CXMLFileCreator;

// The definition of a registered tag that has no class of its own. It
// keeps every field it is given, in the order given (attributes and leaf
// elements alike, a repeated name as often as it came), and the definitions
// nested in it, in their place among the fields; and it gives all of them
// back unchanged through its binary form and as XML. Nothing is interpreted,
// dropped or invented, so the data survives until the real class replaces it.
//
// Children: a generic definition creates generic children for any tag the
// factory hands it, and adopts any definition that is not kept in a type's
// list. Children it created or that nobody else keeps are deleted with it;
// unknown definitions (type id 0) belong to the global unknown list and only
// lose this definition's reference.
//
// Threads: filled by one loading thread; read-only afterwards.
class CGenericDataDef : public CDataDefObject
{
public:
    // One field or one nested definition.
    struct SEntry
    {
        std::string name;                  // the field's name; empty for a child
        std::string value;
        CDataDefObject* child = nullptr;   // one reference held; null for a field
        bool owned = false;                // deleted with this definition
    };

    CGenericDataDef() = default;
    CGenericDataDef(const CGenericDataDef&) = delete;
    CGenericDataDef& operator=(const CGenericDataDef&) = delete;
    ~CGenericDataDef() override;

    // After the base form: an int32 entry count, then per entry an int32 kind
    // (0 a field, 1 a child); a field's name and value as texts; a child's
    // tag and internal name as texts and then the child's own form. Load
    // obtains each child from the factory with this definition as parent and
    // appends the entries to those held. 0 when the stream ends early, holds
    // a bad kind or a child that cannot be made (logged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // The first child of that name hash and, for a non-empty tag, of that tag
    // (any letter case); a reference added.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // 0 for null, for a child already held and for a definition kept in a
    // type's list (the list saves it; holding it here would save it twice).
    int AddChild(CDataDefObject* child) override;
    // A new generic definition with one reference for the caller, not yet
    // adopted. Null for an empty tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Appends the field; 0 only for a null or empty name.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // A definition file holding this definition. overwrite 0 keeps an
    // existing file (E_FAIL). E_FAIL, logged, when a child is of a class
    // that cannot be written as XML here.
    HRESULT WriteXML(const char* path, int overwrite) override;
    // Fields and children.
    void ClearData() override;

    // Drops the children and keeps the fields: the clearing of the types
    // whose found definitions keep their fields.
    void ReleaseChildren();

    // Appends this definition as an element under parent (the root for a
    // null node): "InternalName" as its attribute when a field of that name
    // gave it its name, the other fields as leaf elements and the children as
    // nested elements, all in order. false when a child cannot be written.
    bool AppendXML(CXMLFileCreator& creator, pugi::xml_node parent) const;

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    // The first value of the field, or null.
    const char* FindFieldValue(const char* name) const;

private:
    static void DropEntry(SEntry& entry);

    std::vector<SEntry> m_Entries;
};

// A new generic definition (count 0, kept alive): the registry's creator for
// every tag without a class of its own.
CDataDefObject* CreateGenericDataDef();
// The clearing of the types that empty a found definition's lists.
void ReleaseGenericDataDefChildren(CDataDefObject* definition);

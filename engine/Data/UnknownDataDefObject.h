#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/Data/PropertyBucket.h"

#include <vector>

// The generic definition of an XML element whose tag no type registers but
// that carries an "InternalName": it keeps its fields as text properties (a
// second value of one name is kept after the first, which stays the one
// read) and owns the definitions nested in it.
//
// The bucket's Load and Save are the definition's, so saving through either
// base writes the whole object; deleting through either base deletes it.
//
// Threads: filled by one loading thread; read-only afterwards.
class CUnknownDataDefObject : public CDataDefObject, public CPropertyBucket
{
public:
    CUnknownDataDefObject() = default;
    CUnknownDataDefObject(const CUnknownDataDefObject&) = delete;
    CUnknownDataDefObject& operator=(const CUnknownDataDefObject&) = delete;
    // Releases the children.
    ~CUnknownDataDefObject() override;

    // The base form; an int32 count of properties and each (name, value) as
    // texts in the bucket's order; an int32 count of children and for each its
    // tag, its internal name and its own form. Load obtains each child from
    // the factory with this definition as parent. 0 when the stream ends
    // early or a child cannot be made (logged); the properties read so far
    // are dropped then.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // By name hash only; the tag is not compared.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // 0 for null or a child of a name already held.
    int AddChild(CDataDefObject* child) override;
    // Appends the value as a text property; always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Unknown definitions are never written back: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // Borrowed; the definition holds one reference on each.
    const std::vector<CDataDefObject*>& GetChildren() const { return m_Children; }

private:
    void ReleaseChildren();

    std::vector<CDataDefObject*> m_Children;
};

/*
 * Saves and restores a definition in three parts whose order must agree in Load and Save: the base
 * form, the text properties, then the nested definitions. Fields arrive through SetField, which
 * files them in the bucket, and nested definitions through AddChild, also when Load has them made
 * by the factory. m_Children holds one reference on each entry, taken in AddChild and given back
 * by ReleaseChildren.
 */
#include "engine/Data/UnknownDataDefObject.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefFactory.h"

#include <string>

namespace
{
// The smallest stream form of a child: tag, name and the base form's four
// texts and three integers.
constexpr size_t MIN_CHILD_BYTES = 8 + 16 + 12;
} // namespace

CUnknownDataDefObject::~CUnknownDataDefObject()
{
    ReleaseChildren();
}

int CUnknownDataDefObject::Load(CSaveArchive* archive)
{
    // Both bases have a Load, so each call names its base; an unqualified call would enter this
    // method again.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The properties' form is the bucket's own.
    if (CPropertyBucket::Load(archive) == 0) {
        return 0;
    }

    const uint32_t childCount = archive->ReadCount(MIN_CHILD_BYTES);
    for (uint32_t i = 0; i < childCount && !archive->HasError(); ++i) {
        std::string tag;
        std::string name;
        archive->ReadString(tag);
        archive->ReadString(name);
        if (archive->HasError()) {
            break;
        }
        // The factory offers the child to AddChild, which takes its own reference.
        CDataDefObject* child = CreateDataDefThroughFactory(tag.c_str(), name.c_str(), this);
        if (child == nullptr) {
            // Its form cannot be skipped without knowing its type: the rest of
            // the stream would be misread.
            archive->SetError("CUnknownDataDefObject: no definition for a stored child");
            break;
        }
        const int loaded = child->Load(archive);
        // The creation reference goes back before the result is checked, so it is dropped on
        // failure too; the child lives on through the one AddChild took.
        child->Release();
        if (loaded == 0) {
            // A child may fail without marking the archive. The error is set here so that the
            // final HasError test answers 0.
            if (!archive->HasError()) {
                archive->SetError("CUnknownDataDefObject: a stored child could not be read");
            }
            break;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int CUnknownDataDefObject::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    CPropertyBucket::Save(archive);
    archive->WriteInt32(int32_t(m_Children.size()));
    for (CDataDefObject* child : m_Children) {
        // Tag and name precede the child's form because Load needs both to have the child made
        // before it can read the rest.
        archive->WriteCString(child->GetTagName());
        archive->WriteCString(child->GetInternalName());
        child->Save(archive);
    }
    return 1;
}

// The caller gets its own reference on the result and must release it.
CDataDefObject* CUnknownDataDefObject::FindChild(const char* tag, const char* name)
{
    const int32_t key = HashDefName(name);
    for (CDataDefObject* child : m_Children) {
        if (child->GetNameHash() == key) {
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

// The first child of a name stays. On 0 no reference is taken.
int CUnknownDataDefObject::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    for (CDataDefObject* held : m_Children) {
        if (held->GetNameHash() == child->GetNameHash()) {
            return 0;
        }
    }
    child->AddRef();
    m_Children.push_back(child);
    return 1;
}

int CUnknownDataDefObject::SetField(const char* name, const char* value)
{
    SetTextValue(name, value);
    return 1;
}

int CUnknownDataDefObject::OnEndLoadData()
{
    return 1;
}

HRESULT CUnknownDataDefObject::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CUnknownDataDefObject::ReleaseChildren()
{
    // The list is emptied before the first Release, so m_Children never holds a pointer to a child
    // that may be gone.
    std::vector<CDataDefObject*> children;
    children.swap(m_Children);
    for (CDataDefObject* child : children) {
        child->Release();
    }
}

/*
 * Holds one pair of texts, a type word and a cut-scene name, that a cut-scene pack searches.
 * SetField fills the pair from named text fields, while Load and Save move it through an archive.
 * It is a leaf: it takes no children and finds none.
 */
#include "game/Defs/CutScene/CutSceneDataSubPack.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/AsciiText.h"

CCutSceneDataSubPack::CCutSceneDataSubPack() = default;

CCutSceneDataSubPack::~CCutSceneDataSubPack() = default;

int CCutSceneDataSubPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Save writes the two texts in this same order; nothing in the stream marks which is which, so
    // both methods must change together.
    archive->ReadString(m_Type);
    archive->ReadString(m_CutSceneName);
    return archive->HasError() ? 0 : 1;
}

int CCutSceneDataSubPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Type);
    archive->WriteString(m_CutSceneName);
    return 1;
}

CDataDefObject* CCutSceneDataSubPack::FindChild(const char*, const char*)
{
    return nullptr;
}

int CCutSceneDataSubPack::AddChild(CDataDefObject*)
{
    return 0;
}

int CCutSceneDataSubPack::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    // A null value counts as empty text, so it clears the field instead of reaching the string
    // assignment.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(text, 0);
    } else if (platform::EqualsNoCase(name, "Type")) {
        m_Type = text;
    } else if (platform::EqualsNoCase(name, "CutSceneName")) {
        m_CutSceneName = text;
    }
    return 1;
}

int CCutSceneDataSubPack::OnEndLoadData()
{
    return 1;
}

HRESULT CCutSceneDataSubPack::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CCutSceneDataSubPack::ClearData()
{
    // The internal name is not touched here.
    m_Type.clear();
    m_CutSceneName.clear();
}

/*
 * Carries the two cut-scene names and two text tags of a first encounter, plus a bucket for other
 * fields. SetField sorts incoming names into the four strings or the bucket, and Load and Save
 * move both parts through an archive. It takes no children.
 */
#include "game/Defs/CutScene/MiniCutSceneData.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/AsciiText.h"

CMiniCutSceneData::CMiniCutSceneData() = default;

CMiniCutSceneData::~CMiniCutSceneData() = default;

int CMiniCutSceneData::Load(CSaveArchive* archive)
{
    // The tests run left to right and follow the stream: base, bucket, then the texts below. Each
    // part starts where the one before ended, so the order must match Save.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0 || m_Values.Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_KingdomCutScene);
    archive->ReadString(m_FallenCutScene);
    archive->ReadString(m_TitleTag);
    archive->ReadString(m_TextTag);
    // The error state is looked at once, after all four reads, so on 0 the texts may already hold
    // part of the new record.
    return archive->HasError() ? 0 : 1;
}

int CMiniCutSceneData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0 || m_Values.Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_KingdomCutScene);
    archive->WriteString(m_FallenCutScene);
    archive->WriteString(m_TitleTag);
    archive->WriteString(m_TextTag);
    return 1;
}

CDataDefObject* CMiniCutSceneData::FindChild(const char*, const char*)
{
    return nullptr;
}

int CMiniCutSceneData::AddChild(CDataDefObject*)
{
    return 0;
}

int CMiniCutSceneData::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(text, 0);
    } else if (platform::EqualsNoCase(name, "FirstTimeEncounterCutscene_Kingdom")) {
        m_KingdomCutScene = text;
    } else if (platform::EqualsNoCase(name, "FirstTimeEncounterCutscene_Fallen")) {
        m_FallenCutScene = text;
    } else if (platform::EqualsNoCase(name, "FirstTimeEncounterCutscene_TitleTag")) {
        m_TitleTag = text;
    } else if (platform::EqualsNoCase(name, "FirstTimeEncounterCutscene_TextTag")) {
        m_TextTag = text;
    } else {
        // Only names that matched none of the above land here, so the four texts cannot be found
        // through GetValues.
        m_Values.SetTextValue(name, text);
    }
    return 1;
}

int CMiniCutSceneData::OnEndLoadData()
{
    return 1;
}

HRESULT CMiniCutSceneData::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CMiniCutSceneData::ClearData()
{
    // Both stores are emptied, since a field lives in one or the other; the internal name stays.
    m_Values.Clear();
    m_KingdomCutScene.clear();
    m_FallenCutScene.clear();
    m_TitleTag.clear();
    m_TextTag.clear();
}

/*
 * Holds one chapter's texts and number, filled tag by tag through SetField or in one block through
 * Load. It is a leaf in the definition tree, so it finds and takes no children and has nothing
 * left to finish when loading ends.
 */
#include "game/Triggers/CampaignChapterDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

CCampaignChapterDef::CCampaignChapterDef()
{
    // Held by its campaign only: the last release frees it.
    SetKeepAlive(0);
}

CCampaignChapterDef::~CCampaignChapterDef() = default;

int CCampaignChapterDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The same order as in Save; the stream carries no field names to tell the two texts apart.
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Description);
    m_ChapterID = archive->ReadInt32();
    // Asked once, after all the reads: on 0 the fields may already have been changed.
    return archive->HasError() ? 0 : 1;
}

int CCampaignChapterDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Description);
    archive->WriteInt32(m_ChapterID);
    return 1;
}

CDataDefObject* CCampaignChapterDef::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

int CCampaignChapterDef::AddChild(CDataDefObject* /*child*/)
{
    return 0;
}

int CCampaignChapterDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = DefText(value);
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = DefText(value);
    } else if (platform::EqualsNoCase(name, "ChapterID")) {
        m_ChapterID = ParseDefInt(value);
    } else {
        // An unknown tag changes nothing. A chapter never given "ChapterID" keeps -1.
        return 0;
    }
    return 1;
}

int CCampaignChapterDef::OnEndLoadData()
{
    return 1;
}

HRESULT CCampaignChapterDef::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

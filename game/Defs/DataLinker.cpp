/*
 * Fills, copies and saves one link record whose prerequisites are reference-counted objects shared
 * between links. Values arrive as text through SetField or from an archive through Load, which
 * starts with a Reset so that nothing of an earlier fill survives. Save writes the fields in the
 * order Load reads them, so the two must change together.
 */
#include "game/Defs/DataLinker.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

CDataLinker::CDataLinker()
{
    Reset();
}

CDataLinker::CDataLinker(const CDataLinker* source)
{
    Reset();
    if (source == nullptr) {
        return;
    }
    SetTagName(source->GetTagName());
    SetTypeID(source->GetTypeID());
    SetInternalName(source->GetInternalName(), 1);
    m_ID = source->m_ID;
    m_Type = source->m_Type;
    // Shared entries, each referenced by every link that holds it, so the
    // last holder frees it.
    for (CDataDefObject* prereq : source->m_Prereqs) {
        prereq->AddRef();
        m_Prereqs.push_back(prereq);
    }
}

CDataLinker::~CDataLinker()
{
    ReleaseDefChildren(m_Prereqs);
}

int CDataLinker::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Type);
    m_ID = archive->ReadInt32();
    // A failed read of the Type or ID is caught before any prerequisite is made. After a failure
    // the link keeps what was read so far, until the next Reset.
    if (archive->HasError() || !AppendTaggedDefChildren(archive, "Prereq", m_Prereqs)) {
        return 0;
    }
    return 1;
}

int CDataLinker::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Type);
    archive->WriteInt32(m_ID);
    if (WriteDefChildren(archive, m_Prereqs) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CDataLinker::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "ID")) {
        // A null or non-numeric value stores 0 here, not the -1 that Reset leaves.
        m_ID = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "Type")) {
        m_Type = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

void CDataLinker::Reset()
{
    m_ID = -1;
    m_Type.clear();
    ReleaseDefChildren(m_Prereqs);
}

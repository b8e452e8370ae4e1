/*
 * Fills a story entry's texts from named fields or a saved game, and finds entries in a list by
 * name. Entries are chained by name, not by pointer: each step looks up the stored next name in
 * the list the caller passes.
 */
#include "game/Triggers/StoryEntry.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "platform/os/AsciiText.h"

namespace
{
// Holds a pointer to member rather than an address, so one static table serves every entry.
struct SStoryEntryTag
{
    const char* tag;
    std::string CStoryEntry::*field;
};
} // namespace

CStoryEntry::CStoryEntry() = default;

CStoryEntry::~CStoryEntry() = default;

int CStoryEntry::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Title);
    archive->ReadString(m_Paragraph);
    archive->ReadString(m_Movie);
    archive->ReadString(m_Image);
    archive->ReadString(m_NextStory);
    // Errors are tested once, after all reads, so on 0 some strings may already have been
    // overwritten.
    return archive->HasError() ? 0 : 1;
}

// The base data and then the five strings must go out in the order Load reads them, as nothing in
// the stream marks which is which.
int CStoryEntry::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Title);
    archive->WriteString(m_Paragraph);
    archive->WriteString(m_Movie);
    archive->WriteString(m_Image);
    archive->WriteString(m_NextStory);
    return 1;
}

CDataDefObject* CStoryEntry::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

int CStoryEntry::AddChild(CDataDefObject* /*child*/)
{
    return 0;
}

int CStoryEntry::SetField(const char* name, const char* value)
{
    static const SStoryEntryTag STORY_TAGS[] = {
        {"Title", &CStoryEntry::m_Title},         {"Paragraph", &CStoryEntry::m_Paragraph},
        {"Movie", &CStoryEntry::m_Movie},         {"Image", &CStoryEntry::m_Image},
        {"NextStory", &CStoryEntry::m_NextStory},
    };
    if (name == nullptr) {
        return 0;
    }
    // Handled apart from the table because the name is set through SetInternalName, not by
    // assigning a string member.
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
        return 1;
    }
    for (const SStoryEntryTag& entry : STORY_TAGS) {
        if (platform::EqualsNoCase(name, entry.tag)) {
            // The dot binds tighter than ->*, so the row's member pointer is fetched first and
            // then applied to this entry.
            this->*entry.field = DefText(value);
            return 1;
        }
    }
    return 0;
}

int CStoryEntry::OnEndLoadData()
{
    return 1;
}

HRESULT CStoryEntry::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

// Leaves the internal name alone, so a cleared entry can still be found by it.
void CStoryEntry::ClearData()
{
    m_Title.clear();
    m_Paragraph.clear();
    m_Movie.clear();
    m_Image.clear();
    m_NextStory.clear();
}

// Compares name hashes, skips null slots and returns the first match with a reference added, which
// the caller must release.
CStoryEntry* FindStoryEntry(const std::vector<CStoryEntry*>& entries, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    for (CStoryEntry* entry : entries) {
        if (entry != nullptr && entry->GetNameHash() == hash) {
            entry->AddRef();
            return entry;
        }
    }
    return nullptr;
}

CStoryEntry* FindNextStoryEntry(const std::vector<CStoryEntry*>& entries, const CStoryEntry& entry)
{
    // An empty next name ends the chain, so it is never looked up.
    if (entry.GetNextStory().empty()) {
        return nullptr;
    }
    return FindStoryEntry(entries, entry.GetNextStory().c_str());
}

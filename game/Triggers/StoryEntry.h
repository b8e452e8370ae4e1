#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;

// One page of a campaign's story (XML element "StoryEntry", type id 74): a
// title, a paragraph, a movie, a picture and the internal name of the entry
// that follows. Entries exist only as children of a campaign definition,
// which owns them and finds them by name.
//
// Threads: filled by one loading thread, then read only.
class CStoryEntry : public CDataDefObject
{
public:
    static constexpr const char* TAG = "StoryEntry";
    static constexpr int32_t TYPE_ID = 74;

    CStoryEntry();
    ~CStoryEntry() override;

    // After the base: Title, Paragraph, Movie, Image, NextStory. 1 when read
    // whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The five texts and "InternalName" in any letter case; 0 for any other
    // tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Not written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // The five texts emptied.
    void ClearData() override;

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetParagraph() const { return m_Paragraph; }
    const std::string& GetMovie() const { return m_Movie; }
    const std::string& GetImage() const { return m_Image; }
    // Empty for the last entry of a story.
    const std::string& GetNextStory() const { return m_NextStory; }

private:
    std::string m_Title;
    std::string m_Paragraph;
    std::string m_Movie;
    std::string m_Image;
    std::string m_NextStory;
};

// The first entry of the list whose internal name matches in any letter
// case (name hash), with a reference added; null for a null name or none.
// The campaign's find-child and the walk along "NextStory" use it.
CStoryEntry* FindStoryEntry(const std::vector<CStoryEntry*>& entries, const char* name);
// The entry that the given one's "NextStory" names in the same list, with a
// reference added; null at the end of the story or when the name is not
// there.
CStoryEntry* FindNextStoryEntry(const std::vector<CStoryEntry*>& entries, const CStoryEntry& entry);

#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One chapter of a campaign scenario (XML element "CampaignChapter", type
// id 73): a display name, a description and its number. Chapters exist
// only as children of a campaign definition, which holds one reference on
// each.
//
// Threads: filled by one loading thread, then read only.
class CCampaignChapterDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CampaignChapter";
    static constexpr int32_t TYPE_ID = 73;

    CCampaignChapterDef();
    ~CCampaignChapterDef() override;

    // After the base: DisplayName, Description, then ChapterID (int32).
    // 1 when read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName", "DisplayName", "Description", "ChapterID" in any
    // letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Not written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    int32_t GetChapterID() const { return m_ChapterID; }

private:
    std::string m_DisplayName;
    std::string m_Description;
    int32_t m_ChapterID = -1;
};

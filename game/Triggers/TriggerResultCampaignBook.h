#pragma once

#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerUnitRequirement.h"

#include <string>
#include <vector>

class COpenCampaignBookPage;

// Kind 5: a book of pages the scenario's author wrote (headers, text, a
// picture, a sound, the objectives). Run, it becomes the world's current
// campaign book and opens as the book or as the journal screen.
//
// Threads: the game thread only.
class CGameTriggerResult_OpenCampaignBook : public CGameTriggerResult
{
public:
    // Saved books carry ShouldUseJournalScreen after this version.
    static constexpr int32_t LAST_VERSION_WITHOUT_JOURNAL_FLAG = 137;

    CGameTriggerResult_OpenCampaignBook();
    ~CGameTriggerResult_OpenCampaignBook() override;

    // ReqUnitTypeName, LogText, ReqUnitAlive, ShouldUseJournalScreen,
    // ReqUnitOwner, NotifierTileX, NotifierTileY, then a page count and each
    // page. Load answers 0 for a stream cut short, a hostile count or a page
    // it cannot read.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // The framework makes the pages itself (their own tag); the book makes
    // no child.
    CDataDefObject* CreateChild(const char* tag, const char* name) override { return nullptr; }
    // Appends a page (with a reference); other children are passed over.
    // 0 for null.
    int AddChild(CDataDefObject* child) override;
    int SetField(const char* name, const char* value) override;
    // Ends each page's loading.
    int OnEndLoadData() override;
    // When the required unit is missing nothing happens; else Open, then the
    // log entry. Always 1.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 5; }
    const char* GetElementTag() const override { return "TriggerResultOpenCampaignBook"; }
    // LogText, the notifier tile, the requirement when it names a unit type,
    // ShouldUseJournalScreen, then the pages.
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    // The book becomes the world's current one and opens (as the journal
    // when ShouldUseJournalScreen is set); for reopening without a trigger.
    void Open();
    void AddPage(COpenCampaignBookPage* page);
    size_t GetPageCount() const { return m_Pages.size(); }
    // With a reference for the caller; null past the end.
    COpenCampaignBookPage* GetPage(size_t index) const;
    int32_t ShouldUseJournalScreen() const { return m_ShouldUseJournalScreen; }

private:
    void ReleasePages();

    std::vector<COpenCampaignBookPage*> m_Pages;   // one reference each
    STriggerUnitRequirement m_Requirement;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
    int32_t m_ShouldUseJournalScreen = 0;
};

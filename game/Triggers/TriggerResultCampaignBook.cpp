/*
 * Holds a list of counted page objects, and shows them as a campaign book once a unit requirement
 * is met. Pages come in through AddChild and AddPage while data is read, or through Load from a
 * save, and each one in the list carries a reference that ReleasePages gives back. Run tests the
 * requirement, then goes through Open, which can also be called directly and skips both the
 * requirement and the log entry. The archive version decides whether the journal flag is part of
 * the saved layout, so Load and Save must test it in the same way.
 */
#include "game/Triggers/TriggerResultCampaignBook.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/World/World.h"

#include <strings.h>

namespace
{
// More pages than any book holds; the smallest page is six empty texts and
// two counts.
constexpr uint32_t MAX_SAVED_PAGES = 1024;
// Six texts and two counts at four bytes each make 32; Load gives this to ReadCount as the least
// size of one page.
constexpr size_t MIN_PAGE_BYTES = 8 * 4;
} // namespace

CGameTriggerResult_OpenCampaignBook::CGameTriggerResult_OpenCampaignBook()
{
    SetInternalName("OpenCampaignBookResult", 1);
}

CGameTriggerResult_OpenCampaignBook::~CGameTriggerResult_OpenCampaignBook()
{
    ReleasePages();
}

void CGameTriggerResult_OpenCampaignBook::ReleasePages()
{
    std::vector<COpenCampaignBookPage*> held;
    // The swap empties the member list before the first Release, so no released pointer is ever
    // left in m_Pages and a second call finds nothing to do.
    held.swap(m_Pages);
    for (COpenCampaignBookPage* page : held) {
        page->Release();
    }
}

int CGameTriggerResult_OpenCampaignBook::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The old pages go first, so loading into a used object replaces its pages instead of adding
    // to them.
    ReleasePages();
    archive->ReadString(m_Requirement.typeName);
    archive->ReadString(m_LogText);
    m_Requirement.alive = archive->ReadInt32();
    // The reset covers archives that lack the flag: version 137 leaves it at 0, while version 138
    // reads it here, between the alive and owner fields.
    m_ShouldUseJournalScreen = 0;
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_JOURNAL_FLAG) {
        m_ShouldUseJournalScreen = archive->ReadInt32();
    }
    m_Requirement.owner = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    const uint32_t count = archive->ReadCount(MIN_PAGE_BYTES);
    if (count > MAX_SAVED_PAGES) {
        EchoDebugMessage("ERROR: CGameTriggerResult_OpenCampaignBook: %u saved pages is more than a book holds",
                         count);
        return 0;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        auto* page = new COpenCampaignBookPage();
        // This reference passes to m_Pages when the page loads and is released when it does not.
        // Pages read before a failure stay in the list until the next ReleasePages.
        page->AddRef();
        const int read = page->Load(archive);
        if (read != 0) {
            m_Pages.push_back(page);
        } else {
            page->Release();
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_OpenCampaignBook::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_Requirement.typeName);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_Requirement.alive);
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_JOURNAL_FLAG) {
        archive->WriteInt32(m_ShouldUseJournalScreen);
    }
    archive->WriteInt32(m_Requirement.owner);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    archive->WriteInt32(int32_t(m_Pages.size()));
    for (COpenCampaignBookPage* page : m_Pages) {
        // The page count is already in the archive by now, so a page that fails to save leaves an
        // incomplete record, and the answer is 0.
        if (page->Save(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

int CGameTriggerResult_OpenCampaignBook::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    if (auto* page = dynamic_cast<COpenCampaignBookPage*>(child)) {
        AddPage(page);
    }
    return 1;
}

void CGameTriggerResult_OpenCampaignBook::AddPage(COpenCampaignBookPage* page)
{
    if (page == nullptr) {
        return;
    }
    // The comparison is by pointer: the same object is held once, but a second page with equal
    // contents is still added.
    for (const COpenCampaignBookPage* held : m_Pages) {
        if (held == page) {
            return;
        }
    }
    page->AddRef();
    m_Pages.push_back(page);
}

COpenCampaignBookPage* CGameTriggerResult_OpenCampaignBook::GetPage(size_t index) const
{
    if (index >= m_Pages.size()) {
        return nullptr;
    }
    m_Pages[index]->AddRef();
    return m_Pages[index];
}

int CGameTriggerResult_OpenCampaignBook::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else if (::strcasecmp(name, "ShouldUseJournalScreen") == 0) {
        m_ShouldUseJournalScreen = ParseDataInt32(text);
    } else if (m_Requirement.SetField(name, text) == 0) {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_OpenCampaignBook::OnEndLoadData()
{
    for (COpenCampaignBookPage* page : m_Pages) {
        page->OnEndLoadData();
    }
    return 1;
}

void CGameTriggerResult_OpenCampaignBook::Open()
{
    if (CWorld* world = GetWorld()) {
        world->SetCampaignBook(this);
    }
    // The book is shown even without a world to record it in. The flag is reduced to 0 or 1 here
    // alone: a stored 5 is passed as 1 but is saved and written to XML as 5.
    GetGamePresentation().ShowCampaignBook(this, m_ShouldUseJournalScreen != 0 ? 1 : 0);
}

int CGameTriggerResult_OpenCampaignBook::Run(CPlayer* player, CUnit* unit)
{
    if (!m_Requirement.IsMet()) {
        return 1;
    }
    Open();
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_OpenCampaignBook::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    m_Requirement.WriteXML(writer, element);
    writer.AddLongElement(element, "ShouldUseJournalScreen", m_ShouldUseJournalScreen);
    for (const COpenCampaignBookPage* page : m_Pages) {
        page->WritePageXML(writer, element);
    }
}

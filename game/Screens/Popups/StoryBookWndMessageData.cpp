/*
 * Takes one reference to the book on construction and gives it back on destruction, skipping both
 * for null.
 */
#include "game/Screens/Popups/StoryBookWndMessageData.h"

#include "game/Triggers/TriggerResultCampaignBook.h"

CStoryBookWndMessageData::CStoryBookWndMessageData(CGameTriggerResult_OpenCampaignBook* book) : m_Book(book)
{
    if (m_Book != nullptr) {
        m_Book->AddRef();
    }
}

CStoryBookWndMessageData::~CStoryBookWndMessageData()
{
    if (m_Book != nullptr) {
        m_Book->Release();
    }
}

#pragma once

#include "engine/GUI/MessageData.h"

class CGameTriggerResult_OpenCampaignBook;

// The request of the windows that show a campaign book's pages: the story
// book (popup kind 54), the campaign details (81) and the campaign scroll
// (79). The record holds its book by a counted reference, so a book that
// leaves the world while the request waits in the queue stays whole.
//
// Ownership: reference-counted as every message record.
// Threads: main thread.
class CStoryBookWndMessageData : public CMessageData
{
public:
    // A null book is allowed: the windows then show an empty page.
    explicit CStoryBookWndMessageData(CGameTriggerResult_OpenCampaignBook* book);
    ~CStoryBookWndMessageData() override;

    // Borrowed: the record keeps it alive while it lives.
    CGameTriggerResult_OpenCampaignBook* GetBook() const { return m_Book; }

private:
    CGameTriggerResult_OpenCampaignBook* m_Book = nullptr;   // one reference
};

#pragma once

#include <cstdint>

class CGameTriggerResult_OpenCampaignBook;

// The openers of the mini cut-scene popup (kind 45) and of the story book
// (kind 54): each queues its request at the end of the popup queue
// (QueueGamePopup), which drops it with a warning without a popup manager;
// and of the intro book (kind 55), which goes right behind the popup
// showing now.
//
// Threads: any thread (the requests are queued on the game thread).

constexpr int32_t POPUP_KIND_MINI_CUT_SCENE = 45;
constexpr int32_t POPUP_KIND_STORY_BOOK = 54;
constexpr int32_t POPUP_KIND_INTRO_BOOK = 55;

// The movie with its title, text and sound cue; each may be null (a null cue
// plays the popup's default).
void OpenMiniCutscene(const char* movie, const char* title, const char* text, const char* soundCue);
// The book's pages from the first; nothing without a book.
void OpenStoryBook(CGameTriggerResult_OpenCampaignBook* book);
// The intro book, without data, next behind the popup showing now (the
// manager's QueuePopupNextById): it comes before the popups queued after
// that one. Without a popup manager it is dropped with a warning.
void OpenIntroBook();
// The popup kind that shows a campaign book a trigger opened: the campaign
// scroll (79) as the journal, else the campaign details (81) in a campaign
// game and the story book (54) outside one.
int32_t ChooseCampaignBookPopup(int32_t journal, bool campaignGame);

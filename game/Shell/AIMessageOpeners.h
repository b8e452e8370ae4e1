#pragma once

#include <cstdint>

class CCity;
class CUnit;

// The openers of the computer-player message window (popup kind 35,
// AIMessageWnd.h): each builds the window's payload and queues the kind
// through the popup manager (QueueGamePopup); without a manager the request
// is dropped with the manager's warning.
//
// Threads: any thread (the popup requests are queued on the game thread).

constexpr int32_t POPUP_KIND_AI_MESSAGE = 35;

// A notice with a title, a text and a picture file (null: none) and a
// single Done, at the end of the queue. Nothing when title and text are both
// empty.
void ShowAIMessage(const char* title, const char* text, const char* image);
// The same with the buttons Watch and Skip, of which Watch opens the lore
// book on the tutorial page; it opens over the popup showing now. A null or
// empty page gives a plain notice.
void ShowAIMessageWithTutorial(const char* title, const char* text, const char* image, const char* tutorialPage);
// A computer player's message to the local player: the player's index, its
// sender id (the caller's), the text and the speaking unit (null: the
// player's sovereign). Nothing for a null text.
void ShowAIPlayerMessage(int32_t playerIndex, int32_t senderId, const char* text, CUnit* unit);
// The notice that a caravan was turned away by the city, whose owner is at
// war with the caravan's (CRejectCaravanWarAIMessageWndData).
void ShowCaravanRejectedAtWarMessage(CCity* city);

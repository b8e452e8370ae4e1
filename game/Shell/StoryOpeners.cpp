/*
 * Turns requests for three story popups into popup queue entries. The cut-scene and the story book
 * each travel as a message record, while the intro book is queued by its kind alone from a task
 * handed to the game thread.
 */
#include "game/Shell/StoryOpeners.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/Popups/CutSceneWndMessageData.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Shell/GameThreadRequests.h"

void OpenMiniCutscene(const char* movie, const char* title, const char* text, const char* soundCue)
{
    SmartPtr<CCutSceneWndMessageData> message(new CCutSceneWndMessageData(0));
    message->SetMovieFile(movie != nullptr ? movie : "");
    message->SetCutSceneTitle(title != nullptr ? title : "");
    message->SetCutSceneText(text != nullptr ? text : "");
    // Passed on as it is, unlike the three texts above: a null cue must stay null to select the
    // default sound.
    message->SetSoundCue(soundCue);
    QueueGamePopup(POPUP_KIND_MINI_CUT_SCENE, message.Get(), false);
}

void OpenStoryBook(CGameTriggerResult_OpenCampaignBook* book)
{
    if (book == nullptr) {
        return;
    }
    SmartPtr<CStoryBookWndMessageData> message(new CStoryBookWndMessageData(book));
    QueueGamePopup(POPUP_KIND_STORY_BOOK, message.Get(), false);
}

void OpenIntroBook()
{
    // The manager is looked up when the task runs, not when it is requested. The lambda captures
    // nothing, so it depends on no data of the caller.
    RunOnGameThread([]() {
        COrvanePopupManager* manager = GetOrvanePopupManager();
        if (manager == nullptr) {
            DebugMessage("WARNING: OpenIntroBook: no popup manager; the intro book is dropped");
            return;
        }
        manager->QueuePopupNextById(POPUP_KIND_INTRO_BOOK);
    });
}

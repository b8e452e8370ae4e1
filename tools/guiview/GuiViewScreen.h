#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CGuiViewRunner;
class CGuiViewScreen;
class MWin;

// The test screen of guiview: an edit-field window made from a layout as a
// game screen is made (its controls through the control factory, one
// control index per layout record in order, its texture pack loaded, its
// texts from the string table named after it), with a HandleMessage that
// reports every message reaching it to the runner and lets the base class
// answer.
//
// Threads: the game thread.

// The screen under parent, hidden, its controls made; null, with an
// "ERROR: " line, when the layout has no records.
CGuiViewScreen* CreateGuiViewScreen(MWin* parent, const std::string& layout, CGuiViewRunner& runner);
// Shows it once its textures are in; true once shown.
bool ShowGuiViewScreenWhenReady(CGuiViewScreen& screen);
// Whether the window's own picture, when it has one, is on the device.
bool IsGuiViewPictureLoaded(MWin& window);
// Whether every picture of the screen and its controls is on the device.
bool AreGuiViewScreenPicturesLoaded(CGuiViewScreen& screen);
// Each frame of the script: what the screen's own timer would do (the
// gallery's crawling text).
void TickGuiViewScreen(CGuiViewScreen& screen);
// A script's "do WORDS" on the screen: what its game screen's code would do
// (the views screen's steps, GuiViewViews.h). Wait while it is not over
// yet: it is asked again each frame. Failed, with an "ERROR: guiview: "
// line, for words the screen does not know.
enum class EGuiViewStep
{
    Done,
    Wait,
    Failed,
};
EGuiViewStep RunGuiViewScreenStep(CGuiViewScreen& screen, const std::vector<std::string>& words,
                                  CGuiViewRunner& runner);
// After each command: what changed on the screen without a message to it
// (the gallery's tooltip and edge strip), in lines of the transcript.
void ReportGuiViewScreenChanges(CGuiViewScreen& screen, CGuiViewRunner& runner);
// The screen as the window it is.
MWin* GetGuiViewScreenWindow(CGuiViewScreen& screen);
// Marks it a popup: its key map also answers Y and N.
void BringGuiViewScreenToFront(CGuiViewScreen& screen);
// The control of that name (the screen itself by its own name); null when
// there is none.
MWin* FindGuiViewControl(CGuiViewScreen& screen, const std::string& name);
// Every named control's image state, by control name.
void GetGuiViewImageStates(CGuiViewScreen& screen, std::map<std::string, int32_t>& states);

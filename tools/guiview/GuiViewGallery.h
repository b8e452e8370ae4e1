#pragma once

#include <cstdint>
#include <string>

class CGuiViewRunner;
class classEditFieldWin;
class MWin;

// The control gallery's part of guiview (the screen "ControlGalleryWnd",
// one of every ordinary control): what its game screen would do, and what
// its transcript adds.
//
// - Before any screen is made, the user types the game would register
//   ("EdgeScroll"), until the game's own registration comes with its
//   screens.
// - Once the gallery's controls are made: the lists, the grid, the
//   spinners, the combo box, the texts, the pictures and the graphs filled
//   from the screen's string table ("RowItem1", "Day1", "Fruit1", ...), the
//   private and read-only fields marked, the slider stepped.
// - After a control's message reached the screen: a line with what the
//   control now holds ("  value VolumeSlider 75", "  text NameField 'Al'",
//   "  selected RowList Ironwood, Lowmere").
// - After each command: the tooltip shown and the edge strip's velocity,
//   when they changed (they reach the screen by no message).
// - Each frame of the script: the crawling text's timer, a fixed 16 ms a
//   frame, so that a picture of the crawl shows the same lines on every
//   machine (the text crawls once a click on it started it).
//
// Threads: the game thread.

constexpr const char* GUIVIEW_GALLERY_LAYOUT = "ControlGalleryWnd";

void RegisterGuiViewUserTypes();
bool IsGuiViewGallery(const std::string& layout);
void FillGuiViewGallery(classEditFieldWin& screen);
// A row of the gallery's custom list or grid by its control id (rows are
// no controls of the screen); null for none.
MWin* FindGuiViewGalleryRow(classEditFieldWin& screen, uint16_t id);
// "row N of LIST" for such a row (N its entry id), else "".
std::string DescribeGuiViewGalleryRow(const MWin* window);
void ReportGuiViewGalleryMessage(classEditFieldWin& screen, MWin* source, uint32_t message, uintptr_t param,
                                 uintptr_t data, CGuiViewRunner& runner);
void ReportGuiViewGalleryChanges(classEditFieldWin& screen, CGuiViewRunner& runner);
void TickGuiViewGallery(classEditFieldWin& screen);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGuiViewRunner;
class classEditFieldWin;
class MWin;
enum class EGuiViewStep;

// The views screen's part of guiview (the screen "ViewsWnd": a model view,
// a scene view, two movie windows and a text panel): what its game screen
// would do, and what its transcript adds.
//
// - Once the screen's controls are made: the model view's scene gets what
//   the scene graph draws (its background picture "Gfx/Scene/Background.png",
//   a ground grid, billboards on a ring and the effect "SelectionParticle"
//   burning at its centre), its wheel zoom is on and its automatic turn
//   off until the script turns it on; the scene view gets a grid and two
//   standing stones, "StoneA" and "StoneB", to pick.
// - A left click on the scene view picks (the scene view passes the click
//   to the screen): "  pick SceneView StoneA" (or "nothing"), also shown
//   in the status line.
// - After each command: the model view's camera when it moved
//   ("  camera ModelView zoom 100 eye -50 71 -50"), and each movie
//   window's state when it changed ("  movie MovieWin open", "closed",
//   "still", with "ended" and "held" once so).
// - The script's steps ("do WORDS"):
//     do autoturn on|off          the model view's automatic turn
//     do movie WINDOW [loop N] [stop]   WINDOW opens the movie its string
//                                 table names under "WINDOWFile" (N counted
//                                 loops, or 0; stop: hold the last frame)
//     do fullscreen NAME [fitheight]    the movie Movies/NAME.mkv full
//                                 screen over the screen, fitted to the
//                                 width (or the height)
//     do close WINDOW             the movie closed (the window hidden for
//                                 the full-screen one)
//     do frame WINDOW N           holds the script until WINDOW shows frame
//                                 N (or a later one)
//     do ended WINDOW             holds the script until WINDOW's movie
//                                 has ended or was closed, then prints the
//                                 plays it saw ("  ended MovieWin after 3
//                                 plays, at frame 60")
//
// Threads: the game thread.

constexpr const char* GUIVIEW_VIEWS_LAYOUT = "ViewsWnd";

bool IsGuiViewViews(const std::string& layout);
// False for the update tick, which the window of the missing movie passes
// on every frame: its transcript shows the other messages it passes.
bool IsGuiViewViewsMessageReported(uint32_t message);
void FillGuiViewViews(classEditFieldWin& screen);
void ReportGuiViewViewsMessage(classEditFieldWin& screen, MWin* source, uint32_t message, uintptr_t param,
                               uintptr_t data, CGuiViewRunner& runner);
// The full-screen movie window by its id (it is no control of the
// screen); null for any other id.
MWin* FindGuiViewViewsWindow(classEditFieldWin& screen, uint16_t id);
void ReportGuiViewViewsChanges(classEditFieldWin& screen, CGuiViewRunner& runner);
EGuiViewStep RunGuiViewViewsStep(classEditFieldWin& screen, const std::vector<std::string>& words,
                                 CGuiViewRunner& runner);

#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CRenderMWinTextureTask;
class CTextureWrapper;
class MWin;

// guiview's --render-to-texture WINDOW --save PATH: once the script is over,
// the screen's window of that name is drawn into a texture twice, the way
// the game makes its labels and cards: with its texts, saved as PATH, then
// without them, saved beside it as STEM_notext.png; then the first picture
// is loaded back by its file name as any texture of the game is. The
// transcript says so:
//
//   > render-to-texture TextPanel
//     texture TextPanel drawn with texts: panel.png saved
//     texture TextPanel drawn without texts: panel_notext.png saved
//     texture panel.png loaded by its name: 240x96
//
// (file names without their folder, so the transcript is the same wherever
// the pictures go).
//
// Threads: the game thread, between the program's frames.

struct SGuiViewTextureRequest
{
    std::string window;     // the window's name
    std::string savePath;   // the picture with texts
    bool IsAsked() const { return !window.empty() || !savePath.empty(); }
};

// True when argument is "--render-to-texture" or "--save" (value stored).
bool ParseGuiViewTextureOption(const char* argument, const char* value, SGuiViewTextureRequest& request);
// Why the request cannot be played ("" when it can): each option needs the other.
std::string CheckGuiViewTextureRequest(const SGuiViewTextureRequest& request);
// PATH's picture without texts: STEM_notext.png in PATH's folder.
std::string GetGuiViewNoTextPath(const std::string& savePath);

class CGuiViewTexture
{
public:
    // print writes one transcript line.
    using PrintFunction = void (*)(void* context, const char* line);
    CGuiViewTexture(const SGuiViewTextureRequest& request, PrintFunction print, void* context);
    ~CGuiViewTexture();
    CGuiViewTexture(const CGuiViewTexture&) = delete;
    CGuiViewTexture& operator=(const CGuiViewTexture&) = delete;

    // One step a pass, the screen being the window searched; true once over,
    // with error set ("" on success) when a step failed.
    bool OnPass(MWin* screen, std::string& error);

private:
    enum class EStep
    {
        Start,
        WithTexts,
        WithoutTexts,
        Load,
        Done,
    };

    bool Fail(std::string& error, const std::string& why);
    // The task of a step queued; false (with error) when it cannot be.
    bool Queue(MWin* window, const std::string& path, uint32_t renderTexts, std::string& error);
    // True once the step's task is over and its picture checked.
    bool IsDrawn(const char* how, const std::string& path, std::string& error, bool& failed);
    void Print(const std::string& line);

    SGuiViewTextureRequest m_Request;
    PrintFunction m_Print;
    void* m_Context;   // borrowed
    EStep m_Step = EStep::Start;
    int32_t m_Passes = 0;
    SmartPtr<CRenderMWinTextureTask> m_Task;
    SmartPtr<CTextureWrapper> m_Loaded;
};

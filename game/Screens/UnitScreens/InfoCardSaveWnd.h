#pragma once

#include "engine/GUI/EditFieldWin.h"

// The unit card editor ("InfoCardSaveWnd"): made hidden by the shell's
// window factory; the kingdom window loads and initialises it but does not
// host it. Posing and saving cards is a later screen's work: this window
// holds a frame and a label that says so, and answers Initialize,
// LoadResources and PollResources.
//
// Threads: game thread.
class CInfoCardSaveWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CInfoCardSaveWnd";
    static constexpr const char* WINDOW_NAME = "InfoCardSaveWnd";
    static constexpr const char* LAYOUT_FILE = "screens/InfoCardSaveWnd.zudedo";
    static constexpr const char* STRING_TABLE = "InfoCardSaveWnd";

    enum EControl : uint32_t
    {
        CONTROL_FRAME = 0,  // "InfoCardSave_Frame"
        CONTROL_NOTE = 1,   // "InfoCardSave_Note_Text"
        CONTROL_COUNT = 2
    };

    static const char* const* GetControlNames();

    // Hidden, named "InfoCardSaveWnd", registered as "CInfoCardSaveWnd" and
    // filed as the unit card editor (KingdomPages.h).
    explicit CInfoCardSaveWnd(MWin* parent);
    ~CInfoCardSaveWnd() override;

    void Initialize() override;
    // Initialised once the layout is in, then the base's answer.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    bool m_ControlsSetUp = false;
};

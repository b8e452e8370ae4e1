#pragma once

#include "engine/GUI/EditFieldWin.h"

// The unit design editor of the kingdom window ("UnitDesignWnd"), hidden
// with the unit design list. Editing a design is a later page's work: this
// page holds a frame and a label that says so, and answers the window slots.
//
// Threads: game thread.
class CUnitDesignWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CUnitDesignWnd";
    static constexpr const char* WINDOW_NAME = "UnitDesignWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignWnd.zudedo";
    static constexpr const char* STRING_TABLE = "UnitDesignWnd";

    enum EControl : uint32_t
    {
        CONTROL_FRAME = 0,  // "UnitDesign_Frame"
        CONTROL_NOTE = 1,   // "UnitDesign_Note_Text"
        CONTROL_COUNT = 2
    };

    static const char* const* GetControlNames();

    // Hidden, named "UnitDesignWnd", registered as "CUnitDesignWnd".
    explicit CUnitDesignWnd(MWin* parent);
    ~CUnitDesignWnd() override;

    void Initialize() override;
    // Initialised once the layout is in, then the base's answer.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    bool m_ControlsSetUp = false;
};

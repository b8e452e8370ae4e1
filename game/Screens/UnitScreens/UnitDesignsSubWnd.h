#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

// The kingdom window's unit design page ("UnitDesignsSubWnd", context 0):
// the local player's unit designs listed by name. Designing units is a later
// page's work; the label says so and the page offers no editing.
//
// Ownership: the player is looked up at each refresh; the list owns its rows.
//
// Threads: game thread.
class CUnitDesignsSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CUnitDesignsSubWnd";
    static constexpr const char* WINDOW_NAME = "UnitDesignsSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignsSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "UnitDesignsSubWnd";

    enum EControl : uint32_t
    {
        CONTROL_FRAME = 0,        // "UnitDesigns_Sub_Frame"
        CONTROL_TITLE = 1,        // "UnitDesigns_Sub_Title"
        CONTROL_LIST = 2,         // "UnitDesigns_Sub_List"
        CONTROL_NOTE = 3,         // "UnitDesigns_Sub_Note_Text"
        CONTROL_DONE_BUTTON = 4,  // "UnitDesigns_Sub_Done_Button"
        CONTROL_COUNT = 5
    };

    static const char* const* GetControlNames();

    // Hidden, named "UnitDesignsSubWnd", registered as "CUnitDesignsSubWnd".
    explicit CUnitDesignsSubWnd(MWin* parent);
    ~CUnitDesignsSubWnd() override;

    void Initialize() override;
    // Initialised once the layout is in, then the base's answer.
    int PollResources() override;
    void Show() override;
    void Hide(bool notifyParent = false) override;
    // The design names of the local player, one row each.
    void Refresh() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The names the list shows, in its order.
    const std::vector<std::string>& GetDesignNames() const { return m_DesignNames; }

private:
    std::vector<std::string> m_DesignNames;
    bool m_ControlsSetUp = false;
};

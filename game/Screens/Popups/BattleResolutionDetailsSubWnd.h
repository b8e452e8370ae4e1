#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

// The battle resolution window's second sheet (layout
// "screens\BattleResolutionDetailsSubWnd.zudedo"): the battle's report
// as formatted text. Made by the resolution window inside its sheet and
// kept for the program's life. Threads: game thread.
class CBattleResolutionDetailsSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* LAYOUT_FILE = "screens\\BattleResolutionDetailsSubWnd.zudedo";
    static constexpr uint32_t CONTROL_SHEET = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;

    explicit CBattleResolutionDetailsSubWnd(MWin* parent);
    ~CBattleResolutionDetailsSubWnd() override;

    // Once: the controls from the layout, then the base.
    void Initialize() override;
    // Shown at the next Refresh.
    void SetText(const std::string& text) { m_Text = text; }
    const std::string& GetReportText() const { return m_Text; }
    void Refresh() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    std::string m_Text;
};

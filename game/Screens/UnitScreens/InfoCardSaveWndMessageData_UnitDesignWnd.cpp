/*
 * Turns a saved card into a saved design: OnResult finds the design page and the editor, gives the
 * page the entered name, has it save the design, then returns to the list. Each step runs only if
 * the one before succeeded.
 */
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData_UnitDesignWnd.h"

#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include <string>

CInfoCardSaveWndMessageData_UnitDesignWnd::CInfoCardSaveWndMessageData_UnitDesignWnd(CPlayer* player,
                                                                                     CUnitType* design)
    : CInfoCardSaveWndMessageData(player, design, nullptr)
{
}

CInfoCardSaveWndMessageData_UnitDesignWnd::~CInfoCardSaveWndMessageData_UnitDesignWnd() = default;

void CInfoCardSaveWndMessageData_UnitDesignWnd::OnResult(MWin* /*window*/, int32_t /*result*/)
{
    CUnitDesignWnd* page = GetUnitDesignWnd();
    // The page must still hold this very type; otherwise the name and the save would land on
    // another design.
    if (page == nullptr || GetUnitType() == nullptr || page->GetDesign() != GetUnitType()) {
        return;
    }
    const CInfoCardSaveWnd* editor = GetInfoCardSaveWnd();
    const char* entered = editor != nullptr ? editor->GetEnteredName() : nullptr;
    // The display name stands in only when there is no editor; a blank field gives an empty name,
    // not null.
    const std::string name = entered != nullptr ? std::string(entered) : GetUnitType()->GetDisplayName();
    if (page->ApplyChosenName(name.c_str()) == 0 || page->MakeInternalNameUnique() == 0) {
        return;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    const std::string folder = shell != nullptr ? shell->GetMyGamesDirectory() : std::string();
    if (page->SaveDesign(folder) == 0) {
        return;
    }
    page->ReturnToDesignsList(GetUnitType());
}

/*
 * Opens the card editor with only a sovereign type, without player or unit, and on a save passes
 * that same type to the creator's CompleteSave, with the user's games directory as the target.
 */
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData_CreateSovereignWnd.h"

#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

#include <string>

CInfoCardSaveWndMessageData_CreateSovereignWnd::CInfoCardSaveWndMessageData_CreateSovereignWnd(CUnitType* sovereign)
    : CInfoCardSaveWndMessageData(nullptr, sovereign, nullptr)
{
}

CInfoCardSaveWndMessageData_CreateSovereignWnd::~CInfoCardSaveWndMessageData_CreateSovereignWnd() = default;

bool CInfoCardSaveWndMessageData_CreateSovereignWnd::ShowsCosts() const
{
    return false;
}

void CInfoCardSaveWndMessageData_CreateSovereignWnd::OnResult(MWin* /*window*/, int32_t /*result*/)
{
    CCreateSovereignWnd* creator = g_pCreateSovereignWnd;
    // The creator is looked up only when the answer comes, since this record holds no reference to
    // it.
    if (creator == nullptr || GetUnitType() == nullptr) {
        return;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    creator->CompleteSave(GetUnitType(), shell != nullptr ? shell->GetMyGamesDirectory() : std::string());
}

// The shell presentation's answers for a battle waiting on the world map:
// the battle initiation window (popup kind 37) that asks the local player
// how to fight it, and the popup hold while a decided battle shows.
#include "game/Shell/ShellPresentation.h"
#include "game/Screens/ScreenTexts.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Battle/BattleEntry.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/BattleInitiationWndMessageData.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/Popups/BattleInitiationWnd.h"
#include "game/Shell/GameStart.h"
#include "game/World/World.h"
#include "platform/os/Clock.h"

#include <new>
#include <string>

namespace
{
// The box that tells the local player it is attacked, centred on the
// battle's tile, with the attacker in its medallion.
void QueueAttackWarning(CBattleEntry& entry)
{
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    const char* title = classEditFieldWin::GetTableString("BattleInitWnd", "BattleInitTitle", 0, 0);
    box->SetTitle(title != nullptr ? title : "");
    const char* key = entry.HasCity() ? "BattleInitHeader_DefendCity" : "BattleInitHeader_DefendUnit";
    const std::string name = entry.GetDefenderName();
    box->SetMessageText(FormatScreenTextOrBare(key, classEditFieldWin::GetTableString("BattleInitWnd", key, 0, 0),
                                               {SFormatArg::Text(name.c_str())})
                            .c_str());
    box->SetTile(entry.GetTileX(), entry.GetTileY());
    box->SetUnit(entry.GetAttacker());
    QueueGamePopup(POPUP_MESSAGE_BOX, box.Get(), false);
}
} // namespace

int32_t CShellPresentation::OpenBattleInitiation(CBattleEntry* entry)
{
    if (entry == nullptr || GetBattleInitiationWnd() == nullptr || GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    SmartPtr<CBattleInitiationWndMessageData> data(new (std::nothrow) CBattleInitiationWndMessageData(entry));
    if (!data) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (world != nullptr && entry->GetDefenderPlayer() == world->LocalPlayerIndex) {
        QueueAttackWarning(*entry);
    }
    QueueGamePopup(CBattleInitiationWnd::POPUP_KIND, data.Get(), false);
    return 1;
}

void CShellPresentation::SetBattlePopupFlag(int32_t on)
{
    if (COrvanePopupManager* manager = GetOrvanePopupManager()) {
        manager->SetBattleHold(on, platform::GetTickCount());
    }
}

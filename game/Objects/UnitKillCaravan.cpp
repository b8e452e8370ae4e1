// An enemy catching an unescorted caravan: no battle, the caravan and what
// it carries are gone, and its route waits for a new one.
#include "game/Objects/Unit.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Caravan.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* CARAVAN_TEXTS = "Warnings";

// Reads the caravan's home city, so it must run while the caravan still exists. A home that can't
// be found picks the text without a city, and an attacker whose player is missing gives an empty
// faction name.
void ShowCaravanKilledMessage(CWorld& world, CCaravan& caravan, const CUnit& attacker)
{
    const CPlayer* attackerOwner = world.GetPlayer(attacker.GetOwner());
    const char* faction = attackerOwner != nullptr ? attackerOwner->GetFactionDisplayName() : "";
    SmartPtr<CCity> home;
    home.Attach(world.GetCityByID(caravan.GetHomeCityId()));
    std::string text;
    if (home) {
        text = FormatCheckedText("caravan killed text", GetGameText(CARAVAN_TEXTS, "CaravanKilledMsg"),
                                 "%s: caravan lost to %s of %s",
                                 {SFormatArg::Text(home->GetCityName().c_str()),
                                  SFormatArg::Text(attacker.GetName().c_str()), SFormatArg::Text(faction)});
    } else {
        text = FormatCheckedText("caravan killed text", GetGameText(CARAVAN_TEXTS, "CaravanKilledMsgNoCity"),
                                 "Caravan lost to %s of %s",
                                 {SFormatArg::Text(attacker.GetName().c_str()), SFormatArg::Text(faction)});
    }
    GetGamePresentation().ShowMessageBox(GetGameText(CARAVAN_TEXTS, "CaravanKilledTitle"), text.c_str(), nullptr, 0);
}
} // namespace

void CUnit::KillCaravan(CUnit* caravan)
{
    if (caravan == nullptr) {
        return;
    }
    // Keeps the caravan alive to the end of the call, even if its destruction drops the other
    // references.
    SmartPtr<CUnit> held(caravan);
    SetMovementPaused(false);
    caravan->SetMovementPaused(false);
    CWorld* world = GetWorld();
    auto* asCaravan = dynamic_cast<CCaravan*>(caravan);
    // Only the machine of the caravan's owner shows the message, and only for a real caravan; any
    // other unit passed in is destroyed without one.
    if (world != nullptr && asCaravan != nullptr && caravan->IsOwnedByLocalPlayer()) {
        ShowCaravanKilledMessage(*world, *asCaravan, *this);
    }
    // The caravan goes as a destroyed unit does: its route waits for a new
    // one.
    if (world != nullptr) {
        // With a world the caravan's group goes with it; without one the unit is destroyed
        // directly.
        world->DestroyGroupMembers(caravan);
    } else {
        caravan->Destroy(1, 1);
    }
}

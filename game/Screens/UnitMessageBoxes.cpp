/*
 * Builds three message boxes about units and cities and queues them as popups: the disband
 * question, the notice about a unit's directive and the news of a conquered city. Each constructor
 * fills its texts from a game text table, and the free functions at the end create the record and
 * hand it to the popup queue. Only the disband question waits for an answer, so it keeps a
 * reference to its unit until then.
 */
#include "game/Screens/UnitMessageBoxes.h"

#include "engine/GUI/MWin.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* UNIT_BOX_TEXTS = "UnitDialogMessages";
constexpr const char* DIRECTIVE_TEXTS = "CancelDirective";

const char* UnitBoxFactionShortName(int32_t playerIndex)
{
    const CWorld* world = GetWorld();
    // A negative index, a missing world or an unknown player gives an empty name, so the message
    // can still be formatted.
    const CPlayer* player = world != nullptr && playerIndex >= 0 ? world->GetPlayer(playerIndex) : nullptr;
    return player != nullptr ? player->GetFactionShortName().c_str() : "";
}

// The disband box opens over the kingdom window while its ledger shows.
bool UnitBoxLedgerShown()
{
    const CKingdomWnd* kingdom = GetKingdomWnd();
    return kingdom != nullptr && !kingdom->IsHidden(true) &&
           kingdom->GetCurrentContext() == CKingdomWndMessageData::CONTEXT_LEDGER;
}
} // namespace

CDisbandUnitMsg::CDisbandUnitMsg(CUnit* unit) : m_Unit(unit)
{
    SetTitle(GetGameText(UNIT_BOX_TEXTS, "DisbandUnitTitle"));
    SetWaitForResult(1);
    SetCheckboxState(0);
    // Without a unit the box has only its title, and the answer does nothing because m_Unit is
    // empty.
    if (unit == nullptr) {
        return;
    }
    const char* name = unit->GetDisplayName();
    SetMessageText(FormatScreenTextOrBare("CDisbandUnitMsg: DisbandUnitMsg", GetGameText(UNIT_BOX_TEXTS, "DisbandUnitMsg"),
                                          {SFormatArg::Text(name != nullptr ? name : "")})
                       .c_str());
    SetTile(unit->GetTileX(), unit->GetTileY());
    SetUnit(unit);
    // The checkbox is captioned, with the member count, only when the unit has army members. It
    // starts cleared, so RequestDisband gets 0 unless the player ticks it.
    const uint32_t members = unit->GetArmyMemberCount();
    if (members != 0) {
        SetCheckboxTitle(FormatScreenTextOrBare("CDisbandUnitMsg: DisbandSubUnits",
                                                GetGameText(UNIT_BOX_TEXTS, "DisbandSubUnits"),
                                                {SFormatArg::Int(members)})
                             .c_str());
    }
}

void CDisbandUnitMsg::OnMessageBoxResult(const char* /*text*/, int32_t checkboxState, int32_t result)
{
    // Let go of the unit before acting: whatever the answer, it is the only
    // one this record gives.
    SmartPtr<CUnit> unit(std::move(m_Unit));
    const CWorld* world = GetWorld();
    // The unit is checked again because it may have been destroyed or have changed owner between
    // the question and the answer.
    if (result != MESSAGE_BOX_RESULT_YES || !unit || unit->IsDestroyed() || world == nullptr ||
        unit->GetOwner() != world->LocalPlayerIndex) {
        return;
    }
    unit->RequestDisband(checkboxState != 0 ? 1 : 0, 0);
}

int32_t CDisbandUnitMsg::IsObsolete() const
{
    // The held reference keeps a destroyed unit readable here. A record without a unit is not
    // obsolete.
    return m_Unit && m_Unit->IsDestroyed() ? 1 : 0;
}

std::string CCancelDirectiveMsg::PickDirectiveKey(int32_t orderState, int32_t moveMode)
{
    // A standby order wins over a move mode: 2 and 3 give "StandbyMode2", 0 and 3 give
    // "AutoMode3", 0 and 0 give "DefaultMessage". The text table needs an entry for each key that
    // can be built.
    if (orderState > 0) {
        return "StandbyMode" + std::to_string(orderState);
    }
    if (moveMode > 0) {
        return "AutoMode" + std::to_string(moveMode);
    }
    return "DefaultMessage";
}

CCancelDirectiveMsg::CCancelDirectiveMsg(CUnit* unit)
{
    SetTitle(GetGameText(DIRECTIVE_TEXTS, "MessageTitle"));
    SetWaitForResult(0);
    if (unit == nullptr) {
        return;
    }
    SetUnit(unit);
    const std::string key = PickDirectiveKey(unit->GetOrderState(), unit->GetMoveModeCode());
    SetMessageText(GetGameText(DIRECTIVE_TEXTS, key.c_str()));
    SetTile(unit->GetTileX(), unit->GetTileY());
}

CConqueredCityMsg::CConqueredCityMsg(CCity* city, int32_t conqueror)
{
    SetTitle(GetGameText(UNIT_BOX_TEXTS, "ConqueredCityTitle"));
    SetWaitForResult(0);
    if (city == nullptr) {
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    // Without a hub or a thumbnail no picture is set here.
    if (hub && !hub->GetThumbnail().empty()) {
        SetPicture(hub->GetThumbnail().c_str());
    }
    const std::string level = city->GetCityLevelName();
    const std::string& name = city->GetCityName();
    const CWorld* world = GetWorld();
    // Any conqueror but the local player, or no world, leads to the loss text, so this box is
    // meant only for the player who took or lost the city. The two texts take their arguments in
    // different orders, which must match the table's entries.
    if (world != nullptr && conqueror == world->LocalPlayerIndex) {
        // The loser's name comes from the city's previous owner, so the change of hands must
        // already be recorded when the box is built.
        SetMessageText(FormatScreenTextOrBare("CConqueredCityMsg: ConqueredCityMsg",
                                              GetGameText(UNIT_BOX_TEXTS, "ConqueredCityMsg"),
                                              {SFormatArg::Text(UnitBoxFactionShortName(city->GetPreviousOwner())),
                                               SFormatArg::Text(level.c_str()), SFormatArg::Text(name.c_str())})
                           .c_str());
        SetSound("Cue_YouCapturedCity_1");
    } else {
        SetMessageText(FormatScreenTextOrBare("CConqueredCityMsg: ConqueredUserCityMsg",
                                              GetGameText(UNIT_BOX_TEXTS, "ConqueredUserCityMsg"),
                                              {SFormatArg::Text(level.c_str()), SFormatArg::Text(name.c_str()),
                                               SFormatArg::Text(UnitBoxFactionShortName(conqueror))})
                           .c_str());
        SetSound("Cue_LostACity_1");
    }
}

void AskDisbandUnit(CUnit* unit)
{
    // When memory runs out the pointer is null and no box is shown. The local reference ends with
    // this function, after the queue has been given the record.
    SmartPtr<CDisbandUnitMsg> message(new (std::nothrow) CDisbandUnitMsg(unit));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), UnitBoxLedgerShown());
    }
}

void ShowCancelDirective(CUnit* unit)
{
    // Checked here because the constructor would otherwise still make a box with nothing but a
    // title.
    if (unit == nullptr) {
        return;
    }
    SmartPtr<CCancelDirectiveMsg> message(new (std::nothrow) CCancelDirectiveMsg(unit));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}

void ShowConqueredCity(CCity* city, int32_t conqueror)
{
    if (city == nullptr) {
        return;
    }
    SmartPtr<CConqueredCityMsg> message(new (std::nothrow) CConqueredCityMsg(city, conqueror));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}

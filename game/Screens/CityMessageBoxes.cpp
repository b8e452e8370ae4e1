/*
 * Builds the records behind three message boxes and queues them as popups. Each free function
 * allocates a record whose constructor fills in title, picture and text from a game text table,
 * then hands it to QueueGamePopup. For the two questions, the answer comes back later through
 * OnMessageBoxResult. Because the game goes on in between, the record holds its city or spell by
 * SmartPtr, and the world or map view is looked up afresh before anything is done.
 */
#include "game/Screens/CityMessageBoxes.h"

#include "game/City/City.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/platform/SoundSystem.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameStart.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* RAZE_CITY_TEXTS = "RazeCityMessageBox";
constexpr const char* CARAVAN_ROUTE_TEXTS = "CaravanExistingRouteMessageBox";
constexpr const char* CAST_SPELL_TEXTS = "CastOneTimeSpellMessageBox";
} // namespace

CRazeCityMessageData::CRazeCityMessageData(CCity* city) : m_City(city)
{
    SetTitle(GetGameText(RAZE_CITY_TEXTS, "Title"));
    SetPicture("BurningFarm.png");
    if (city != nullptr) {
        SetMessageText(FormatScreenTextOrBare("CRazeCityMessageData: Message", GetGameText(RAZE_CITY_TEXTS, "Message"),
                                              {SFormatArg::Text(city->GetCityName().c_str())})
                           .c_str());
    }
    SetWaitForResult(1);
    SetStyle(MESSAGE_BOX_STYLE_YES_NO);
}

void CRazeCityMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    // Moved out before the checks, so the early returns drop the reference too, while the local
    // keeps the city alive through RequestRazeCity.
    SmartPtr<CCity> city(std::move(m_City));
    const CWorld* world = GetWorld();
    if (result != MESSAGE_BOX_RESULT_YES || !city || world == nullptr) {
        return;
    }
    // The city must still stand in the world and be the local player's: a
    // city taken or razed while the box was open is left alone.
    SmartPtr<CCity> standing;
    // Attach takes over the reference GetCityByID hands back, so it is released when this function
    // ends.
    standing.Attach(world->GetCityByID(city->GetCityID()));
    // Comparing pointers, not ids, also rejects another city object now found under the same id; a
    // failed lookup is null and cannot match, as city is non-null here.
    if (standing.Get() != city.Get() || city->GetOwnerPlayerId() != world->LocalPlayerIndex) {
        return;
    }
    city->RequestRazeCity();
}

CCaravanExistingRouteMessageData::CCaravanExistingRouteMessageData(CUnit* caravan, CCity* destination)
{
    SetTitle(GetGameText(CARAVAN_ROUTE_TEXTS, "Title"));
    SetPicture("Highway.png");
    // Requested while the record is built, not when the box opens, and ahead of the null check
    // below.
    if (CSoundSystem* sounds = GetSoundSystem()) {
        sounds->Play("Click_Button1_1", 1, 1);
    }
    if (caravan == nullptr) {
        return;
    }
    SetTile(caravan->GetTileX(), caravan->GetTileY());
    // A unit that is not a CCaravan gives null here, so home stays empty and the box keeps its
    // title, picture and tile but gets no message text.
    const auto* trader = dynamic_cast<const CCaravan*>(caravan);
    const CWorld* world = GetWorld();
    SmartPtr<CCity> home;
    if (trader != nullptr && world != nullptr) {
        home.Attach(world->GetCityByID(trader->GetHomeCityId()));
    }
    if (!home || destination == nullptr) {
        return;
    }
    // -1 marks "no turn count". The respawn text needs both a non-zero answer and a changed count:
    // non-zero with 3 turns shows MessageRespawn with 3, while non-zero with turns still -1 falls
    // through to the plain message.
    int32_t turns = -1;
    if (home->GetRespawnTurnsTo(destination->GetCityID(), turns) != 0 && turns != -1) {
        SetMessageText(FormatScreenTextOrBare("CCaravanExistingRouteMessageData: MessageRespawn",
                                              GetGameText(CARAVAN_ROUTE_TEXTS, "MessageRespawn"),
                                              {SFormatArg::Text(home->GetCityName().c_str()),
                                               SFormatArg::Text(destination->GetCityName().c_str()),
                                               SFormatArg::Int(turns)})
                           .c_str());
    } else {
        SetMessageText(FormatScreenTextOrBare("CCaravanExistingRouteMessageData: Message",
                                              GetGameText(CARAVAN_ROUTE_TEXTS, "Message"),
                                              {SFormatArg::Text(home->GetCityName().c_str()),
                                               SFormatArg::Text(destination->GetCityName().c_str())})
                           .c_str());
    }
}

// Unlike the raze record, this constructor sets neither the wait flag nor the Yes/No style;
// whoever creates the record must set both before queueing it.
CCastOneTimeSpellMessageData::CCastOneTimeSpellMessageData(CSpellDef* spell) : m_Spell(spell)
{
    SetTitle(GetGameText(CAST_SPELL_TEXTS, "Title"));
    SetPicture("Spellseed1.png");
    if (spell != nullptr) {
        SetMessageText(FormatScreenTextOrBare("CCastOneTimeSpellMessageData: Message",
                                              GetGameText(CAST_SPELL_TEXTS, "Message"),
                                              {SFormatArg::Text(spell->GetDisplayName().c_str())})
                           .c_str());
    }
}

CCastOneTimeSpellMessageData::~CCastOneTimeSpellMessageData() = default;

void CCastOneTimeSpellMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                      int32_t result)
{
    // The view is looked up now: the game may have ended while the box was
    // open.
    if (result == MESSAGE_BOX_RESULT_YES && m_Spell && CurrentMainMapView != nullptr) {
        CurrentMainMapView->BeginSpellCast(m_Spell.Get(), nullptr);
    }
}

void AskRazeCity(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    // A failed nothrow allocation leaves message empty, and the question is then silently not
    // asked.
    SmartPtr<CRazeCityMessageData> message(new (std::nothrow) CRazeCityMessageData(city));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}

void ShowCaravanExistingRoute(CUnit* caravan, CCity* destination)
{
    // Only the caravan is required: with a null destination the box is still queued, without
    // message text.
    if (caravan == nullptr) {
        return;
    }
    SmartPtr<CCaravanExistingRouteMessageData> message(
        new (std::nothrow) CCaravanExistingRouteMessageData(caravan, destination));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}

void AskCastOneTimeSpell(CSpellDef* spell)
{
    // A null spell is not turned away: the box then has no message text, and Yes does nothing
    // because m_Spell is empty.
    SmartPtr<CCastOneTimeSpellMessageData> message(new (std::nothrow) CCastOneTimeSpellMessageData(spell));
    if (message) {
        message->SetWaitForResult(1);
        message->SetStyle(MESSAGE_BOX_STYLE_YES_NO);
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}

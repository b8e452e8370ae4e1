#include "game/Shell/CityScreensRelease.h"

#include "engine/GUI/MWin.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/AIMessageWnd.h"
#include "game/Screens/CityDetailsWnd.h"
#include "game/Screens/CityLevelUpWnd.h"
#include "game/Screens/OutpostUpgradeWnd.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/TrophyWnd.h"
#include "game/Screens/UnitScreens/LevelUpWnd.h"
#include "game/Screens/UnitScreens/RecruitWnd.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{
// The popup kinds whose requests carry a city, an outpost or a trophy:
// the outpost upgrade is kind 67, the trophy window kind 75.
constexpr int32_t OUTPOST_UPGRADE_KIND = 67;
constexpr int32_t TROPHY_KIND = 75;
// The computer-player message window's messages hold their speaker or city;
// the unit level-up window's requests hold their unit, the recruit
// window's its champion.
constexpr int32_t AI_MESSAGE_KIND = 35;
constexpr int32_t CITY_SCREEN_KINDS[] = {CCityDetailsWnd::POPUP_KIND, CCityLevelUpWnd::POPUP_KIND,
                                         OUTPOST_UPGRADE_KIND, CTrainUnitWnd::POPUP_KIND, TROPHY_KIND,
                                         AI_MESSAGE_KIND, CLevelUpWnd::POPUP_KIND, CRecruitWnd::POPUP_KIND};

bool IsCityScreenKind(int32_t kind)
{
    return std::find(std::begin(CITY_SCREEN_KINDS), std::end(CITY_SCREEN_KINDS), kind) != std::end(CITY_SCREEN_KINDS);
}

void HideIfShown(MWin* window)
{
    if (window != nullptr && !window->IsHidden(true)) {
        window->Hide(false);
    }
}
} // namespace

void ReleaseCityScreens()
{
    HideIfShown(GetCityDetailsWnd());
    HideIfShown(GetCityLevelUpWnd());
    HideIfShown(GetOutpostUpgradeWnd());
    HideIfShown(GetTrophyWnd());
    HideIfShown(GetAIMessageWnd());
    HideIfShown(GetLevelUpWnd());
    HideIfShown(GetRecruitWnd());
    COrvanePopupManager* popups = GetOrvanePopupManager();
    if (popups == nullptr) {
        return;
    }
    // The front request belongs to the popup showing: the manager takes it
    // off the queue itself once that window is hidden, a frame later; the
    // old world's object in its data goes now.
    size_t index = 0;
    if (popups->GetCurrentWindow() != nullptr) {
        if (IsCityScreenKind(popups->GetCurrentPopupId())) {
            popups->ReleaseRequestDataAt(0);
        }
        index = 1;
    }
    while (index < popups->GetQueueLength()) {
        if (IsCityScreenKind(popups->GetRequestAt(index).m_PopupId)) {
            popups->RemoveRequestAt(index);
        } else {
            ++index;
        }
    }
}

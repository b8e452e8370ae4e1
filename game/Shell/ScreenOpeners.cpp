#include "game/Shell/ScreenOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/Game/ReportItem.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameContext.h"

#include <string>

namespace
{
// A new record starts without a reference: the holder keeps it while the
// queue takes its own.
void QueueScreenPopup(int32_t kind, CMessageData* data, bool front)
{
    SmartPtr<CMessageData> held(data);
    QueueGamePopup(kind, data, front);
}

void OpenKingdomWindow(int32_t context, int32_t subPage, bool front)
{
    QueueScreenPopup(POPUP_KIND_KINGDOM, new CKingdomWndMessageData(context, -1, subPage), front);
}

bool EndsInPictureExtension(const std::string& name)
{
    for (const char* extension : {".png", ".dds", ".jpg", ".tga", ".PNG", ".DDS", ".JPG", ".TGA"}) {
        const std::string ending(extension);
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

void OpenKingdomAction(int32_t action, int32_t playerIndex)
{
    // The window's tab for each action; 3 (spells) has its own book.
    constexpr int32_t CONTEXTS[] = {-1, 1, 0, -1, 3, 4, 5, 6};
    if (action < 0 || action >= int32_t(sizeof(CONTEXTS) / sizeof(CONTEXTS[0])) || CONTEXTS[action] < 0) {
        return;
    }
    QueueScreenPopup(POPUP_KIND_KINGDOM, new CKingdomWndMessageData(CONTEXTS[action], playerIndex, 0), false);
}

void OpenKingdomTab0()
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_OVERVIEW, 0, false);
}

void OpenKingdomTab1(bool front)
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_RESEARCH, 0, front);
}

void OpenKingdomWindowPage(int32_t subPage)
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_PAGE, subPage, false);
}

void OpenKingdomEconomyPage(int32_t subPage)
{
    OpenKingdomWindow(CKingdomWndMessageData::CONTEXT_ECONOMY, subPage, false);
}

void OpenLoreBookIndex(bool front)
{
    // The book's index: a record with no subject.
    QueueScreenPopup(POPUP_KIND_LORE_BOOK, new CMessageData(), front);
}

void OpenSpellBookPopup(CMessageData* page)
{
    QueueGamePopup(POPUP_KIND_SPELL_BOOK, page, false);
}

void OpenCityDetails(CCity* /*city*/, int32_t /*flag*/)
{
    // Waits for: CCityDetailsWndMessageData (the city screen's record)
    QueueGamePopup(POPUP_KIND_CITY_DETAILS, nullptr, false);
}

void OpenUnitDetails(CUnit* /*unit*/, int32_t /*flag*/, int32_t /*secondFlag*/)
{
    // Waits for: CUnitDetailsWndMessageData (the unit screen's record)
    QueueGamePopup(POPUP_KIND_UNIT_DETAILS, nullptr, false);
}

void PostTextNotice(const char* text, const char* picture, int32_t rebuild, int32_t expanded)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr || text == nullptr || text[0] == '\0' || !GetShellGameContext().IsGameInProgress()) {
        return;
    }
    SmartPtr<CReportItem> item(new CReportItem());
    item->SetText(text);
    item->SetExpanded(expanded);
    if (picture != nullptr && EndsInPictureExtension(picture)) {
        item->SetIconImage(picture);
    }
    window->AddNotice(item.Get(), rebuild);
}

void FocusMapOnObject(CBasicGameObject* object)
{
    if (object != nullptr && CurrentMainMapView != nullptr) {
        CurrentMainMapView->CenterOnObject(object, 0);
    }
}

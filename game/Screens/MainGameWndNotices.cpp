#include "game/Screens/MainGameWnd.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Game/ReportItem.h"
#include "game/Game/ReportItemThreat.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/NoticeEntryWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* NOTICE_ADDED_SOUND = "Campaign_LogEntryAdded";
constexpr int32_t NOTICE_KIND_UNIT = 4;
constexpr int32_t NOTICE_KIND_KINGDOM_PAGE = 8;
// The kingdom window's page of the campaign in its kingdom report.
constexpr int32_t NOTICE_KINGDOM_REPORT_PAGE = 2;

// Tools and tests run without a recorded game thread: their one thread is it.
bool IsNoticeGameThread()
{
    return !HasGameThread() || IsGameThread();
}

bool IsNoticeCategory(int32_t category)
{
    return category >= 0 && category < int32_t(CMainGameWnd::NOTICE_CATEGORIES);
}

// The first of the notice's two objects that is a unit; borrowed.
CUnit* FindNoticeUnit(CReportItem& item)
{
    for (CBasicGameObject* object : {item.GetFocusObject(0), item.GetSecondObject(0)}) {
        if (auto* unit = dynamic_cast<CUnit*>(object)) {
            return unit;
        }
    }
    return nullptr;
}

// The city of the first of the notice's objects that belongs to one (a
// city's hub, or a building that was finished), with a reference; null.
CCity* TakeNoticeCity(CReportItem& item)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    for (CBasicGameObject* object : {item.GetFocusObject(0), item.GetSecondObject(0)}) {
        const auto* improvement = dynamic_cast<const CImprovement*>(object);
        if (improvement == nullptr || improvement->GetOwnerCityID() < 0) {
            continue;
        }
        if (CCity* city = world->GetCityByID(improvement->GetOwnerCityID())) {
            return city;
        }
    }
    return nullptr;
}

void PlayNoticeAddedSound()
{
    // Both the loading screen and the sound are the game thread's.
    RunOnGameThread([] {
        if (!GetGameStartScreens().IsLoadingScreenVisible()) {
            GetGamePresentation().PlaySound(NOTICE_ADDED_SOUND, 1, 1);
        }
    });
}
} // namespace

void CMainGameWnd::AddNotice(CReportItem* item, int32_t rebuild)
{
    if (item == nullptr) {
        return;
    }
    const int32_t category = item->GetCategory();
    if (!IsNoticeCategory(category)) {
        EchoDebugMessage("WARNING: CMainGameWnd::AddNotice: notice category %d is outside 0..7; the notice is "
                         "dropped",
                         int(category));
        return;
    }
    item->AddRef();
    {
        std::lock_guard<std::mutex> hold(m_NoticeInboxLock);
        m_NoticeInbox.push_back(SNoticeArrival{item, category});
    }
    PlayNoticeAddedSound();
    // A notice not shown at once is shown by the game thread's next timer
    // tick: the turn's reports come one by one with no rebuild of their own,
    // and the one rebuild after them shows them all.
    if (!IsNoticeGameThread() || rebuild == 0) {
        m_RebuildNoticesLater.store(1);
        return;
    }
    DrainNoticeInbox();
    // Before the controls are made the list cannot show it: the first timer
    // tick after they are (the window registers for ticks then) does.
    if (GetList(CONTROL_NOTICE_LIST) == nullptr) {
        m_RebuildNoticesLater.store(1);
        return;
    }
    RebuildNoticeListNow();
}

void CMainGameWnd::RebuildNoticeList()
{
    if (!IsNoticeGameThread()) {
        m_RebuildNoticesLater.store(1);
        return;
    }
    DrainNoticeInbox();
    RebuildNoticeListNow();
}

void CMainGameWnd::RebuildNoticeListNow()
{
    CCustomListBox* list = GetList(CONTROL_NOTICE_LIST);
    if (list == nullptr) {
        return;
    }
    DeleteNoticeRows();
    list->RemoveAllEntries();
    for (uint32_t category = 0; category < NOTICE_CATEGORIES; ++category) {
        const std::vector<CReportItem*>& notices = m_Notices[category];
        if (notices.empty()) {
            continue;
        }
        if (category != 0) {
            auto* header = new CMainGameCategoryEntryWnd(list);
            header->SetCategory(int32_t(category));
            header->SetCount(int32_t(notices.size()));
            header->SetCollapsed(m_Collapsed[category] ? 1 : 0);
            m_NoticeRows.push_back(header);
            list->AddEntry(header, 0, false);
            if (m_Collapsed[category]) {
                continue;
            }
        }
        for (CReportItem* item : notices) {
            auto* row = new CMainGameEventEntryWnd(list, item, item->IsExpanded());
            m_NoticeRows.push_back(row);
            list->AddEntry(row, 0, false);
        }
    }
    // One layout for the whole list rather than one a row.
    list->LayoutRows();
}

void CMainGameWnd::ToggleNoticeCategory(int32_t category)
{
    // Category 0 has no header and is never collapsed.
    if (category < 1 || category >= int32_t(NOTICE_CATEGORIES)) {
        return;
    }
    m_Collapsed[category] = !m_Collapsed[category];
    RebuildNoticeList();
}

void CMainGameWnd::ClearNoticeCategory(int32_t category)
{
    if (!IsNoticeCategory(category)) {
        return;
    }
    DrainNoticeInbox();
    for (CReportItem* item : m_Notices[category]) {
        item->Release();
    }
    m_Notices[category].clear();
    RebuildNoticeListNow();
}

bool CMainGameWnd::EraseNotice(CReportItem* item)
{
    for (std::vector<CReportItem*>& notices : m_Notices) {
        const auto found = std::find(notices.begin(), notices.end(), item);
        if (found != notices.end()) {
            notices.erase(found);
            item->Release();
            return true;
        }
    }
    return false;
}

void CMainGameWnd::RemoveNotice(CMainGameEventEntryWnd* row)
{
    if (row == nullptr) {
        return;
    }
    DrainNoticeInbox();
    if (CReportItem* item = row->GetItem()) {
        EraseNotice(item);
    }
    // A rebuild while the notice was followed may have closed the row already.
    const auto found = std::find(m_NoticeRows.begin(), m_NoticeRows.end(), row);
    if (found == m_NoticeRows.end()) {
        return;
    }
    m_NoticeRows.erase(found);
    if (CCustomListBox* list = GetList(CONTROL_NOTICE_LIST)) {
        list->RemoveEntry(row);
    }
    row->Close();
}

void CMainGameWnd::RemoveNoticesAtTile(int32_t x, int32_t y, int32_t category, int32_t rebuild)
{
    if (!IsNoticeCategory(category)) {
        return;
    }
    DrainNoticeInbox();
    std::vector<CReportItem*>& notices = m_Notices[category];
    const auto atTile = [x, y](CReportItem* item) { return item->GetTileX() == x && item->GetTileY() == y; };
    const auto gone = std::stable_partition(notices.begin(), notices.end(),
                                            [&atTile](CReportItem* item) { return !atTile(item); });
    if (gone == notices.end()) {
        return;
    }
    for (auto it = gone; it != notices.end(); ++it) {
        (*it)->Release();
    }
    notices.erase(gone, notices.end());
    if (rebuild != 0) {
        RebuildNoticeListNow();
    }
}

void CMainGameWnd::AgeNotices()
{
    DrainNoticeInbox();
    bool anyGone = false;
    for (std::vector<CReportItem*>& notices : m_Notices) {
        for (size_t index = 0; index < notices.size();) {
            CReportItem* item = notices[index];
            if (item->AddTurns(1) != 0) {
                item->Release();
                notices.erase(notices.begin() + std::ptrdiff_t(index));
                anyGone = true;
                continue;
            }
            ++index;
        }
    }
    if (anyGone) {
        RebuildNoticeListNow();
    }
}

void CMainGameWnd::ClearNotices()
{
    DrainNoticeInbox();
    DeleteNoticeRows();
    if (CCustomListBox* list = GetList(CONTROL_NOTICE_LIST)) {
        list->RemoveAllEntries();
    }
    for (uint32_t category = 0; category < NOTICE_CATEGORIES; ++category) {
        m_Collapsed[category] = false;
        for (CReportItem* item : m_Notices[category]) {
            item->Release();
        }
        m_Notices[category].clear();
    }
}

void CMainGameWnd::CheckThreatReport()
{
    if (m_ThreatDecided) {
        return;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || world->AreComputerPlayersDone(0) == 0) {
        return;
    }
    m_ThreatDecided = true;
    SmartPtr<CReportItem_Threat> threat(new CReportItem_Threat());
    if (threat->FindThreats() == 0) {
        return;
    }
    // The tutorial page and the sound only for a threat that is there.
    threat->Announce();
    threat->SetExpanded(m_ThreatNoticeValue);
    AddNotice(threat.Get(), 1);
}

bool CMainGameWnd::FollowNotice(CReportItem* item)
{
    if (item == nullptr) {
        return false;
    }
    const int32_t kind = item->GetKind();
    if (kind == CReportItem_Threat::THREAT_REPORT_KIND) {
        // The threat notice answers the next unit that still threatens.
        SmartPtr<CBasicGameObject> next;
        next.Attach(item->GetFocusObject(1));
        auto* unit = dynamic_cast<CUnit*>(next.Get());
        if (unit == nullptr) {
            return false;
        }
        ::SelectUnit(unit, 1);
        return true;
    }
    // The map's selection: the map view centres on the object and the
    // screen's panels follow it.
    if (CUnit* unit = FindNoticeUnit(*item)) {
        ::SelectUnit(unit, 1);
        return false;
    }
    if (kind == NOTICE_KIND_UNIT) {
        return false;
    }
    SmartPtr<CCity> city;
    city.Attach(TakeNoticeCity(*item));
    if (city) {
        SelectCityHub(city.Get(), 0);
        return false;
    }
    if (kind == NOTICE_KIND_KINGDOM_PAGE) {
        OpenKingdomWindowPage(NOTICE_KINGDOM_REPORT_PAGE);
        return false;
    }
    const int32_t x = item->GetTileX();
    const int32_t y = item->GetTileY();
    if (x == -1 || y == -1) {
        return false;
    }
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        std::vector<CBasicGameObject*> objects;
        mapper->CollectObjectsAtTile(x, y, 0, objects);
        if (!objects.empty()) {
            SelectObjectOnMap(objects.front(), 0, 0, 0);
        }
        for (CBasicGameObject* object : objects) {
            object->Release();
        }
    }
    CentreMapOnTile(x, y, 0);
    // The map view places no marker for a tile notice
    // (IGamePresentation::PlaceTileReportMarker has no answer in the shell),
    // so a notice holds no map object to take off the map.
    return false;
}

size_t CMainGameWnd::GetNoticeCount(int32_t category)
{
    if (!IsNoticeCategory(category)) {
        return 0;
    }
    DrainNoticeInbox();
    return m_Notices[category].size();
}

bool CMainGameWnd::IsNoticeCategoryCollapsed(int32_t category) const
{
    return IsNoticeCategory(category) && m_Collapsed[category];
}

void CMainGameWnd::DrainNoticeInbox()
{
    if (!IsNoticeGameThread()) {
        return;
    }
    std::vector<SNoticeArrival> arrived;
    {
        std::lock_guard<std::mutex> hold(m_NoticeInboxLock);
        arrived.swap(m_NoticeInbox);
    }
    for (const SNoticeArrival& arrival : arrived) {
        m_Notices[arrival.category].push_back(arrival.item);
    }
}

void CMainGameWnd::DeleteNoticeRows()
{
    CCustomListBox* list = GetList(CONTROL_NOTICE_LIST);
    for (CCustomListBoxEntry* row : m_NoticeRows) {
        if (list != nullptr) {
            list->RemoveEntry(row);
        }
        if (auto* notice = dynamic_cast<CMainGameEventEntryWnd*>(row)) {
            notice->DropItem();
        }
        row->Close();
    }
    m_NoticeRows.clear();
}

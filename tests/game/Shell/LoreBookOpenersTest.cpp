// The world map view's lore-book request for a map object: a city's hub
// opens its city's page, any other object (an improvement that is no hub,
// a hub whose city is gone) its own page.
#include "game/Shell/LoreBookOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Clears the queued requests before the base fixture goes, and reads them back by position for the
// test.
class LoreBookOpenersTest : public ResourceRowTest
{
protected:
    void TearDown() override
    {
        ClearRequests();
        ResourceRowTest::TearDown();
    }

    const CLoreBookMessages* Queued(size_t position) const
    {
        // Kind 53 is the popup all the requests here must carry. A message of another class comes
        // back as null, which the callers assert against.
        const CPopupRequest& request = m_Manager.GetRequestAt(position);
        EXPECT_EQ(request.m_PopupId, 53);
        return dynamic_cast<const CLoreBookMessages*>(request.GetMessageData());
    }
};

TEST_F(LoreBookOpenersTest, AHubOpensItsCityAndOtherObjectsTheirOwnPage)
{
    CCity* city = AddPlayerCity(0, "Brightwater", {});
    // The city has to be in the world, because the hub stores just the city's ID and the opener
    // must find the city through it.
    m_World->AddCity(city);
    CImprovement* hub = m_Hubs.back().Get();
    hub->MarkAsCityHub();
    hub->SetOwnerCity(city->GetCityID());
    SmartPtr<CTestHub> farm(new CTestHub("Farm"));
    SmartPtr<CTestHub> orphan(new CTestHub());
    orphan->MarkAsCityHub();
    // Marked as a hub like the first one, but no city with ID 99 was added, so the lookup finds
    // none and the orphan falls back to its own page.
    orphan->SetOwnerCity(99);

    OpenLoreBookForMapObject(hub);
    OpenLoreBookForMapObject(farm.Get());
    OpenLoreBookForMapObject(orphan.Get());
    OpenLoreBookForMapObject(nullptr);
    // Four calls give three requests, since the null object queues nothing.
    ASSERT_EQ(m_Manager.GetQueueLength(), 3u);
    const auto* cityPage = dynamic_cast<const CLoreBookWndMessageData_City*>(Queued(0));
    ASSERT_NE(cityPage, nullptr);
    SmartPtr<CCity> shown;
    // Attach adopts the reference returned by GetSubject instead of adding a second one.
    shown.Attach(cityPage->GetSubject());
    EXPECT_EQ(shown.Get(), city);
    // Position 1 is the farm, which is no hub, and position 2 the orphan hub; both must arrive as
    // plain object pages with the very object that was passed in.
    for (size_t position : {size_t(1), size_t(2)}) {
        const auto* objectPage = dynamic_cast<const CLoreBookWndMessageData_BasicGameObject*>(Queued(position));
        ASSERT_NE(objectPage, nullptr) << position;
        SmartPtr<CBasicGameObject> subject;
        subject.Attach(objectPage->GetSubject());
        EXPECT_EQ(subject.Get(), position == 1 ? static_cast<CBasicGameObject*>(farm.Get()) : orphan.Get());
    }
}
} // namespace

// The road a player confirmed between two of its cities (the world map's
// road mode): laid on every machine from the same plan, as trade would lay
// it, at level 0.
#include "game/City/CityListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/BuildRoadEventRecord.h"
#include "game/Objects/Road.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Logs why the road was refused and marks the event failed; each refusal below returns right after
// it.
void CityRoadRefused(CEvent& event, const CCity& city, int32_t endCityId, const char* why)
{
    EchoDebugMessage("WARNING: CCityListener: no road built from city %d (%s) to city %d: %s", city.GetCityID(),
                     city.GetCityName().c_str(), endCityId, why);
    event.MarkFailed();
}
} // namespace

// The new road is recorded on the cities only after every refusal is past. A failed event or a
// payload of another type is left alone.
void CCityListener::OnBuildRoad(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_BuildRoad*>(event.GetPayload());
    if (event.HasFailed() || record == nullptr) {
        return;
    }
    const int32_t endCityId = record->GetEndCityID();
    CWorld* world = GetWorld();
    SmartPtr<CCity> end;
    if (world != nullptr && endCityId != m_City->GetCityID()) {
        end.Attach(world->GetCityByID(endCityId));
    }
    // An empty end stands for three cases: no world, a plan whose end is this city itself, and an
    // id the world does not find.
    if (!end) {
        CityRoadRefused(event, *m_City, endCityId, "the end city is gone");
        return;
    }
    if (end->GetOwnerPlayerId() != m_City->GetOwnerPlayerId()) {
        CityRoadRefused(event, *m_City, endCityId, "the end city has another owner");
        return;
    }
    if (m_City->HasTradeRoadTo(end.Get())) {
        CityRoadRefused(event, *m_City, endCityId, "a road joins the cities already");
        return;
    }
    SmartPtr<CRoad> road(new (std::nothrow) CRoad());
    // A failed allocation gives null instead of throwing, and ends in the same refusal as a
    // missing path.
    if (!road || road->ConnectCities(m_City, end.Get(), nullptr) == 0) {
        CityRoadRefused(event, *m_City, endCityId, "no path between them");
        return;
    }
    road->RequestGeometryUpdate(0);
    road->SetRoadLevel(0);
    // Both cities record the same road, since the check above asks just the starting city.
    m_City->SetTradeRoad(end.Get(), road.Get());
    end->SetTradeRoad(m_City, road.Get());
}

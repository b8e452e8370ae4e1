/*
 * Looks up, walks and updates the cities a player holds in m_Cities. Lookups that return a city go
 * through HandOut, which adds a reference that the caller must release. Many methods hold
 * m_CityLock while they walk the list, and the reference is taken before that lock is let go. Null
 * entries are tolerated throughout, and some methods also pass over cities that are being removed.
 * RemoveCity takes a city off the list, passes on the capital role and notifies the presentation.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// The city with a reference for the caller (a null city stays null).
CCity* HandOut(CCity* city)
{
    if (city != nullptr) {
        AddCityRef(city);
    }
    return city;
}

// Null counts as not alive, so callers can test a list entry and use it straight away.
bool IsCityAlive(const CCity* city)
{
    return city != nullptr && !city->IsBeingRemoved();
}

// Both queues must be empty: a city that is only training units is still busy.
bool IsCityIdle(const CCity& city)
{
    return city.IsProductionQueueEmpty() && city.GetTrainingQueueLength() == 0;
}

// The position of the city in the list, or -1.
int32_t FindCityIndex(const std::vector<CCity*>& cities, const CCity* city)
{
    const auto it = std::find(cities.begin(), cities.end(), city);
    return it != cities.end() ? int32_t(it - cities.begin()) : -1;
}
} // namespace

// The returned city carries a reference. GetCapitalCityName and GetHomeTile show the pattern: read
// what is needed, then release it.
CCity* CPlayer::GetCapitalCity() const
{
    CRecursiveLockGuard hold(m_CityLock);
    for (CCity* city : m_Cities) {
        if (city != nullptr && city->IsCapital()) {
            return HandOut(city);
        }
    }
    return nullptr;
}

// Takes no lock itself; RemoveCity calls it with m_CityLock held. It sets the flag on the first
// non-null city and does not clear it on any other, so the old capital must have lost it
// beforehand.
int32_t CPlayer::MakeFirstCityCapital()
{
    for (CCity* city : m_Cities) {
        if (city != nullptr) {
            city->SetCapital(1);
            return 1;
        }
    }
    return 0;
}

const char* CPlayer::GetCapitalCityName() const
{
    CCity* capital = GetCapitalCity();
    if (capital == nullptr) {
        return "";
    }
    // The player's list keeps the city and so its name alive.
    const char* name = capital->GetCityName().c_str();
    ReleaseCityRef(capital);
    return name;
}

// Tries the capital's hub, then the sovereign's tile, then the start tile, so x and y are written
// on every path.
void CPlayer::GetHomeTile(int32_t& x, int32_t& y) const
{
    if (CCity* capital = GetCapitalCity()) {
        x = capital->GetHubTileX();
        y = capital->GetHubTileY();
        ReleaseCityRef(capital);
        return;
    }
    if (m_Sovereign != nullptr) {
        x = m_Sovereign->GetTileX();
        y = m_Sovereign->GetTileY();
        return;
    }
    x = m_StartTileX;
    y = m_StartTileY;
}

CCity* CPlayer::FindNearestCity(int32_t x, int32_t y) const
{
    CRecursiveLockGuard hold(m_CityLock);
    CCity* nearest = nullptr;
    uint32_t best = 0;
    for (CCity* city : m_Cities) {
        if (city == nullptr) {
            continue;
        }
        const uint32_t distance = CWorld::GetTileDistance(x, y, city->GetHubTileX(), city->GetHubTileY());
        // The null test accepts the first city whatever its distance, so best needs no large
        // starting value. The strict comparison keeps the earlier city on a tie.
        if (nearest == nullptr || distance < best) {
            nearest = city;
            best = distance;
        }
    }
    return HandOut(nearest);
}

CCity* CPlayer::FindNearestOtherCity(const CCity* city) const
{
    CRecursiveLockGuard hold(m_CityLock);
    // Counts list entries, so a lone city has no other. The given city itself need not be on the
    // list.
    if (city == nullptr || m_Cities.size() < 2) {
        return nullptr;
    }
    CCity* nearest = nullptr;
    uint32_t best = 0;
    for (CCity* other : m_Cities) {
        if (other == nullptr || other == city) {
            continue;
        }
        const uint32_t distance = CWorld::GetTileDistance(city->GetHubTileX(), city->GetHubTileY(),
                                                          other->GetHubTileX(), other->GetHubTileY());
        if (nearest == nullptr || distance < best) {
            nearest = other;
            best = distance;
        }
    }
    return HandOut(nearest);
}

// Appends to out without clearing it, and the result is the size of the whole vector, so it equals
// the number of cities only when out starts empty. Cities being removed are included, unlike in
// HoldCities.
int32_t CPlayer::GetCities(std::vector<CCity*>& out) const
{
    CRecursiveLockGuard hold(m_CityLock);
    for (CCity* city : m_Cities) {
        if (city != nullptr) {
            out.push_back(HandOut(city));
        }
    }
    return int32_t(out.size());
}

CCity* CPlayer::GetNextCity(const CCity* city) const
{
    const int32_t count = int32_t(m_Cities.size());
    if (count < 2) {
        return nullptr;
    }
    int32_t start = FindCityIndex(m_Cities, city);
    if (start < 0) {
        // A city not on the list: the first city is the one to skip.
        start = 0;
        city = m_Cities[0];
    }
    // One walk around the list at most, back to the given city.
    for (int32_t step = 1; step < count; ++step) {
        // The modulo wraps past the end: with 4 cities and start 2 the walk visits 3, 0 and 1.
        CCity* candidate = m_Cities[size_t((start + step) % count)];
        if (candidate != city && IsCityAlive(candidate)) {
            return HandOut(candidate);
        }
    }
    return nullptr;
}

CCity* CPlayer::GetPreviousCity(const CCity* city) const
{
    const int32_t count = int32_t(m_Cities.size());
    if (count < 2) {
        return nullptr;
    }
    int32_t start = -1;
    for (int32_t index = count - 1; index >= 0; --index) {
        if (m_Cities[size_t(index)] == city) {
            start = index;
            break;
        }
    }
    if (start < 0) {
        // A city not on the list: the last city is the one to skip.
        start = count - 1;
        city = m_Cities[size_t(start)];
    }
    for (int32_t step = 1; step < count; ++step) {
        // Adding count keeps the index from going negative: with 4 cities and start 1 the walk
        // visits 0, 3 and 2.
        CCity* candidate = m_Cities[size_t((start - step + count) % count)];
        if (candidate != city && IsCityAlive(candidate)) {
            return HandOut(candidate);
        }
    }
    return nullptr;
}

void CPlayer::SelectNextIdleCity(const CCity* city) const
{
    const int32_t count = int32_t(m_Cities.size());
    // A city not on the list gives -1, which makes the first step land on entry 0.
    const int32_t given = FindCityIndex(m_Cities, city);
    // From the entry after the given city to the end, then from the first
    // entry up to the given one (the whole list when it is not on it).
    for (int32_t step = 1; step <= count; ++step) {
        CCity* candidate = m_Cities[size_t((given + step + count) % count)];
        if (candidate != city && IsCityAlive(candidate) && IsCityIdle(*candidate)) {
            SelectCityHub(candidate, 0);
            return;
        }
    }
}

bool CPlayer::HasIdleCity() const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (const CCity* city : m_Cities) {
        if (city == nullptr || !IsCityIdle(*city)) {
            continue;
        }
        float gold = 0.0f;
        float research = 0.0f;
        float prestige = 0.0f;
        city->GetIdleConversion(gold, research, prestige);
        // An idle city counts only if it converts its idle time into nothing. One that yields 2
        // gold is passed over.
        if (gold + research + prestige == 0.0f) {
            return true;
        }
    }
    return false;
}

int32_t CPlayer::RemoveCity(CCity* city)
{
    if (city == nullptr || m_Cities.empty()) {
        return 0;
    }
    bool found = false;
    {
        CRecursiveLockGuard hold(m_CityLock);
        const auto it = std::find(m_Cities.begin(), m_Cities.end(), city);
        if (it != m_Cities.end()) {
            // The city must leave the list before a new capital is chosen, or MakeFirstCityCapital
            // could pick the same city again.
            m_Cities.erase(it);
            found = true;
        }
        if (found) {
            if (city->IsCapital()) {
                city->SetCapital(0);
                MakeFirstCityCapital();
            }
            if (IsLocalPlayer()) {
                GetGamePresentation().OnLocalCityGoing(city);
            }
            RefreshSovereign();
        }
    }
    // Both marks are set even when the city was not on the list.
    MarkResourcesDirty(1);
    SetPowerRatingStale(1);
    if (found) {
        // Released last because the steps above still use the city, and only when an entry was
        // actually erased, since this gives up the reference that entry held.
        ReleaseCityRef(city);
    }
    return found ? 1 : 0;
}

void CPlayer::OnCityChanged(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    MarkResourcesDirty(1);
    // The city view shows only the local player's cities.
    if (IsLocalPlayer()) {
        GetGamePresentation().RequestCityViewRefresh();
    }
}

void CPlayer::BoostCityResourceStocks(const char* resourceName, float fraction)
{
    CRecursiveLockGuard hold(m_CityLock);
    for (CCity* city : m_Cities) {
        if (!IsCityAlive(city)) {
            continue;
        }
        const float amount = city->GetResourceStock(resourceName);
        // The fraction is an increase, not a factor: 0.25 turns a stock of 40 into 50, and 0
        // changes nothing.
        city->SetResourceStock(resourceName, amount + amount * fraction);
    }
}

void CPlayer::RefreshStationedUnitEquipment()
{
    std::vector<CCity*> cities;
    // Works on a referenced copy, so RefitGuardians runs without m_CityLock held by this method
    // and the cities stay alive meanwhile.
    GetCities(cities);
    for (CCity* city : cities) {
        if (IsCityAlive(city)) {
            city->RefitGuardians();
        }
        // Stands outside the test because GetCities added a reference to every city, including
        // those being removed.
        city->Release();
    }
}

CCity* CPlayer::FindCityById(int32_t cityId) const
{
    CRecursiveLockGuard hold(m_CityLock);
    for (CCity* city : m_Cities) {
        if (city != nullptr && city->GetCityID() == cityId) {
            return HandOut(city);
        }
    }
    return nullptr;
}

void CPlayer::RefreshCityGraphics() const
{
    // The banners are the only city graphics the player refreshes so far.
    RefreshCityBanners();
}

void CPlayer::RefreshCityBanners() const
{
    IGamePresentation& presentation = GetGamePresentation();
    CRecursiveLockGuard hold(m_CityLock);
    for (const CCity* city : m_Cities) {
        if (city != nullptr) {
            presentation.UpdateHUDTextureForCity(city->GetCityID());
        }
    }
}

// Returns a snapshot that can be walked without the lock. The caller owns one reference per city
// and must release each.
std::vector<CCity*> CPlayer::HoldCities() const
{
    std::vector<CCity*> held;
    CRecursiveLockGuard hold(m_CityLock);
    for (CCity* city : m_Cities) {
        if (IsCityAlive(city)) {
            held.push_back(HandOut(city));
        }
    }
    return held;
}

// A city's improvements as lists and counts: what it holds, what waits in
// its production queue, the owner's improvements outside the city that
// belong to it, and the per-type limits and requirements.
#include "game/City/City.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace
{
// Takes a new reference for the list it fills, so every pointer added here must be matched by one
// Release from whoever empties that list.
void ListsAppendHeld(std::vector<CImprovement*>& out, CImprovement* improvement)
{
    improvement->AddRef();
    out.push_back(improvement);
}

// Uses up the references held in `from`: each improvement is released once its type has been read,
// so the caller must not touch those pointers afterwards. The output has one entry per improvement
// that has a type, so three improvements of one type give that type three times.
void ListsAppendTypes(const std::vector<CImprovement*>& from, std::vector<CImprovementType*>& out)
{
    for (CImprovement* improvement : from) {
        if (CImprovementType* type = improvement->GetImprovementType(true)) {
            out.push_back(type);
        }
        improvement->Release();
    }
}

// An improvement that is destroyed or already being replaced is no candidate, whatever it could
// upgrade into.
bool ListsUpgradesInto(const CImprovement& improvement, const CImprovementType& type)
{
    return !improvement.IsDestroyed() && !improvement.IsBeingReplaced() &&
           improvement.UpgradesToType(type.GetInternalName());
}

// Compares without regard to case; an improvement whose type has no name matches nothing.
bool ListsIsNamed(const CImprovement& improvement, const char* typeName)
{
    const char* name = improvement.GetTypeInternalName();
    return name != nullptr && platform::EqualsNoCase(name, typeName);
}
} // namespace

int32_t CCity::GetImprovementCount() const
{
    // The lock covers only the reading of the size. The list may change before the caller uses the
    // count, which is why GetImprovementAt tests its index again and can return null.
    CRecursiveLockGuard hold(m_ImprovementLock);
    return int32_t(m_Improvements.size());
}

CImprovement* CCity::GetImprovementAt(int32_t index) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    if (index < 0 || size_t(index) >= m_Improvements.size()) {
        return nullptr;
    }
    CImprovement* improvement = m_Improvements[size_t(index)];
    // The reference is taken while the lock still holds the list steady, so the pointer outlives a
    // removal by another thread. The caller releases it.
    improvement->AddRef();
    return improvement;
}

// Appends to `out` without clearing it, which lets CollectLayoutImprovements build one list from
// several sources. Every entry carries a reference for the caller to release.
void CCity::GetImprovements(std::vector<CImprovement*>& out, int32_t withWild) const
{
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* improvement : m_Improvements) {
            ListsAppendHeld(out, improvement);
        }
    }
    // The owner's improvements are gathered after the block above has given up m_ImprovementLock,
    // so this function does not hold the city's list while it asks the player.
    if (withWild != 0) {
        GetOwnedWildImprovements(out);
    }
}

void CCity::GetImprovementTypes(std::vector<CImprovementType*>& out, int32_t withWild) const
{
    std::vector<CImprovement*> improvements;
    GetImprovements(improvements, withWild);
    ListsAppendTypes(improvements, out);
}

void CCity::GetOwnedWildImprovements(std::vector<CImprovement*>& out) const
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    if (owner == nullptr) {
        return;
    }
    std::vector<CImprovement*> wild;
    owner->CollectImprovementsOutsideCities(wild);
    // Each collected entry arrives with a reference. Those whose owner city is this one pass to
    // the caller with that reference; the others are released here, or they would leak.
    for (CImprovement* improvement : wild) {
        if (improvement->GetOwnerCityID() == m_CityID) {
            out.push_back(improvement);
        } else {
            improvement->Release();
        }
    }
}

void CCity::GetOwnedWildImprovementTypes(std::vector<CImprovementType*>& out) const
{
    std::vector<CImprovement*> wild;
    GetOwnedWildImprovements(wild);
    ListsAppendTypes(wild, out);
}

// Entries are appended with references the caller must release. With `withWild` set, improvements
// outside the city that are not yet built count as queued too, even when the city has no building
// manager.
void CCity::GetQueuedImprovements(std::vector<CImprovement*>& out, int32_t withWild) const
{
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->CollectQueuedImprovements(out);
    }
    if (withWild == 0) {
        return;
    }
    std::vector<CImprovement*> wild;
    GetOwnedWildImprovements(wild);
    for (CImprovement* improvement : wild) {
        if (!improvement->IsBuilt()) {
            out.push_back(improvement);
        } else {
            improvement->Release();
        }
    }
}

// Finds an improvement that can upgrade into `type`, not one that already is of that type by plain
// name comparison. The city's own list goes first, and the wild ones are looked at only when it
// has no match. The result carries a reference for the caller, or is null.
CImprovement* CCity::FindImprovementOfType(const CImprovementType* type, int32_t alsoWild) const
{
    if (type == nullptr) {
        return nullptr;
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* improvement : m_Improvements) {
            if (ListsUpgradesInto(*improvement, *type)) {
                improvement->AddRef();
                return improvement;
            }
        }
    }
    if (alsoWild == 0) {
        return nullptr;
    }
    std::vector<CImprovement*> wild;
    GetOwnedWildImprovements(wild);
    CImprovement* found = nullptr;
    for (CImprovement* improvement : wild) {
        // The first match keeps its reference and becomes the result. The loop still runs to its
        // end, because every other entry has to be released.
        if (found == nullptr && ListsUpgradesInto(*improvement, *type)) {
            found = improvement;
        } else {
            improvement->Release();
        }
    }
    return found;
}

// Searches everything the owner holds and narrows it by owner city, so unlike
// FindImprovementOfType it reads neither this city's list nor its lock.
CImprovement* CCity::FindOwnerImprovementOfType(const CImprovementType* type) const
{
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr && type != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    if (owner == nullptr) {
        return nullptr;
    }
    for (const SmartPtr<CImprovement>& improvement : owner->HoldImprovements()) {
        if (improvement->GetOwnerCityID() == m_CityID && ListsUpgradesInto(*improvement, *type)) {
            // The smart pointer gives up its own reference when the held list goes away, so the
            // returned raw pointer needs one of its own.
            improvement->AddRef();
            return improvement.Get();
        }
    }
    return nullptr;
}

int32_t CCity::HasFlaggedObject() const
{
    // The hub is kept in m_Hub and tested apart from the list; a selected hub settles the answer
    // without taking the lock.
    if (m_Hub != nullptr && m_Hub->IsSelected()) {
        return 1;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (const CImprovement* improvement : m_Improvements) {
        if (improvement->IsSelected()) {
            return 1;
        }
    }
    return 0;
}

// Looks only through m_Improvements, so queued and wild improvements are not found by it. The
// caller must release the result.
CImprovement* CCity::FindImprovementById(int32_t objectId) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (CImprovement* improvement : m_Improvements) {
        if (improvement->GetObjectID() == objectId) {
            improvement->AddRef();
            return improvement;
        }
    }
    return nullptr;
}

// Counts improvements that are of the type or have already moved on along its upgrade chain. If A
// upgrades into B and B into C, a city with one B and one C gives 2 for A, but only 1 for C.
int32_t CCity::CountImprovementsOfType(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    // The type and every type it upgrades into, by name; a cycle in the
    // definitions ends where a name comes round again.
    std::set<std::string> names;
    std::vector<const CImprovementType*> open = {type};
    while (!open.empty()) {
        const CImprovementType* next = open.back();
        open.pop_back();
        std::string name = next->GetInternalName();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // Names are stored in lower case, so the same type spelled differently is visited once.
        // With A upgrading into B and B back into A, the second A fails to insert and the walk
        // runs dry.
        if (!names.insert(name).second) {
            continue;
        }
        for (int32_t i = 0; i < next->GetUpgradesToImprovementCount(); ++i) {
            CImprovementType* upgrade = FindImprovementTypeByName(next->GetUpgradesToImprovementName(i));
            if (upgrade != nullptr) {
                open.push_back(upgrade);
                // The registry keeps its types for the game.
                upgrade->Release();
            }
        }
    }
    auto inSet = [&names](const CImprovement& improvement) {
        const char* name = improvement.GetTypeInternalName();
        if (name == nullptr) {
            return false;
        }
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return names.count(lower) != 0;
    };
    int32_t count = 0;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        if (m_Improvements.empty()) {
            return 0;
        }
        for (const CImprovement* improvement : m_Improvements) {
            if (!improvement->IsBeingReplaced() && inSet(*improvement)) {
                ++count;
            }
        }
    }
    // Queued improvements are fetched with 0 so that the owner's wild ones stay out of the count.
    std::vector<CImprovement*> queued;
    GetQueuedImprovements(queued, 0);
    for (CImprovement* improvement : queued) {
        count += inSet(*improvement) ? 1 : 0;
        improvement->Release();
    }
    return count;
}

bool CCity::HasImprovementNextToTerrainCategory(int32_t category) const
{
    CWorld* world = GetWorld();
    if (m_IsBeingRemoved != 0 || world == nullptr) {
        return false;
    }
    std::vector<CImprovement*> layout;
    CollectLayoutImprovements(layout);
    bool found = false;
    for (CImprovement* improvement : layout) {
        // `found` stops the terrain tests but not the outer loop, which must go on to release the
        // remaining references. The coordinates are used only when GetPlacement succeeds.
        for (int32_t i = 0; !found && !improvement->IsDestroyed() && i < improvement->GetPlacementCount(); ++i) {
            int32_t x = 0;
            int32_t y = 0;
            uint32_t mask = 0;
            found = improvement->GetPlacement(i, x, y, mask) && world->IsAdjacentToTerrainCategory(x, y, category);
        }
        improvement->Release();
    }
    return found;
}

void CCity::RefreshImprovements()
{
    // Works on a referenced copy of the list, so ProcessTurn runs without m_ImprovementLock held
    // by this function, and a change to the list during a turn cannot upset the loop. The
    // destroyed state is read just before each turn, so one destroyed earlier in the same loop is
    // skipped.
    std::vector<CImprovement*> improvements;
    GetImprovements(improvements, 0);
    for (CImprovement* improvement : improvements) {
        if (!improvement->IsDestroyed()) {
            improvement->ProcessTurn();
        }
        improvement->Release();
    }
}

void CCity::GetTileObjectPositions(std::vector<std::pair<int32_t, int32_t>>& out) const
{
    // Replaces the contents of `out`, where the improvement collectors above append. Pairs are
    // column first, then row.
    out.clear();
    CRecursiveLockGuard hold(m_TileObjectLock);
    for (const CCityTileObject* tile : m_TileObjects) {
        out.emplace_back(tile->GetTileColumn(), tile->GetTileRow());
    }
}

// Gives the straight-line distance in tiles to the nearest part of the city, cut down to a whole
// number, or -1 for a city being removed. From (13, 14) a hub at (10, 10) is 5 away; an
// improvement placed at (12, 12) brings the square down to 1 + 4 = 5, and the result to 2.
int32_t CCity::GetDistanceToCity(int32_t column, int32_t row) const
{
    if (m_IsBeingRemoved != 0) {
        return -1;
    }
    auto squared = [column, row](int32_t x, int32_t y) {
        return int64_t(x - column) * (x - column) + int64_t(y - row) * (y - row);
    };
    // The hub's tile is the starting best, so a city without improvements still has a distance.
    // Squares are compared as integers and the root is taken once at the end.
    int64_t best = squared(m_HubTileX, m_HubTileY);
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (const CImprovement* improvement : m_Improvements) {
        for (int32_t i = 0; !improvement->IsDestroyed() && i < improvement->GetPlacementCount(); ++i) {
            int32_t x = 0;
            int32_t y = 0;
            uint32_t mask = 0;
            if (improvement->GetPlacement(i, x, y, mask)) {
                best = std::min(best, squared(x, y));
            }
        }
    }
    return int32_t(std::sqrt(double(best)));
}

// The hub goes in first, then the city's list, then the queue. Each entry has its own reference,
// the hub included, so callers release them all alike.
void CCity::CollectLayoutImprovements(std::vector<CImprovement*>& out) const
{
    if (m_Hub != nullptr) {
        ListsAppendHeld(out, m_Hub);
    }
    GetImprovements(out, 0);
    GetQueuedImprovements(out, 0);
}

// ---- Limits and requirements ----

int32_t CCity::CountImprovementsByName(const char* typeName, int32_t cityOnly) const
{
    if (typeName == nullptr) {
        return 0;
    }
    int32_t count = 0;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (const CImprovement* improvement : m_Improvements) {
            count += ListsIsNamed(*improvement, typeName) ? 1 : 0;
        }
    }
    // The queue counts unless `cityOnly` is set. It is read after the lock on the city's list has
    // been given up.
    if (cityOnly == 0) {
        std::vector<CImprovement*> queued;
        GetQueuedImprovements(queued, 0);
        for (CImprovement* improvement : queued) {
            count += ListsIsNamed(*improvement, typeName) ? 1 : 0;
            improvement->Release();
        }
    }
    return count;
}

// Adds up counts kept by type name instead of walking the lists as CountImprovementsByName does.
// The queued part is the number that AdjustQueuedImprovementCount changes.
int32_t CCity::CountImprovementsOfTypeWithQueued(const CImprovementType* type, int32_t withQueued) const
{
    if (type == nullptr) {
        return 0;
    }
    int32_t count = GetBuiltImprovementCount(type->GetInternalName());
    if (withQueued != 0 && m_BuildingManager != nullptr) {
        count += m_BuildingManager->GetQueuedCountOfType(type->GetInternalName());
    }
    return count;
}

void CCity::AdjustQueuedImprovementCount(const CImprovementType* type, int32_t delta)
{
    if (type != nullptr && m_BuildingManager != nullptr) {
        m_BuildingManager->AdjustQueuedCountOfType(type->GetInternalName(), delta);
    }
}

int32_t CCity::CanAddImprovementOfType(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    // The first rule that applies decides. A per-city allowance other than -1 overrides both the
    // duplicate flag and the citywide limit: with an allowance of 2, one in the city and one
    // queued, 2 < 2 fails and the answer is 0. An allowance of 0 forbids the type altogether.
    if (type->GetAllowedPerCity() != -1) {
        return CountImprovementsByName(type->GetInternalName(), 0) < type->GetAllowedPerCity() ? 1 : 0;
    }
    if (type->GetIgnoreDuplicateImpLimit() != 0) {
        return 1;
    }
    // Reached only by types with no allowance of their own and no exemption from the duplicate
    // limit; -1 here means no limit.
    const int32_t limit = GetCitywideDuplicateImpLimit();
    if (limit != -1) {
        return CountImprovementsOfTypeWithQueued(type, 1) < limit ? 1 : 0;
    }
    return 1;
}

int32_t CCity::HasImprovementNamed(const char* typeName) const
{
    if (typeName == nullptr) {
        return 0;
    }
    // Passing 1 leaves the queue out, so an improvement that is only waiting in production does
    // not satisfy this.
    return CountImprovementsByName(typeName, 1) > 0 ? 1 : 0;
}

int32_t CCity::HasRequiredImprovements(const CImprovementType* type) const
{
    // The type's own prerequisites come first; a failure there cannot be made up for by the
    // improvements present.
    if (type == nullptr || type->ArePrerequisitesSatisfiedForCity(this) == 0) {
        return 0;
    }
    const std::vector<uint32_t>& required = type->GetRequiredImprovements();
    if (required.empty()) {
        return 1;
    }
    // The list holds the names' hashes: compared with the improvements'
    // type hashes.
    std::set<uint32_t> present;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (const CImprovement* improvement : m_Improvements) {
            if (!improvement->IsDestroyed()) {
                present.insert(uint32_t(improvement->GetTypeNameHash()));
            }
        }
    }
    // A positive number asks for that many entries of the list, zero or less for all of them. With
    // three hashes and a need of 2, having the first and third returns 1 at the third; with a need
    // of 0 the same city ends at 2 of 3 and gets 0.
    const int32_t needed = type->GetRequiresCityImprovement();
    int32_t found = 0;
    for (uint32_t hash : required) {
        if (present.count(hash) != 0) {
            ++found;
            if (needed > 0 && found >= needed) {
                return 1;
            }
        }
    }
    return needed <= 0 && found == int32_t(required.size()) ? 1 : 0;
}

/*
 * Answers the build lists' questions by walking every registered improvement type and testing each
 * against a filter and a player. The collectors share one path: ForEachImprovementType lends each
 * type to a callback, CollectImprovementTypesWhere applies the question's filter, and
 * IsImprovementTypeOpenTo decides whether the player may have it. Types put in a result carry a
 * reference the caller must release. The counting and terrain questions use the same walk with
 * their own tests.
 */
#include "game/Defs/ImprovementTypeAvailability.h"

#include "platform/os/AsciiText.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Player/Player.h"

namespace
{
// The order matters: no player opens everything, and a type unlocked by name passes without its
// technologies being looked at.
bool IsImprovementTypeOpenTo(const CImprovementType& type, const CPlayer* player, const CTechManager* techs)
{
    return player == nullptr || player->IsImprovementUnlocked(&type) != 0 ||
           type.AreTechRequirementsMet(player, techs);
}

// Calls visit with each registered type, borrowed for the call.
template <class Visit>
void ForEachImprovementType(Visit visit)
{
    // The walk cannot be stopped early: a return inside visit only moves on to the next type.
    // Callbacks that want the first match must therefore test whether they already have one.
    const int32_t count = GetImprovementTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        CImprovementType* type = GetImprovementTypeByIndex(i);
        if (type == nullptr) {
            continue;
        }
        visit(*type);
        // Gives back the reference GetImprovementTypeByIndex added, so a visitor that keeps the
        // type needs its own.
        type->Release();
    }
}

// The filter is a plain function pointer, so the lambdas passed in cannot capture; whatever they
// need comes through text. With 2 types already in out and 3 that match, the result is 5.
int32_t CollectImprovementTypesWhere(std::vector<CImprovementType*>& out, const CPlayer* player,
                                     const CTechManager* techs, bool (*filter)(const CImprovementType&, const char*),
                                     const char* text)
{
    ForEachImprovementType([&](CImprovementType& type) {
        if (filter(type, text) && IsImprovementTypeOpenTo(type, player, techs)) {
            type.AddRef();
            out.push_back(&type);
        }
    });
    return int32_t(out.size());
}

// The empty test keeps an empty kind from matching the types that have no special building type.
bool IsOfSpecialBuildingType(const CImprovementType& type, const char* kind)
{
    return kind != nullptr && kind[0] != '\0' && platform::EqualsNoCase(type.GetSpecialBuildingType(), kind);
}
} // namespace

int32_t CollectAvailableImprovementTypes(const char* resource, std::vector<CImprovementType*>& out,
                                         const CPlayer* player, const CTechManager* techs)
{
    return CollectImprovementTypesWhere(out, player, techs, [](const CImprovementType& type, const char* text) {
        return type.HasSupportedResourceType(text) != 0 && type.IsUpgradeTarget() == 0;
    }, resource);
}

int32_t CountImprovementTypesForResource(const char* resource, const CPlayer* player, int32_t checkPrerequisites,
                                         const CTechManager* techs)
{
    int32_t count = 0;
    ForEachImprovementType([&](CImprovementType& type) {
        if (type.HasSupportedResourceType(resource) == 0) {
            return;
        }
        // An unlocked type skips both tests below and is counted at once, as is every type serving
        // the resource when there is no player.
        if (player != nullptr && player->IsImprovementUnlocked(&type) == 0) {
            if (checkPrerequisites != 0 && !type.ArePrerequisitesSatisfied(player)) {
                return;
            }
            if (!type.AreTechRequirementsMet(player, techs)) {
                return;
            }
        }
        ++count;
    });
    return count;
}

int32_t FindImprovementTypesBySpecialBuildingType(const char* kind, std::vector<CImprovementType*>& out,
                                                  const CPlayer* player, const CTechManager* techs)
{
    return CollectImprovementTypesWhere(out, player, techs, IsOfSpecialBuildingType, kind);
}

// The first match in registry order wins; later ones are ignored by the null test.
const char* GetDisplayNameBySpecialBuildingType(const char* kind)
{
    const char* displayName = nullptr;
    ForEachImprovementType([&](CImprovementType& type) {
        if (displayName == nullptr && IsOfSpecialBuildingType(type, kind)) {
            // The registry keeps the type, and with it the text, alive.
            displayName = type.GetDisplayName().c_str();
        }
    });
    return displayName;
}

int32_t CollectOutpostUpgradeTypes(std::vector<CImprovementType*>& out, const CPlayer* player,
                                   const CTechManager* techs)
{
    return CollectImprovementTypesWhere(out, player, techs, [](const CImprovementType& type, const char*) {
        return type.IsOutpostUpgrade() != 0;
    }, nullptr);
}

// Unlike the collectors, this does not ask whether the type is unlocked by name: only its
// technology requirements count.
int32_t IsImprovementTypeAvailableOnTerrain(int32_t terrainIndex, const CPlayer* player, const CTechManager* techs)
{
    if (player == nullptr) {
        return 0;
    }
    int32_t available = 0;
    ForEachImprovementType([&](CImprovementType& type) {
        if (available == 0 && type.IsTerrainAllowed(terrainIndex) && type.AreTechRequirementsMet(player, techs)) {
            available = 1;
        }
    });
    return available;
}

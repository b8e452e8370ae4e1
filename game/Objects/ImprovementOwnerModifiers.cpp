// The game modifiers an improvement's type puts on players and on the owner
// city: the player-level ones of a finished improvement follow its owner and
// its type; the calculated ones stand as "OwnerCity" instances.
#include "game/Objects/Improvement.h"

#include "engine/Core/DebugLog.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <atomic>

namespace
{
std::atomic<CImprovement::ModifierInstanceMaker> g_ImprovementInstanceMaker{nullptr};
} // namespace

COrvaneGameModifierInstance* CImprovement::MakeModifierInstance(const COrvaneGameModifier* modifier)
{
    const ModifierInstanceMaker maker = g_ImprovementInstanceMaker.load();
    return maker != nullptr ? maker(modifier) : CreateGameModifierInstance(modifier);
}

void CImprovement::SetModifierInstanceMaker(ModifierInstanceMaker maker)
{
    g_ImprovementInstanceMaker.store(maker);
}

void CImprovement::MovePlayerModifiers(const CImprovementType& type, CPlayer* from, CPlayer* to,
                                       const char* operation)
{
    CWorld* world = GetWorld();
    if (world == nullptr || (from == nullptr && to == nullptr)) {
        return;
    }
    for (const COrvaneGameModifier* modifier : type.GetGameModifiers()) {
        if (modifier == nullptr || !modifier->IsPlayerWideModifier()) {
            continue;
        }
        // One instance per target: the player that keeps a lasting instance
        // holds it, so the other target gets its own.
        for (CPlayer* target : {from, to}) {
            if (target == nullptr) {
                continue;
            }
            COrvaneGameModifierInstance* instance = MakeModifierInstance(modifier);
            if (instance == nullptr) {
                // One modifier that cannot move must not strand the others
                // on the wrong player: log it and go on.
                EchoDebugMessage("WARNING: CImprovement::%s failed to create a modifier instance for modifier %s "
                                 "from improvement %s",
                                 operation, modifier->GetInternalName(), GetName().c_str());
                continue;
            }
            instance->SetSourceName(type.GetInternalName());
            instance->SetSourceType(type.GetTypeID());
            if (target == from) {
                world->CancelGameModifier_Player(instance, target);
            } else {
                world->ApplyGameModifier_Player(instance, target);
            }
            instance->Release();
        }
    }
}

void CImprovement::RebuildCityModifierInstances()
{
    ReleaseCityModifierInstances();
    if (m_Type == nullptr) {
        return;
    }
    CCity* city = GetOwnerCity();
    for (const COrvaneGameModifier* modifier : m_Type->GetGameModifiers()) {
        if (modifier == nullptr || modifier->GetCalculators().empty()) {
            continue;
        }
        COrvaneGameModifierInstance* instance = MakeModifierInstance(modifier);
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: CImprovement: failed to create a city modifier instance for modifier %s from "
                             "improvement %s",
                             modifier->GetInternalName(), GetName().c_str());
            continue;
        }
        if (city != nullptr) {
            instance->BindCityValueOwner(city, "OwnerCity");
        }
        m_CityModifierInstances.push_back(instance);   // the maker's reference
    }
    if (city != nullptr) {
        city->Release();
    }
}

void CImprovement::ReleaseCityModifierInstances()
{
    for (COrvaneGameModifierInstance* instance : m_CityModifierInstances) {
        instance->Release();
    }
    m_CityModifierInstances.clear();
}

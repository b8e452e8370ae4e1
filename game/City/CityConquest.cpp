// What a city loses when it falls: the enchantments its owner's spells put
// on it and the guardians that only defend for the founding owner.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <vector>

void CCity::RemoveSpellModifiers()
{
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    std::vector<COrvaneGameModifierInstance*> spells;
    GetSpellModifierInstances(spells);
    for (COrvaneGameModifierInstance* instance : spells) {
        SmartPtr<COrvaneGameModifierInstance> held;
        held.Attach(instance);
        // Undone as it leaves; the other instances keep their order.
        RemoveModifierInstance(instance);
        instance->SetEnded(1);
    }
}

void CCity::DestroyGuardians()
{
    // Collected first: destroying a unit takes it out of the hub's group.
    std::vector<SmartPtr<CUnit>> guardians;
    CSelectableObject* hub = PeekHubGroup();
    for (uint32_t i = 0; hub != nullptr && i < hub->GetGroupedObjectCount(); ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(hub->GetGroupedObject(i));
        CUnit* unit = AsCityUnit(object.Get());
        if (unit != nullptr && unit->IsCityGuardian()) {
            guardians.emplace_back(unit);
        }
    }
    for (const SmartPtr<CUnit>& guardian : guardians) {
        guardian->Destroy(1, 1);
    }
}

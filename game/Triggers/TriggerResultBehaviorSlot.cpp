/*
 * Keeps one counted reference to a unit behaviour: CreateChild makes and names the object,
 * AddChild filters by type and passes it to Set, and the destructor drops the reference.
 */
#include "game/Triggers/TriggerResultBehaviorSlot.h"

#include "engine/Core/ContainerUtils.h"
#include "game/AI/AIUnitBehavior.h"

CTriggerResultBehaviorSlot::~CTriggerResultBehaviorSlot()
{
    ReleaseAndNull(m_Behavior);
}

CDataDefObject* CTriggerResultBehaviorSlot::CreateChild(const char* tag, const char* name)
{
    CAIUnitBehavior* behavior = CreateAIUnitBehavior(tag);
    if (behavior != nullptr && name != nullptr && *name != '\0') {
        behavior->SetInternalName(name, 1);
    }
    return behavior;
}

int CTriggerResultBehaviorSlot::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    if (auto* behavior = dynamic_cast<CAIUnitBehavior*>(child)) {
        Set(behavior);
    }
    return 1;
}

void CTriggerResultBehaviorSlot::Set(CAIUnitBehavior* behavior)
{
    // The new reference is taken before the old one is dropped, so setting the behaviour already
    // held cannot destroy it in between.
    if (behavior != nullptr) {
        behavior->AddRef();
    }
    ReleaseAndNull(m_Behavior);
    m_Behavior = behavior;
}

#pragma once

#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/World/World.h"

#include <cstdint>

// The common shape of every world post once its guard passed: without a
// centre nothing is built; a record that cannot be allocated leaves the
// event without one; the centre takes the record over. makeRecord returns
// a CEventData* allocated with new, or null.
template <typename MakeRecord>
int PostWorldEvent(const CWorld& world, const char* eventName, MakeRecord makeRecord)
{
    CGameEventCenter* center = GetGameEventCenter();
    if (center == nullptr) {
        return 0;
    }
    CEventData* record = makeRecord();
    CEvent event(eventName, record);
    center->PostTo(static_cast<uint32_t>(world.GetListenerID()), event);
    return 1;
}

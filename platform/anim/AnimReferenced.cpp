/*
 * Drops a reference atomically; the call that finds the count at 1 deletes the object.
 */
#include "platform/anim/AnimReferenced.h"

namespace platform::anim
{
void CAnimReferenced::RemoveReference()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}
} // namespace platform::anim

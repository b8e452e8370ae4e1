#pragma once

#include <cstdint>

// The query-interface base of the engine's graphics objects. An object hands
// out one further interface of its own for exactly one interface id (the ids
// are in engine/Renderer/GFXInterfaceIds.h); the renderer uses that to reach
// the device object inside an engine object, so code above the renderer
// never needs to know what is inside.
//
// Counting follows CCoreRefCount: a new object starts at count 0, whoever
// stores a pointer holds a reference, and the Release that leaves 0 deletes
// the object unless it is kept alive. Implementations embed the count by
// deriving from CCoreRefCount as well (see CoreUnknownImpl.h).
class ICoreUnknown
{
public:
    // True and the interface, with a reference added, for the id this object
    // answers; false and null for any other id or a null out pointer.
    virtual bool QueryInterface(uint32_t interfaceId, void** out) = 0;
    // Both return the new count.
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
    // A nonzero word keeps the object alive at count 0.
    virtual void SetKeepAlive(int32_t keepAlive) = 0;
    virtual ~ICoreUnknown() = default;
};

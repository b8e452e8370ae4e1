#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>

// The counting half of an ICoreUnknown implementation, shared by every class
// with one or more such interfaces: CCoreUnknownImpl<IGFXBuffer, IGFXBuffer9>
// derives from each interface and from CCoreRefCount, and its four counting
// operations override every interface's at once, so all interfaces of one
// object share one count. The class still supplies QueryInterface.
//
// The Release that leaves 0 deletes the whole object through CCoreRefCount's
// virtual destructor.
template <class... TInterfaces>
class CCoreUnknownImpl : public TInterfaces..., public CCoreRefCount
{
public:
    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }
    int32_t GetRefCount() const override { return CCoreRefCount::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CCoreRefCount::SetKeepAlive(keepAlive); }
};

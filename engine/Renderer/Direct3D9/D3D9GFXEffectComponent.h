#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXEffect9.h"

#include <cstdint>
#include <string>

class CGFXEffect9;
class CGFXEffectRuntime;

// What the parameter, technique and pass objects share: a name, a kind, the
// handle of their part inside the effect runtime and a reference to their
// effect, which DetachEffect drops (the effect does it when it lets its
// components go, so the two never keep each other alive).
template <class TEngine, class T9>
class CGFXEffectComponentImpl : public CCoreUnknownImpl<TEngine, T9>
{
public:
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out == nullptr) {
            return false;
        }
        if (interfaceId != m_InterfaceId) {
            *out = nullptr;
            return false;
        }
        this->AddRef();
        *out = static_cast<T9*>(this);
        return true;
    }

    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    const char* GetName() const override { return m_Name.c_str(); }
    uint32_t GetComponentKind() const override { return m_Kind; }
    GFXEffectHandle GetD3DXHandle() const override { return m_Handle; }
    void DetachEffect() override;

    // Borrowed; null once detached.
    CGFXEffect9* GetEffect() const { return m_Effect; }
    // The runtime of the owning effect, borrowed; null once detached.
    CGFXEffectRuntime* GetRuntime() const;
    // Set by the effect for the components it keeps in its tables: their
    // reference is the effect's own, given back through OnComponentDetached.
    void SetInTable() { m_InTable = true; }

protected:
    // Takes a reference to the effect (which may be null).
    CGFXEffectComponentImpl(uint32_t kind, uint32_t interfaceId, CGFXEffect9* effect, GFXEffectHandle handle);
    ~CGFXEffectComponentImpl() override { DetachEffect(); }

private:
    std::string m_Name;
    uint32_t m_Kind;
    uint32_t m_InterfaceId;
    CGFXEffect9* m_Effect = nullptr;   // one reference
    GFXEffectHandle m_Handle = 0;
    bool m_InTable = false;
};

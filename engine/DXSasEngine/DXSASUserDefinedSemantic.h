#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <string>

// A value an application supplies to every effect parameter whose semantic
// carries its name (compared without regard to case), beside the standard
// semantics the engine fills itself. The value kind says how much of the
// four floats the parameter gets. Made by CreateDXSASUserDefinedSemantic and
// handed to an engine with AddUserDefinedSemantic before the effects that
// name it load. Graphics thread only, like the engine that reads it.
class CDXSASUserDefinedSemantic : public CCoreRefCount
{
public:
    enum EValueKind : int32_t
    {
        VALUE_BOOL = 1,     // x is true when not 0
        VALUE_INT = 2,      // x with its fraction dropped
        VALUE_FLOAT = 3,    // x
        VALUE_FLOAT2 = 4,   // x, y
        VALUE_FLOAT3 = 5,   // x, y, z
        VALUE_FLOAT4 = 6,   // x, y, z, w
    };

    // A kind outside 1..6 is kept; the engine then sets nothing for it.
    CDXSASUserDefinedSemantic(const std::string& name, const GFXVector4& value, int32_t kind);
    CDXSASUserDefinedSemantic(const CDXSASUserDefinedSemantic&) = delete;
    CDXSASUserDefinedSemantic& operator=(const CDXSASUserDefinedSemantic&) = delete;

    const std::string& GetName() const { return m_Name; }
    // Changes reach the parameters at the next PreEffectRender.
    void SetValue(const GFXVector4& value) { m_Value = value; }
    const GFXVector4& GetValue() const { return m_Value; }
    int32_t GetValueKind() const { return m_Kind; }

private:
    std::string m_Name;
    GFXVector4 m_Value;
    int32_t m_Kind;
};

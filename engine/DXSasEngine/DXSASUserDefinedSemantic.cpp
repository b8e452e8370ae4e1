/*
 * Stores the name, value and kind as given, with no check on any.
 */
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"

CDXSASUserDefinedSemantic::CDXSASUserDefinedSemantic(const std::string& name, const GFXVector4& value,
                                                     int32_t kind)
    : m_Name(name), m_Value(value), m_Kind(kind)
{
}

/*
 * Manages the one counted reference an info holds to its effect parameter, and stores each bound
 * together with its presence flag.
 */
#include "engine/DXSasEngine/DXSASParamInfo.h"

#include "engine/Renderer/IGFXEffect.h"

CDXSASParamInfo::~CDXSASParamInfo()
{
    SetParameter(nullptr);
}

void CDXSASParamInfo::SetParameter(IGFXEffectParameter* parameter)
{
    // Add before release: if the same parameter is set again, releasing first could destroy it.
    if (parameter != nullptr) {
        parameter->AddRef();
    }
    if (m_Parameter != nullptr) {
        m_Parameter->Release();
    }
    m_Parameter = parameter;
}

IGFXEffectParameter* CDXSASParamInfo::GetParameter() const
{
    if (m_Parameter != nullptr) {
        m_Parameter->AddRef();
    }
    return m_Parameter;
}

void CDXSASParamInfo::SetUIMin(const GFXVector4& value)
{
    m_UIMin = value;
    m_HasUIMin = 1;
}

void CDXSASParamInfo::SetUIMax(const GFXVector4& value)
{
    m_UIMax = value;
    m_HasUIMax = 1;
}

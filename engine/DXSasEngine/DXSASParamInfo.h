#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <string>

class IGFXEffectParameter;

// What an effect-script effect keeps of one of its parameters: the semantic
// id through which the engine supplies its value, and the user-interface
// data of its "uiname", "uiwidget", "uimin", "uimax" and "uistep"
// annotations. Made by CreateDXSASParamInfo; graphics thread only.
class CDXSASParamInfo : public CCoreRefCount
{
public:
    CDXSASParamInfo() = default;
    // Releases the parameter.
    ~CDXSASParamInfo() override;
    CDXSASParamInfo(const CDXSASParamInfo&) = delete;
    CDXSASParamInfo& operator=(const CDXSASParamInfo&) = delete;

    // Keeps the parameter with a reference, releasing the one held before.
    void SetParameter(IGFXEffectParameter* parameter);
    // With a reference for the caller; null when none.
    IGFXEffectParameter* GetParameter() const;
    // Borrowed: the info keeps it alive.
    IGFXEffectParameter* PeekParameter() const { return m_Parameter; }

    void SetSemantic(int32_t id) { m_Semantic = id; }
    int32_t GetSemantic() const { return m_Semantic; }
    void SetWidget(DXSASUIWidgetTypes kind) { m_Widget = kind; }
    DXSASUIWidgetTypes GetWidget() const { return m_Widget; }
    void SetUIName(const std::string& name) { m_UIName = name; }
    const std::string& GetUIName() const { return m_UIName; }

    // The bounds also record that they are present; the step does not.
    void SetUIMin(const GFXVector4& value);
    void SetUIMax(const GFXVector4& value);
    void SetUIStep(const GFXVector4& value) { m_UIStep = value; }
    int HasUIMin() const { return m_HasUIMin; }
    int HasUIMax() const { return m_HasUIMax; }
    const GFXVector4& GetUIMin() const { return m_UIMin; }
    const GFXVector4& GetUIMax() const { return m_UIMax; }
    const GFXVector4& GetUIStep() const { return m_UIStep; }

private:
    int32_t m_Semantic = DXSAS_SEMANTIC_NONE;
    IGFXEffectParameter* m_Parameter = nullptr;   // one reference
    std::string m_UIName;
    DXSASUIWidgetTypes m_Widget = DXSAS_UIWIDGET_NONE;
    GFXVector4 m_UIMin;
    GFXVector4 m_UIMax;
    GFXVector4 m_UIStep;
    int m_HasUIMin = 0;
    int m_HasUIMax = 0;
};

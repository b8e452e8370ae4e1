#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASScriptCommand.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>

class CEffectWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;

// The commands of the script language that resolve arguments of their own;
// the others (loop type, loop update, loop end, render port, script
// signature, script external, geometry list, hint) are plain
// CDXSASScriptCommands. Each Update names its failures with its class in the
// log line. Graphics thread only, like every script command.

// "LoopByCount=Passes": the loop runs as often as the parameter says.
class CDXSASScriptLoopByCount : public CDXSASScriptCommand
{
public:
    explicit CDXSASScriptLoopByCount(CEffectWrapper* wrapper);
    int Update() override;
    int32_t GetCount() const { return m_Count; }

private:
    int32_t m_Count = 0;
};

// "LoopGetCount=Count" and "LoopGetIndex=Index": the parameter the loop's
// count or its remaining passes are written to.
class CDXSASScriptLoopParameter : public CDXSASScriptCommand
{
public:
    // type: DXSAS_COMMAND_LOOPGETCOUNT or DXSAS_COMMAND_LOOPGETINDEX.
    CDXSASScriptLoopParameter(int32_t type, CEffectWrapper* wrapper);
    ~CDXSASScriptLoopParameter() override;
    int Update() override;
    // Borrowed; null until resolved.
    IGFXEffectParameter* PeekParameter() const { return m_Parameter.Get(); }

private:
    SmartPtr<IGFXEffectParameter> m_Parameter;
};

// "RenderColorTarget0=Glow": the texture parameter whose target colour
// target 0 becomes; an empty option ("RenderColorTarget0=;") the default one.
class CDXSASScriptRenderColorTarget : public CDXSASScriptCommand
{
public:
    explicit CDXSASScriptRenderColorTarget(CEffectWrapper* wrapper);
    ~CDXSASScriptRenderColorTarget() override;
    int Update() override;
    IGFXEffectParameter* PeekParameter() const { return m_Parameter.Get(); }

private:
    SmartPtr<IGFXEffectParameter> m_Parameter;
};

// "RenderDepthStencilTarget=Depth": the texture parameter whose depth
// surface becomes the depth target; an empty option keeps the one resolved
// before.
class CDXSASScriptRenderDepthStencilTarget : public CDXSASScriptCommand
{
public:
    explicit CDXSASScriptRenderDepthStencilTarget(CEffectWrapper* wrapper);
    ~CDXSASScriptRenderDepthStencilTarget() override;
    int Update() override;
    IGFXEffectParameter* PeekParameter() const { return m_Parameter.Get(); }

private:
    SmartPtr<IGFXEffectParameter> m_Parameter;
};

// "Technique=Main": resolved on every run, since a selector may pick
// another technique each time; technique names compare exactly.
class CDXSASScriptTechnique : public CDXSASScriptCommand
{
public:
    explicit CDXSASScriptTechnique(CEffectWrapper* wrapper);
    ~CDXSASScriptTechnique() override;
    int Update() override;
    // Borrowed; held from the update until the interpreter has run the
    // technique's script (ReleaseTechnique).
    IGFXEffectTechnique* PeekTechnique() const { return m_Technique.Get(); }
    void ReleaseTechnique();

private:
    SmartPtr<IGFXEffectTechnique> m_Technique;
};

// "Pass=p0": the number of the pass of that name in the technique whose
// script holds the command; resolved on every run. A name that matches no
// pass keeps the number found before (-1 at first).
class CDXSASScriptPass : public CDXSASScriptCommand
{
public:
    CDXSASScriptPass(CEffectWrapper* wrapper, int32_t techniqueIndex);
    int Update() override;
    int32_t GetPassNumber() const { return m_PassNumber; }
    int32_t GetTechniqueIndex() const { return m_TechniqueIndex; }

private:
    int32_t m_PassNumber = -1;
    int32_t m_TechniqueIndex;
};

// "Draw=Buffer": what the pass running draws.
class CDXSASScriptDraw : public CDXSASScriptCommand
{
public:
    static constexpr int32_t DRAW_UNRESOLVED = 0;
    static constexpr int32_t DRAW_SCENE = 1;
    static constexpr int32_t DRAW_GEOMETRY = 2;
    static constexpr int32_t DRAW_BUFFER = 3;
    static constexpr int32_t DRAW_OTHER = 4;   // draws nothing ("Draw=Quad")

    CDXSASScriptDraw(CEffectWrapper* wrapper, int32_t techniqueIndex);
    int Update() override;
    int32_t GetDrawType() const { return m_DrawType; }
    int32_t GetTechniqueIndex() const { return m_TechniqueIndex; }

private:
    int32_t m_DrawType = DRAW_UNRESOLVED;
    int32_t m_TechniqueIndex;
};

// "Clear=Color", "Clear=Depth", "Clear=Stencil" (a digit after the word is
// ignored). An unknown word updates, and fails when it runs.
class CDXSASScriptClear : public CDXSASScriptCommand
{
public:
    static constexpr int32_t CLEAR_UNRECOGNISED = 0;
    static constexpr int32_t CLEAR_COLOR = 1;
    static constexpr int32_t CLEAR_DEPTH = 2;
    static constexpr int32_t CLEAR_STENCIL = 3;

    explicit CDXSASScriptClear(CEffectWrapper* wrapper);
    int Update() override;
    int32_t GetClearType() const { return m_ClearType; }

private:
    int32_t m_ClearType = CLEAR_UNRECOGNISED;
};

// "ClearSetColor=Background": the colour parameter's value, read at update.
class CDXSASScriptClearSetColor : public CDXSASScriptCommand
{
public:
    explicit CDXSASScriptClearSetColor(CEffectWrapper* wrapper);
    int Update() override;
    // Red, green, blue, alpha.
    const GFXVector4& GetColor() const { return m_Color; }

private:
    GFXVector4 m_Color;
};

// "ClearSetDepth=Far" and "ClearSetStencil=Mask": a float parameter's value,
// read at update (the stencil loses its fraction when it is used).
class CDXSASScriptClearSetValue : public CDXSASScriptCommand
{
public:
    // type: DXSAS_COMMAND_CLEARSETDEPTH or DXSAS_COMMAND_CLEARSETSTENCIL.
    CDXSASScriptClearSetValue(int32_t type, CEffectWrapper* wrapper);
    int Update() override;
    float GetValue() const { return m_Value; }

private:
    float m_Value = 0.0f;
};

// A command the engine's user registered, by its name, with the functions
// of its registration.
class CDXSASScriptUserDefined : public CDXSASScriptCommand
{
public:
    explicit CDXSASScriptUserDefined(CEffectWrapper* wrapper);
    // The update function's result; 1 without one.
    int Update() override;
    void SetFunctions(CDXSASEngine::UserCommandUpdateFunction update,
                      CDXSASEngine::UserCommandExecuteFunction execute);
    CDXSASEngine::UserCommandExecuteFunction GetExecuteFunction() const { return m_Execute; }

private:
    CDXSASEngine::UserCommandUpdateFunction m_Update = nullptr;
    CDXSASEngine::UserCommandExecuteFunction m_Execute = nullptr;
};

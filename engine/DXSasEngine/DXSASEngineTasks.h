#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"

#include <cstdint>
#include <string>

class CDXSASEffect;
class CDepthStencilSurfaceWrapper;
class CEffectWrapper;
class CSurfaceWrapper;
class CTextureWrapper;

// The draw tasks of the effect-script engine. Its queued operations pack
// their arguments into one of these and hand it to the draw manager; on the
// graphics thread the task calls the engine's immediate ("Now") form with
// them, once: a failing call logs its own line and is not retried. Two
// more are the engine's own: the clear of an engine the collector drops,
// and the retry of an effect whose file was still loading when it was
// added.
//
// Every task holds a reference to its engine (null allowed: such a task
// completes without doing anything) and to each counted object it was
// given, and copies its texts at construction, so the caller's buffers and
// references may go at once. Made on any thread, performed on the graphics
// thread in queue order.

// A text copied for a task; a null one stays null for the call.
class CDXSASTaskText
{
public:
    explicit CDXSASTaskText(const char* text) : m_Present(text != nullptr), m_Text(text != nullptr ? text : "") {}
    const char* Get() const { return m_Present ? m_Text.c_str() : nullptr; }

private:
    bool m_Present;
    std::string m_Text;
};

// Tries the effect's Init once a task pass until it succeeds; after the
// tenth failure of its own it logs "CDXSASInitEffectTask failed 10
// attempts.  Terminating task." and gives up, the effect staying in its
// engine uninitialised.
class CDXSASInitEffectTask : public CDrawManagerTask
{
public:
    static constexpr uint32_t MAX_FAILURES = 10;

    CDXSASInitEffectTask(CDXSASEffect* effect, CDXSASEngine* engine);
    ~CDXSASInitEffectTask() override;
    const char* GetTaskName() const override { return "DXSASInitEffectTask"; }
    bool PerformTask() override;
    uint32_t GetFailures() const { return m_Failures; }

private:
    SmartPtr<CDXSASEffect> m_Effect;
    SmartPtr<CDXSASEngine> m_Engine;
    uint32_t m_Failures = 0;
};

// The engine's Clear(0). Its reference keeps a dropped engine alive until
// the clear has run.
class CDXSASEngineClearTask : public CDrawManagerTask
{
public:
    explicit CDXSASEngineClearTask(CDXSASEngine* engine) : m_Engine(engine) {}
    const char* GetTaskName() const override { return "DXSASEngineClearTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CDXSASEngine> m_Engine;
};

class CDXSASEngineAddEffectTask : public CDrawManagerTask
{
public:
    CDXSASEngineAddEffectTask(CDXSASEngine* engine, CEffectWrapper* wrapper, const char* name, int32_t enabled);
    ~CDXSASEngineAddEffectTask() override;
    const char* GetTaskName() const override { return "DXSASEngineAddEffectTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CDXSASEngine> m_Engine;
    SmartPtr<CEffectWrapper> m_Wrapper;
    CDXSASTaskText m_Name;
    int32_t m_Enabled;
};

class CDXSASEngineEnableEffectTask : public CDrawManagerTask
{
public:
    CDXSASEngineEnableEffectTask(CDXSASEngine* engine, const char* name, int32_t enabled)
        : m_Engine(engine), m_Name(name), m_Enabled(enabled)
    {
    }
    const char* GetTaskName() const override { return "DXSASEngineEnableEffectTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CDXSASEngine> m_Engine;
    CDXSASTaskText m_Name;
    int32_t m_Enabled;
};

// The five UI value tasks share their names and differ in the value.
class CDXSASEngineUIValueTask : public CDrawManagerTask
{
protected:
    CDXSASEngineUIValueTask(CDXSASEngine* engine, const char* effectName, const char* uiName)
        : m_Engine(engine), m_EffectName(effectName), m_UIName(uiName)
    {
    }

    SmartPtr<CDXSASEngine> m_Engine;
    CDXSASTaskText m_EffectName;
    CDXSASTaskText m_UIName;
};

class CDXSASEngineSetEffectUIParameterValueBoolTask : public CDXSASEngineUIValueTask
{
public:
    CDXSASEngineSetEffectUIParameterValueBoolTask(CDXSASEngine* engine, const char* effectName, const char* uiName,
                                                  int32_t value)
        : CDXSASEngineUIValueTask(engine, effectName, uiName), m_Value(value)
    {
    }
    const char* GetTaskName() const override { return "DXSASEngineSetEffectUIParameterValueBoolTask"; }
    bool PerformTask() override;

private:
    int32_t m_Value;
};

class CDXSASEngineSetEffectUIParameterValueFloatTask : public CDXSASEngineUIValueTask
{
public:
    CDXSASEngineSetEffectUIParameterValueFloatTask(CDXSASEngine* engine, const char* effectName, const char* uiName,
                                                   float value)
        : CDXSASEngineUIValueTask(engine, effectName, uiName), m_Value(value)
    {
    }
    const char* GetTaskName() const override { return "DXSASEngineSetEffectUIParameterValueFloatTask"; }
    bool PerformTask() override;

private:
    float m_Value;
};

class CDXSASEngineSetEffectUIParameterValueFloat3Task : public CDXSASEngineUIValueTask
{
public:
    CDXSASEngineSetEffectUIParameterValueFloat3Task(CDXSASEngine* engine, const char* effectName, const char* uiName,
                                                    float x, float y, float z)
        : CDXSASEngineUIValueTask(engine, effectName, uiName)
    {
        m_Value.x = x;
        m_Value.y = y;
        m_Value.z = z;
    }
    const char* GetTaskName() const override { return "DXSASEngineSetEffectUIParameterValueFloat3Task"; }
    bool PerformTask() override;

private:
    GFXVector3 m_Value;
};

class CDXSASEngineSetEffectUIParameterValueColorTask : public CDXSASEngineUIValueTask
{
public:
    CDXSASEngineSetEffectUIParameterValueColorTask(CDXSASEngine* engine, const char* effectName, const char* uiName,
                                                   float red, float green, float blue, float alpha)
        : CDXSASEngineUIValueTask(engine, effectName, uiName)
    {
        m_Value.r = red;
        m_Value.g = green;
        m_Value.b = blue;
        m_Value.a = alpha;
    }
    const char* GetTaskName() const override { return "DXSASEngineSetEffectUIParameterValueColorTask"; }
    bool PerformTask() override;

private:
    GFXColorValue m_Value;
};

class CDXSASEngineSetEffectUIParameterValueTextureTask : public CDXSASEngineUIValueTask
{
public:
    CDXSASEngineSetEffectUIParameterValueTextureTask(CDXSASEngine* engine, const char* effectName,
                                                     const char* uiName, CTextureWrapper* texture);
    ~CDXSASEngineSetEffectUIParameterValueTextureTask() override;
    const char* GetTaskName() const override { return "DXSASEngineSetEffectUIParameterValueTextureTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CTextureWrapper> m_Texture;
};

class CDXSASEngineAddUserDefinedCommandTask : public CDrawManagerTask
{
public:
    CDXSASEngineAddUserDefinedCommandTask(CDXSASEngine* engine, const char* name,
                                          CDXSASEngine::UserCommandUpdateFunction update,
                                          CDXSASEngine::UserCommandExecuteFunction execute)
        : m_Engine(engine), m_Name(name), m_Update(update), m_Execute(execute)
    {
    }
    // The name keeps its missing "Engine": log readers match it so.
    const char* GetTaskName() const override { return "DXSASAddUserDefinedCommandTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CDXSASEngine> m_Engine;
    CDXSASTaskText m_Name;
    CDXSASEngine::UserCommandUpdateFunction m_Update;
    CDXSASEngine::UserCommandExecuteFunction m_Execute;
};

// The engine's SetBackBuffer and SetDepthBuffer: the surfaces its chain
// ends in (a view drawn into a texture), or the device's own for null.
class CDXSASEngineSetSurfacesTask : public CDrawManagerTask
{
public:
    CDXSASEngineSetSurfacesTask(CDXSASEngine* engine, bool depth, CSurfaceWrapper* colour,
                                CDepthStencilSurfaceWrapper* depthSurface);
    ~CDXSASEngineSetSurfacesTask() override;
    const char* GetTaskName() const override { return "DXSASEngineSetSurfacesTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CDXSASEngine> m_Engine;
    bool m_Depth;
    SmartPtr<CSurfaceWrapper> m_Colour;
    SmartPtr<CDepthStencilSurfaceWrapper> m_DepthSurface;
};

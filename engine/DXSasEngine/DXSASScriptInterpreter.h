#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <deque>
#include <vector>

class CDXSASEffect;
class CDXSASEngine;
class CDXSASScript;
class CDXSASScriptCommand;
class CDXSASScriptInstructionPointer;
class CEffectWrapper;
class IScene;

// Turns effect-script text into scripts of commands, and runs one frame of
// an engine's effect chain: the global script of the topmost enabled scene
// effect, whose commands nest into the scripts of its techniques and passes
// and, through "ScriptExternal", into the effect below it, down to the
// scene. Every target, clear and draw is the engine's to carry out; the
// interpreter only walks the scripts.
//
// One per engine, made by CreateDXSASScriptInterpreter in the engine's Init.
// It runs on the rendering thread, where the engine runs, and takes no lock.
class CDXSASScriptInterpreter : public CCoreRefCount
{
public:
    // How deep scripts may nest (levels on the call stack). A script that
    // names itself, or effects that name each other, stop here with an
    // "ERROR" line instead of exhausting the stack.
    static constexpr size_t MAX_CALL_DEPTH = 32;

    CDXSASScriptInterpreter() = default;
    // Releases the effects and any level still on the call stack.
    ~CDXSASScriptInterpreter() override;
    CDXSASScriptInterpreter(const CDXSASScriptInterpreter&) = delete;
    CDXSASScriptInterpreter& operator=(const CDXSASScriptInterpreter&) = delete;

    // A new script with a reference for the caller, or null (logged): one
    // statement that does not parse voids the whole script. techniqueIndex
    // is -1 for an effect's global script, else the technique whose script
    // or pass script the text is; "Pass" and "Draw" look there.
    CDXSASScript* ParseScript(CDXSASEngine* engine, const char* text, CEffectWrapper* wrapper,
                              int32_t techniqueIndex);

    // Runs the chain of the engine's enabled scene effects: 1 when a global
    // script was started, 0 (logged unless there was no such effect) when
    // none. The call stack is empty again afterwards.
    int RunScript(IScene* scene, CDXSASEngine* engine);
    // Runs the level at the front of the call stack to its end: 1, or 0
    // (logged) when a command failed. Either way the level is popped and
    // released. The commands that nest call it again.
    int ExecuteScript(IScene* scene, CDXSASEngine* engine);

    // The effect stack, bottom first, rebuilt by every RunScript.
    void ClearEffectStack();
    // With a reference for the caller; null out of range.
    CDXSASEffect* GetEffectAt(int32_t position) const;
    // The engine's enabled effects whose global script is of the scene or
    // sceneorobject class, in the engine's order.
    void BuildEffectStack(CDXSASEngine* engine);
    int32_t GetEffectStackSize() const { return int32_t(m_EffectStack.size()); }

    size_t GetCallDepth() const { return m_CallStack.size(); }

    // Set by "ClearSetColor", "ClearSetDepth" and "ClearSetStencil", kept
    // from run to run; black with alpha 0, depth 1 and stencil 0 before the
    // first of them.
    const GFXVector4& GetClearColor() const { return m_ClearColor; }
    float GetClearDepth() const { return m_ClearDepth; }
    int32_t GetClearStencil() const { return m_ClearStencil; }

private:
    // A new level for a nesting command ("Technique", "Pass",
    // "ScriptExternal"), its script set: pushed and run. ExecuteScript's
    // result; 0 (logged once a run) when the depth limit is reached.
    int RunNestedLevel(IScene* scene, CDXSASEngine* engine, CDXSASScriptInstructionPointer* pointer,
                       const char* command);

    // The execution of one command of the front level, by kind; each 1, or
    // 0 (logged) when the level must stop.
    struct SDXSASLevel
    {
        CDXSASScriptInstructionPointer& pointer;
        CDXSASEffect& effect;
        CEffectWrapper& wrapper;
    };
    int ExecuteCommand(IScene* scene, CDXSASEngine* engine, const SDXSASLevel& level, CDXSASScriptCommand& command);
    int ExecuteLoopCommand(const SDXSASLevel& level, CDXSASScriptCommand& command);
    int ExecuteTargetCommand(CDXSASEngine* engine, const SDXSASLevel& level, CDXSASScriptCommand& command);
    int ExecuteNestingCommand(IScene* scene, CDXSASEngine* engine, const SDXSASLevel& level,
                              CDXSASScriptCommand& command);
    int ExecuteDrawCommand(CDXSASEngine* engine, const SDXSASLevel& level, CDXSASScriptCommand& command);
    int ExecuteClearCommand(CDXSASEngine* engine, CDXSASScriptCommand& command);
    int ExecuteUserCommand(CDXSASEngine* engine, const SDXSASLevel& level, CDXSASScriptCommand& command);

    GFXVector4 m_ClearColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_ClearDepth = 1.0f;
    int32_t m_ClearStencil = 0;
    std::vector<SmartPtr<CDXSASEffect>> m_EffectStack;
    // Front: the level that runs. One reference each.
    std::deque<SmartPtr<CDXSASScriptInstructionPointer>> m_CallStack;
    // Set when a run hit the depth limit: every level above then ends, so
    // a script that names itself twice does not run 2^32 times.
    bool m_DepthExceeded = false;
};

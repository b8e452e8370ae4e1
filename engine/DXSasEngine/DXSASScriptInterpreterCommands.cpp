// The execution side of the script commands: what the interpreter does
// with a command of each type once its Update has resolved it.
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommands.h"
#include "engine/DXSasEngine/DXSASScriptInstructionPointer.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"

#include <cmath>
#include <span>
#include <string>

namespace
{
// Takes over the reference that GetEffectObject returns, so it is released when the caller's
// pointer goes out of scope. The result can be null, and each caller below tests it.
SmartPtr<IGFXEffect> TakeDXSASLevelEffect(CEffectWrapper& wrapper)
{
    SmartPtr<IGFXEffect> effect;
    effect.Attach(wrapper.GetEffectObject());
    return effect;
}

// A new level on the same effect, starting at its first command.
SmartPtr<CDXSASScriptInstructionPointer> MakeDXSASLevel(int32_t effectPosition, int32_t passNumber)
{
    SmartPtr<CDXSASScriptInstructionPointer> pointer;
    pointer.Attach(CreateDXSASScriptInstructionPointer());
    // The other fields keep their defaults: instruction 0 and no loop. A loop running in the
    // calling level is therefore unknown to the new one, and a "LoopEnd" there without a loop of
    // its own is an error. The level has no commands until the caller sets its script.
    if (pointer) {
        pointer->m_EffectPosition = effectPosition;
        pointer->m_PassNumber = passNumber;
    }
    return pointer;
}
} // namespace

// Picks the handler by the command's type. The handlers cast the command to its class on the
// strength of that type alone, so a type sent to the wrong group would be read as another class or
// run as the group's default case. A result of 0 ends the level, which is why commands that do
// nothing answer 1.
int CDXSASScriptInterpreter::ExecuteCommand(IScene* scene, CDXSASEngine* engine, const SDXSASLevel& level,
                                            CDXSASScriptCommand& command)
{
    switch (command.GetType()) {
    case DXSAS_COMMAND_LOOPBYCOUNT:
    case DXSAS_COMMAND_LOOPGETCOUNT:
    case DXSAS_COMMAND_LOOPGETINDEX:
    case DXSAS_COMMAND_LOOPEND:
        return ExecuteLoopCommand(level, command);
    case DXSAS_COMMAND_RENDERCOLORTARGET:
    case DXSAS_COMMAND_RENDERDEPTHSTENCILTARGET:
        return ExecuteTargetCommand(engine, level, command);
    case DXSAS_COMMAND_TECHNIQUE:
    case DXSAS_COMMAND_PASS:
    case DXSAS_COMMAND_SCRIPTEXTERNAL:
        return ExecuteNestingCommand(scene, engine, level, command);
    case DXSAS_COMMAND_DRAW:
        return ExecuteDrawCommand(engine, level, command);
    case DXSAS_COMMAND_CLEAR:
    case DXSAS_COMMAND_CLEARSETCOLOR:
    case DXSAS_COMMAND_CLEARSETDEPTH:
    case DXSAS_COMMAND_CLEARSETSTENCIL:
        return ExecuteClearCommand(engine, command);
    case DXSAS_COMMAND_USER_DEFINED:
        return ExecuteUserCommand(engine, level, command);
    case DXSAS_COMMAND_RENDERPORT:
        DXSASDebugTrace("CDXSASScriptInterpreter WARNING: RenderPort command is not implemented");
        return 1;
    // Nothing to execute, but their Update has already run in ExecuteScript and could have stopped
    // the level there.
    case DXSAS_COMMAND_LOOPBYTYPE:
    case DXSAS_COMMAND_LOOPUPDATE:
    case DXSAS_COMMAND_SCRIPTSIGNATURE:
    case DXSAS_COMMAND_GEOMETRYLIST:
    case DXSAS_COMMAND_HINT:
        return 1;
    default:
        DXSASDebugTrace("CDXSASScriptInterpreter WARNING: Unknown command in ExecuteScript. Ignoring");
        return 1;
    }
}

int CDXSASScriptInterpreter::ExecuteLoopCommand(const SDXSASLevel& level, CDXSASScriptCommand& command)
{
    CDXSASScriptInstructionPointer& pointer = level.pointer;
    switch (command.GetType()) {
    case DXSAS_COMMAND_LOOPBYCOUNT: {
        // A loop inside a loop of the same level replaces the outer one.
        const int32_t count = static_cast<CDXSASScriptLoopByCount&>(command).GetCount();
        pointer.m_LoopRemaining = count;
        // Keeps the full count for "LoopGetCount" while m_LoopRemaining counts down.
        pointer.m_LoopCount = count;
        // ExecuteScript has already moved the instruction on, so this is the command after the
        // loop command: for a "LoopByCount" at index 2 the body starts at 3.
        pointer.m_LoopStart = pointer.m_Instruction;
        return 1;
    }
    case DXSAS_COMMAND_LOOPGETCOUNT:
    case DXSAS_COMMAND_LOOPGETINDEX: {
        const bool count = command.GetType() == DXSAS_COMMAND_LOOPGETCOUNT;
        IGFXEffectParameter* parameter = static_cast<CDXSASScriptLoopParameter&>(command).PeekParameter();
        if (parameter == nullptr) {
            DXSASLogMessage(count ? "CDXSASScriptInterpreter ERROR: Failed to get parameter handle for LoopGetCount "
                                    "command in ExecuteScript"
                                  : "CDXSASScriptInterpreter ERROR: Failed to get parameter handle for LoopGetIndex "
                                    "command in ExecuteScript");
            return 0;
        }
        SmartPtr<IGFXEffect> effect = TakeDXSASLevelEffect(level.wrapper);
        if (!effect) {
            DXSASLogMessage(count ? "CDXSASScriptInterpreter ERROR: Failed to get effect from wrapper for LoopGetCount "
                                    "command in ExecuteScript"
                                  : "CDXSASScriptInterpreter ERROR: Failed to get effect from wrapper for LoopGetIndex "
                                    "command in ExecuteScript");
            return 0;
        }
        // The index counts down: the count on the first pass, 1 on the last.
        SetIntegerParam(effect.Get(), parameter, count ? pointer.m_LoopCount : pointer.m_LoopRemaining);
        // Selectors that read the parameter must see the new value.
        level.effect.MarkScriptsForUpdate();
        return 1;
    }
    default:   // DXSAS_COMMAND_LOOPEND
        if (pointer.m_LoopStart == CDXSASScriptInstructionPointer::NO_LOOP) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: LoopEnd command called before loop was started in "
                            "ExecuteScript");
            return 0;
        }
        // For a count of 3 the remaining count goes to 2 and 1, each time jumping back, and then
        // to 0: three runs of the body. A loop skipped for its count of 0 arrives here with 0,
        // goes to -1 and ends in the same branch.
        --pointer.m_LoopRemaining;
        if (pointer.m_LoopRemaining > 0) {
            pointer.m_Instruction = pointer.m_LoopStart;
        } else {
            // Clearing the start is what ends the loop for ExecuteScript. A start left set with 0
            // remaining would make it skip each command up to the next "LoopEnd".
            pointer.m_LoopStart = CDXSASScriptInstructionPointer::NO_LOOP;
            pointer.m_LoopRemaining = 0;
        }
        return 1;
    }
}

int CDXSASScriptInterpreter::ExecuteTargetCommand(CDXSASEngine* engine, const SDXSASLevel& level,
                                                  CDXSASScriptCommand& command)
{
    if (command.GetType() == DXSAS_COMMAND_RENDERDEPTHSTENCILTARGET) {
        SmartPtr<CDXSASTexture> texture;
        texture.Attach(level.effect.FindTextureForParameter(
            static_cast<CDXSASScriptRenderDepthStencilTarget&>(command).PeekParameter()));
        SmartPtr<CDepthStencilSurfaceWrapper> surface;
        // Without a texture, or when the texture gives no depth surface, the surface stays null,
        // and the engine is still called with that null.
        if (texture) {
            surface.Attach(texture->GetDepthStencilSurface());
        }
        // A target the engine cannot bind is its to log; the script goes on.
        engine->ScriptCommandSetDepthTarget(surface.Get());
        return 1;
    }

    SmartPtr<CDXSASTexture> texture;
    texture.Attach(
        level.effect.FindTextureForParameter(static_cast<CDXSASScriptRenderColorTarget&>(command).PeekParameter()));
    // The index comes from the keyword's suffix: "RenderColorTarget1" sets target 1. A null
    // texture is passed on as well, since that is how an empty option asks for the default target.
    engine->ScriptCommandSetColorTarget(uint32_t(command.GetIndex()), texture.Get());

    std::span<const SmartPtr<CDXSASParamInfo>> sizes;
    // An effect that has no such parameters is done here; the target is already set.
    if (!level.effect.GetViewportPixelSizeParameters(sizes)) {
        return 1;
    }
    SmartPtr<IGFXEffect> effect = TakeDXSASLevelEffect(level.wrapper);
    if (!effect) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get effect from wrapper for viewportpixelsize for "
                        "RenderColorTarget command in ExecuteScript");
        return 0;
    }
    // Asked only after the new colour target was handed to the engine, so that the parameters get
    // the size now in use. Reading it earlier would give them the size of the target before.
    const GFXVector2 size = engine->GetCurrentTargetSize();
    const float pixels[2] = {size.x, size.y};
    // Each parameter gets x first, then y: {1280, 720} for a target of 1280 by 720. The first one
    // that is missing or refuses the value stops the level; those before it keep the new size.
    for (const SmartPtr<CDXSASParamInfo>& info : sizes) {
        IGFXEffectParameter* parameter = info ? info->PeekParameter() : nullptr;
        if (parameter == nullptr || FAILED(parameter->SetFloatArray(pixels, 2))) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to set vector for viewportpixelsize for "
                            "RenderColorTarget command in ExecuteScript");
            return 0;
        }
    }
    return 1;
}

int CDXSASScriptInterpreter::ExecuteNestingCommand(IScene* scene, CDXSASEngine* engine, const SDXSASLevel& level,
                                                   CDXSASScriptCommand& command)
{
    CDXSASScriptInstructionPointer& pointer = level.pointer;
    switch (command.GetType()) {
    case DXSAS_COMMAND_TECHNIQUE: {
        auto& techniqueCommand = static_cast<CDXSASScriptTechnique&>(command);
        // Held for this execution only: a nested run of the same command
        // resolves its own.
        const SmartPtr<IGFXEffectTechnique> technique = techniqueCommand.PeekTechnique();
        // Must follow the copy above, which has taken its own reference by then. In the other
        // order the command could give up the last reference before this code held one.
        techniqueCommand.ReleaseTechnique();
        SmartPtr<CDXSASScript> script;
        if (technique) {
            script.Attach(level.effect.GetTechniqueScript(technique.Get()));
        }
        // Covers two cases with one message: the command holds no technique, or the effect has no
        // script for it.
        if (!script) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get technique script for Technique command in "
                            "ExecuteScript");
            return 0;
        }
        // Set before the nested level runs, because its "Pass" commands ask the effect for the
        // current technique. Nothing here puts the former one back afterwards.
        level.effect.SetCurrentTechnique(technique.Get());
        // The caller's pass number goes along, so a "Draw" in the technique's script that comes
        // before any "Pass" uses that number.
        SmartPtr<CDXSASScriptInstructionPointer> next = MakeDXSASLevel(pointer.m_EffectPosition, pointer.m_PassNumber);
        if (!next) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to allocate new instruction pointer for technique "
                            "script in ExecuteScript - out of memory");
            return 0;
        }
        next->SetScript(script.Get());
        // A technique that fails ends itself; the caller goes on.
        RunNestedLevel(scene, engine, next.Get(), "Technique");
        return 1;
    }
    case DXSAS_COMMAND_PASS: {
        // Stored in this level as well as in the new one, so a "Draw" that follows the "Pass" in
        // the same script draws with this pass too.
        pointer.m_PassNumber = static_cast<CDXSASScriptPass&>(command).GetPassNumber();
        SmartPtr<CDXSASScriptInstructionPointer> next = MakeDXSASLevel(pointer.m_EffectPosition, pointer.m_PassNumber);
        if (!next) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to allocate new instruction pointer for pass script "
                            "- out of memory");
            return 0;
        }
        // Only tests that the wrapper still has an effect; the reference is dropped at once.
        if (!TakeDXSASLevelEffect(level.wrapper)) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get effect from wrapper for Pass command in "
                            "ExecuteScript");
            return 0;
        }
        // The pass of the technique a "Technique" command made current (the
        // effect's first valid one before any did).
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(level.effect.GetCurrentTechnique());
        SmartPtr<CDXSASScript> script;
        // The number is -1 while the command's name has matched no pass. The sign test keeps that
        // from becoming pass 4294967295 in the cast; the script stays null and the level stops
        // with the message below.
        if (technique && pointer.m_PassNumber >= 0) {
            script.Attach(level.effect.GetPassScript(technique->GetPass(uint32_t(pointer.m_PassNumber), false)));
        }
        if (!script) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get pass script for pass %d for Pass command in "
                            "ExecuteScript",
                            pointer.m_PassNumber);
            return 0;
        }
        next->SetScript(script.Get());
        // The nested result is not passed on: a pass script that fails ends alone, and this script
        // continues unless the depth limit was hit.
        RunNestedLevel(scene, engine, next.Get(), "Pass");
        return 1;
    }
    default: {   // DXSAS_COMMAND_SCRIPTEXTERNAL
        // Position 0 is the bottom of the effect stack, so there is no effect left to hand over
        // to.
        if (pointer.m_EffectPosition == 0) {
            // The bottom of the chain draws what the chain processes.
            engine->RenderScene();
            return 1;
        }
        SmartPtr<CDXSASEffect> below;
        below.Attach(GetEffectAt(pointer.m_EffectPosition - 1));
        // One position lower, and pass 0 again, since a pass number of this effect says nothing
        // about the passes of another. From position 2 the chain goes to 1, then 0, and there the
        // scene is rendered.
        SmartPtr<CDXSASScriptInstructionPointer> next = MakeDXSASLevel(pointer.m_EffectPosition - 1, 0);
        // Without a level to run, the chain below is left out and this effect's script goes on.
        if (!below || !next) {
            return 1;
        }
        SmartPtr<CDXSASScript> script;
        script.Attach(below->GetGlobalScript());
        // Tested before the targets are pushed. From the push on there is no return before the
        // pop, so the two stay paired; a new early exit has to keep to that.
        if (!script) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get global script for next DXSAS effect for "
                            "ScriptExternal command in ExecuteScript");
            return 0;
        }
        next->SetScript(script.Get());
        // The effect below draws into this one's targets, then they come back.
        engine->PushRenderTargetSet();
        // Prepares the effect below once the targets are saved, as RunScript prepares the top
        // effect before its script starts.
        engine->PreEffectRender(scene, below.Get());
        // The result is ignored so that the targets come back even when the nested script fails or
        // the depth limit refuses it.
        RunNestedLevel(scene, engine, next.Get(), "ScriptExternal");
        engine->PopRenderTargetSet();
        return 1;
    }
    }
}

int CDXSASScriptInterpreter::ExecuteDrawCommand(CDXSASEngine* engine, const SDXSASLevel& level,
                                                CDXSASScriptCommand& command)
{
    const auto& draw = static_cast<CDXSASScriptDraw&>(command);
    CDXSASScriptInstructionPointer& pointer = level.pointer;
    if (pointer.m_PassNumber == -1) {
        DXSASDebugTrace("CDXSASScriptInterpreter WARNING: Draw command called before pass number was established. "
                        "Ignoring command.");
        return 1;
    }
    SmartPtr<IGFXEffect> effect = TakeDXSASLevelEffect(level.wrapper);
    if (!effect) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Could not get effect from wrapper for Draw command in "
                        "ExecuteScript");
        return 0;
    }
    SmartPtr<IGFXEffectTechnique> technique;
    // This is the technique whose script text held the command, fixed when the text was parsed,
    // and not the current technique that "Pass" asks for. A "Draw" in a global script has index
    // -1, finds no technique and stops the level.
    if (draw.GetTechniqueIndex() >= 0) {
        technique.Attach(effect->GetTechnique(uint32_t(draw.GetTechniqueIndex())));
    }
    if (!technique) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Could not get technique from the effect for the Draw command "
                        "in ExecuteScript");
        return 0;
    }
    // The flags belong to the script of the running level, so a pass script and a technique script
    // can begin the same technique differently.
    const uint32_t flags = pointer.PeekScript() != nullptr ? pointer.PeekScript()->GetBeginFlags() : 0;
    // A failure here has nothing to undo, as neither technique nor pass has begun.
    if (FAILED(technique->Begin(flags))) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to begin effect for Draw command in ExecuteScript");
        return 0;
    }
    // From here every failure ends what was begun, so the effect is never
    // left inside a technique for the next draw.
    if (pointer.m_PassNumber < 0 || uint32_t(pointer.m_PassNumber) >= technique->GetPassCount()) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Invalid pass number %d used for Draw command in ExecuteScript",
                        pointer.m_PassNumber);
        technique->End();
        return 0;
    }
    IGFXEffectPass* pass = technique->GetPass(uint32_t(pointer.m_PassNumber), false);
    if (pass == nullptr || FAILED(pass->BeginPass())) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to begin pass %d for Draw command in ExecuteScript",
                        pointer.m_PassNumber);
        // Only the technique is ended: the pass did not begin, so it gets no EndPass.
        technique->End();
        return 0;
    }
    // The engine logs a draw that fails; the pass still ends.
    switch (draw.GetDrawType()) {
    case CDXSASScriptDraw::DRAW_SCENE:
        engine->RenderScene();
        break;
    case CDXSASScriptDraw::DRAW_GEOMETRY:
        engine->DrawGeometry();
        break;
    case CDXSASScriptDraw::DRAW_BUFFER:
        engine->RenderBufferQuad();
        break;
    // The pass has begun and is ended as usual, with nothing drawn in between.
    case CDXSASScriptDraw::DRAW_OTHER:
        break;
    default:
        DXSASDebugTrace("CDXSASScriptInterpreter WARNING: Unrecofnized draw type specified for Draw command: %d",
                        draw.GetDrawType());
        break;
    }
    // Both ends are attempted whatever the first one returns, pass before technique. Returning
    // straight after a failed EndPass would leave the technique begun.
    int result = 1;
    if (FAILED(pass->EndPass())) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to end pass for Draw command in ExecuteScript");
        result = 0;
    }
    if (FAILED(technique->End())) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to end effect for Draw command in ExecuteScript");
        result = 0;
    }
    return result;
}

int CDXSASScriptInterpreter::ExecuteClearCommand(CDXSASEngine* engine, CDXSASScriptCommand& command)
{
    switch (command.GetType()) {
    // The three set commands only store a value. It reaches a target when a later "Clear" of the
    // matching kind runs, so in a script the set command has to come first.
    case DXSAS_COMMAND_CLEARSETCOLOR:
        m_ClearColor = static_cast<CDXSASScriptClearSetColor&>(command).GetColor();
        return 1;
    case DXSAS_COMMAND_CLEARSETDEPTH:
        m_ClearDepth = static_cast<CDXSASScriptClearSetValue&>(command).GetValue();
        return 1;
    case DXSAS_COMMAND_CLEARSETSTENCIL: {
        // Fraction dropped; a value beyond 32 bits is held at the limit.
        const float value = static_cast<CDXSASScriptClearSetValue&>(command).GetValue();
        // The order of the tests matters. NaN fails both comparisons and would reach the cast, and
        // casting a float outside the int32_t range is undefined in C++. As a float the upper
        // limit is 2147483648, so the largest value cast from below it is 2147483520, which fits.
        // 3.9 becomes 3 and -3.9 becomes -3.
        m_ClearStencil = std::isnan(value)              ? 0
                         : value >= 2147483647.0f       ? INT32_MAX
                         : value <= -2147483648.0f      ? INT32_MIN
                                                        : int32_t(value);
        return 1;
    }
    default:
        break;
    }
    // Only a plain "Clear" gets this far, because the set commands have returned above; the cast
    // depends on that.
    switch (static_cast<CDXSASScriptClear&>(command).GetClearType()) {
    case CDXSASScriptClear::CLEAR_COLOR:
        if (!engine->ClearTarget(m_ClearColor)) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to execute ClearColor command");
            return 0;
        }
        return 1;
    case CDXSASScriptClear::CLEAR_DEPTH:
        if (!engine->ScriptCommandClearDepth(m_ClearDepth)) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to execute ClearDepth command");
            return 0;
        }
        return 1;
    case CDXSASScriptClear::CLEAR_STENCIL:
        if (!engine->ClearStencil(m_ClearStencil)) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to execute ClearStencil command");
            return 0;
        }
        return 1;
    // An unknown word is noticed only now, when the commands before it in the script have already
    // taken effect.
    default:
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Unrecognized clear type specified in Clear command in "
                        "ExecuteScript");
        return 0;
    }
}

int CDXSASScriptInterpreter::ExecuteUserCommand(CDXSASEngine* engine, const SDXSASLevel& level,
                                                CDXSASScriptCommand& command)
{
    const CDXSASEngine::UserCommandExecuteFunction execute =
        static_cast<CDXSASScriptUserDefined&>(command).GetExecuteFunction();
    std::string option;
    uint32_t hash = 0;
    // Neither a missing function nor a choice that cannot be evaluated is an error: the command is
    // passed over and the level goes on. Otherwise option and hash are filled for the call below.
    if (execute == nullptr || !command.EvaluateChoice(option, hash)) {
        return 1;
    }
    SmartPtr<CDrawManagerNode> node;
    node.Attach(engine->GetDrawManagerNode());
    // The function gets borrowed arguments. The option text and the node reference belong to
    // locals of this method and are given up when it returns, so a function that wants to use them
    // later must copy the text and take its own reference to the node. A result of 0 means
    // failure.
    if (execute(option.c_str(), hash, &level.wrapper, node.Get()) == 0) {
        // The user's command failing costs only its own work.
        DXSASLogMessage("CDXSASScriptUserDefined ERROR: Execute function failed");
    }
    return 1;
}

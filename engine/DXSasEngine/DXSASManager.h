#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CDXSASEffect;
class CDXSASEngine;
class CDXSASParamInfo;
class CDXSASRenderTargetSet;
class CDXSASScript;
class CDXSASScriptCommand;
class CDXSASScriptInstructionPointer;
class CDXSASScriptInterpreter;
class CDXSASTexture;
class CDXSASUserDefinedSemantic;
class CEffectWrapper;
struct GFXVector4;

// The one maker of the effect-script objects. Every factory keeps one
// reference to what it makes in a process-wide registry of its kind and
// hands the caller another (a new object leaves with the count 2). The
// registries let the draw manager drop, every 30th frame, what nobody but
// they still hold, and report at shutdown what others still hold.
//
// Graphics thread only, like every effect-script object: code on another
// thread makes them inside a draw task. The registries take no lock.

// Each returns the new object with a reference for the caller, or null
// (logged) when it cannot be made.
CDXSASEngine* CreateDXSASEngine();
CDXSASParamInfo* CreateDXSASParamInfo();
CDXSASTexture* CreateDXSASTexture();
CDXSASRenderTargetSet* CreateDXSASRenderTargetSet();
// wrapper may be null.
CDXSASEffect* CreateDXSASEffect(CEffectWrapper* wrapper);
CDXSASScript* CreateDXSASScript();
CDXSASScriptInstructionPointer* CreateDXSASScriptInstructionPointer();
CDXSASScriptInterpreter* CreateDXSASScriptInterpreter();
// The command class of a type 0..19 or 21, given the wrapper (which may be
// null); "Pass" and "Draw" also the technique index. Null without a line
// for any other type (a keyword that matched nothing); the caller logs.
CDXSASScriptCommand* CreateDXSASScriptCommand(int32_t type, CEffectWrapper* wrapper, const char* keyword,
                                              int32_t techniqueIndex);
// A value for the parameters whose semantic is name; kind as
// CDXSASUserDefinedSemantic::EValueKind. Handed to an engine with its
// AddUserDefinedSemantic.
CDXSASUserDefinedSemantic* CreateDXSASUserDefinedSemantic(const std::string& name, const GFXVector4& value,
                                                          int32_t kind);

// Releases and removes, registry by registry from the last entry to the
// first, each object only its registry still holds. Objects freed by this
// pass may leave others to be collected by the next one. An engine is
// cleared through a queued clear task first, which keeps it alive until the
// clear has run.
void ReleaseUnusedDXSASObjects();
// Clears every engine at once, then releases every registry's references,
// writing a leak line to the effect scripts' log for every object still
// held elsewhere, and empties them.
void ReleaseAllDXSASObjects();

// The objects a registry holds, for the leak report's tests; kinds in the
// order of the declarations above.
enum class EDXSASRegistry
{
    Engines,
    ParamInfos,
    Textures,
    RenderTargetSets,
    Effects,
    Scripts,
    InstructionPointers,
    ScriptInterpreters,
    ScriptCommands,
    UserDefinedSemantics,
};
size_t GetDXSASObjectCount(EDXSASRegistry registry);

/*
 * Makes the effect-script objects, tracks them by kind and disposes of them. A factory allocates
 * an object and passes it through RegisterDXSASObject, which gives one reference to the registry
 * and one to the caller. From then on the reference count alone decides: ReleaseUnusedDXSASObjects
 * drops objects whose count has fallen to the registry's own 1, and ReleaseAllDXSASObjects empties
 * the registries and logs whatever survives. Engines take a special path in both, because they
 * must be cleared before they are let go.
 */
#include "engine/DXSasEngine/DXSASManager.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASRenderTargetSet.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommands.h"
#include "engine/DXSasEngine/DXSASScriptInstructionPointer.h"
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"
#include "engine/DXSasEngine/DXSASUtility.h"

#include <new>
#include <string>
#include <vector>

namespace
{
// One list per kind, each entry owning one reference. The lists hold base pointers so that the
// same walks serve them all; the static_casts back to engine, command and semantic hold only as
// long as each list receives nothing but its own kind.
struct SDXSASRegistries
{
    std::vector<CCoreRefCount*> engines;
    std::vector<CCoreRefCount*> paramInfos;
    std::vector<CCoreRefCount*> textures;
    std::vector<CCoreRefCount*> renderTargetSets;
    std::vector<CCoreRefCount*> effects;
    std::vector<CCoreRefCount*> scripts;
    std::vector<CCoreRefCount*> instructionPointers;
    std::vector<CCoreRefCount*> scriptInterpreters;
    std::vector<CCoreRefCount*> scriptCommands;
    std::vector<CCoreRefCount*> userSemantics;
};

// Never destroyed: at exit the registries' storage goes without releasing
// any object (the shutdown report has already run).
SDXSASRegistries& DXSASRegistries()
{
    // Built on the first call, so the registries exist whichever factory is used first.
    static SDXSASRegistries* registries = new SDXSASRegistries();
    return *registries;
}

// Steps 2 and 3 of every factory: the registry's reference, the caller's.
template <class T>
T* RegisterDXSASObject(T* object, std::vector<CCoreRefCount*>& registry, const char* failure)
{
    // The factories allocate with std::nothrow, so running out of memory arrives here as null
    // instead of an exception.
    if (object == nullptr) {
        DXSASLogMessage("%s", failure);
        return nullptr;
    }
    // A new object goes from 0 to 1 for the registry and to 2 for the caller. Both are needed:
    // with a single reference the count would be 1 while the caller still used the object, and the
    // next collection would release it.
    object->AddRef();
    registry.push_back(object);
    object->AddRef();
    return object;
}

void CollectDXSASRegistry(std::vector<CCoreRefCount*>& registry)
{
    // Walking down keeps the index valid across erase, which moves only entries already visited.
    // With three entries, erasing index 1 moves the old entry 2 to index 1, and the walk goes on
    // at 0. The test comes before the decrement, so an empty registry is never indexed.
    for (size_t i = registry.size(); i-- > 0;) {
        CCoreRefCount* object = registry[i];
        if (object == nullptr || object->GetRefCount() != 1) {
            continue;
        }
        // The entry goes before the release, so the registry holds no pointer to the object while
        // its destructor runs.
        registry.erase(registry.begin() + std::ptrdiff_t(i));
        object->Release();
    }
}

// An engine only the registry holds is cleared through its clear task
// before the registry lets go: the task's reference keeps it alive until
// the clear has run on the graphics thread.
void CollectDXSASEngines(std::vector<CCoreRefCount*>& registry)
{
    for (size_t i = registry.size(); i-- > 0;) {
        CCoreRefCount* object = registry[i];
        if (object == nullptr || object->GetRefCount() != 1) {
            continue;
        }
        // The clear has to be queued before the release. The task's reference lifts the count from
        // 1 to 2, the release below brings it back to 1, and the engine dies with the task;
        // released first, it would be destroyed uncleared.
        static_cast<CDXSASEngine*>(object)->Clear(1);
        registry.erase(registry.begin() + std::ptrdiff_t(i));
        object->Release();
    }
}

// leakLine takes the count, or with commandTypes the command's type first.
void ReleaseDXSASRegistry(std::vector<CCoreRefCount*>& registry, const char* leakLine, bool commandTypes = false)
{
    // The registry is empty before any object goes, so a destructor that
    // asks the registries finds them as the report leaves them.
    std::vector<CCoreRefCount*> entries;
    entries.swap(registry);
    for (CCoreRefCount* object : entries) {
        if (object == nullptr) {
            continue;
        }
        // Read before Release, which may destroy the command. The cast is valid only for the
        // command registry, hence the flag.
        const int32_t type = commandTypes ? static_cast<CDXSASScriptCommand*>(object)->GetType() : 0;
        // Release returns the references that remain. An object only the registry held gives 0 and
        // passes silently; one with a count of 2 gives 1 and is logged as leaked with 1 Refs.
        const int32_t count = object->Release();
        if (count == 0) {
            continue;
        }
        if (commandTypes) {
            DXSASLogMessage(leakLine, type, count);
        } else {
            DXSASLogMessage(leakLine, count);
        }
    }
}
} // namespace

CDXSASEngine* CreateDXSASEngine()
{
    return RegisterDXSASObject(new (std::nothrow) CDXSASEngine(), DXSASRegistries().engines,
                               "CDXSASManager ERROR: CreateDXSASEngine failed to create engine - out of memory");
}

CDXSASParamInfo* CreateDXSASParamInfo()
{
    return RegisterDXSASObject(
        new (std::nothrow) CDXSASParamInfo(), DXSASRegistries().paramInfos,
        "CDXSASManager ERROR: CreateDXSASParamInfo failed to create parameter info - out of memory");
}

CDXSASTexture* CreateDXSASTexture()
{
    return RegisterDXSASObject(
        new (std::nothrow) CDXSASTexture(), DXSASRegistries().textures,
        "CDXSASManager ERROR: CreateDXSASParamInfo failed to create DXSAS texture - out of memory");
}

CDXSASRenderTargetSet* CreateDXSASRenderTargetSet()
{
    return RegisterDXSASObject(
        new (std::nothrow) CDXSASRenderTargetSet(), DXSASRegistries().renderTargetSets,
        "CDXSASManager ERROR: CreateDXSASRenderTargetSet failed to create DXSAS render target set - out of memory");
}

CDXSASEffect* CreateDXSASEffect(CEffectWrapper* wrapper)
{
    return RegisterDXSASObject(new (std::nothrow) CDXSASEffect(wrapper), DXSASRegistries().effects,
                               "CDXSASManager ERROR: CreateDXSASEffect failed to create DXSAS effect - out of memory");
}

CDXSASUserDefinedSemantic* CreateDXSASUserDefinedSemantic(const std::string& name, const GFXVector4& value,
                                                          int32_t kind)
{
    return RegisterDXSASObject(new (std::nothrow) CDXSASUserDefinedSemantic(name, value, kind),
                               DXSASRegistries().userSemantics,
                               "CDXSASManager ERROR: CreateDXSASUserDefinedSemantic failed to create user-defined "
                               "semantic - out of memory");
}

CDXSASScript* CreateDXSASScript()
{
    return RegisterDXSASObject(new (std::nothrow) CDXSASScript(), DXSASRegistries().scripts,
                               "CDXSASManager ERROR: CreateDXSASScript failed to create DXSAS script - out of memory");
}

CDXSASScriptInstructionPointer* CreateDXSASScriptInstructionPointer()
{
    return RegisterDXSASObject(new (std::nothrow) CDXSASScriptInstructionPointer(),
                               DXSASRegistries().instructionPointers,
                               "CDXSASManager ERROR: CreateDXSASScriptInstructionPointer failed to create DXSAS script "
                               "instruction pointer - out of memory");
}

CDXSASScriptInterpreter* CreateDXSASScriptInterpreter()
{
    return RegisterDXSASObject(new (std::nothrow) CDXSASScriptInterpreter(), DXSASRegistries().scriptInterpreters,
                               "CDXSASManager ERROR: CreateDXSASScriptInterpreter failed to create DXSAS script "
                               "interpreter - out of memory");
}

CDXSASScriptCommand* CreateDXSASScriptCommand(int32_t type, CEffectWrapper* wrapper, const char* keyword,
                                              int32_t techniqueIndex)
{
    CDXSASScriptCommand* command = nullptr;
    // Where several types share a class, the type is passed to the constructor to tell them apart;
    // a class that serves a single type is built without it.
    switch (type) {
    case DXSAS_COMMAND_LOOPBYTYPE:
    case DXSAS_COMMAND_LOOPUPDATE:
    case DXSAS_COMMAND_LOOPEND:
    case DXSAS_COMMAND_RENDERPORT:
    case DXSAS_COMMAND_SCRIPTSIGNATURE:
    case DXSAS_COMMAND_SCRIPTEXTERNAL:
    case DXSAS_COMMAND_GEOMETRYLIST:
    case DXSAS_COMMAND_HINT:
        command = new (std::nothrow) CDXSASScriptCommand(type, wrapper);
        break;
    case DXSAS_COMMAND_LOOPBYCOUNT:
        command = new (std::nothrow) CDXSASScriptLoopByCount(wrapper);
        break;
    case DXSAS_COMMAND_LOOPGETCOUNT:
    case DXSAS_COMMAND_LOOPGETINDEX:
        command = new (std::nothrow) CDXSASScriptLoopParameter(type, wrapper);
        break;
    case DXSAS_COMMAND_RENDERCOLORTARGET:
        command = new (std::nothrow) CDXSASScriptRenderColorTarget(wrapper);
        break;
    case DXSAS_COMMAND_RENDERDEPTHSTENCILTARGET:
        command = new (std::nothrow) CDXSASScriptRenderDepthStencilTarget(wrapper);
        break;
    case DXSAS_COMMAND_TECHNIQUE:
        command = new (std::nothrow) CDXSASScriptTechnique(wrapper);
        break;
    case DXSAS_COMMAND_PASS:
        command = new (std::nothrow) CDXSASScriptPass(wrapper, techniqueIndex);
        break;
    case DXSAS_COMMAND_DRAW:
        command = new (std::nothrow) CDXSASScriptDraw(wrapper, techniqueIndex);
        break;
    case DXSAS_COMMAND_CLEAR:
        command = new (std::nothrow) CDXSASScriptClear(wrapper);
        break;
    case DXSAS_COMMAND_CLEARSETCOLOR:
        command = new (std::nothrow) CDXSASScriptClearSetColor(wrapper);
        break;
    case DXSAS_COMMAND_CLEARSETDEPTH:
    case DXSAS_COMMAND_CLEARSETSTENCIL:
        command = new (std::nothrow) CDXSASScriptClearSetValue(type, wrapper);
        break;
    case DXSAS_COMMAND_USER_DEFINED:
        command = new (std::nothrow) CDXSASScriptUserDefined(wrapper);
        break;
    default:
        // The keyword is used for this message only, and may be null, which %s must not be given.
        DXSASDebugTrace("CDXSASManager WARNING: Unrecognized command type: %s", keyword != nullptr ? keyword : "");
        return nullptr;
    }
    // Tested here rather than left to RegisterDXSASObject because this message carries the type
    // number. The command registered below is therefore never null, and the failure text given
    // there is never used.
    if (command == nullptr) {
        DXSASLogMessage("CDXSASManager ERROR: CreateDXSASScript command failed to create command of type %d - out of "
                        "memory",
                        type);
        return nullptr;
    }
    return RegisterDXSASObject(command, DXSASRegistries().scriptCommands, "");
}

void ReleaseUnusedDXSASObjects()
{
    SDXSASRegistries& registries = DXSASRegistries();
    // An object becomes collectable in the pass after the one that freed
    // its last holder, or in the same pass when its holder's registry comes
    // earlier in this order. Nothing makes geometry nodes, so they have no
    // registry to walk.
    CollectDXSASRegistry(registries.paramInfos);
    CollectDXSASRegistry(registries.textures);
    CollectDXSASRegistry(registries.scripts);
    CollectDXSASRegistry(registries.scriptCommands);
    // The order decides how soon a chain of objects goes. If an effect freed here was the last
    // other holder of a render target set, the set is collected on the next line; a param info in
    // the same position has already been walked and waits for the next pass.
    CollectDXSASRegistry(registries.effects);
    CollectDXSASRegistry(registries.renderTargetSets);
    CollectDXSASRegistry(registries.instructionPointers);
    CollectDXSASRegistry(registries.scriptInterpreters);
    // This only queues the clear of an unused engine, so objects that engine still holds keep
    // their extra reference until the clear has run, and are left for a later pass.
    CollectDXSASEngines(registries.engines);
    CollectDXSASRegistry(registries.userSemantics);
}

void ReleaseAllDXSASObjects()
{
    SDXSASRegistries& registries = DXSASRegistries();
    // Every engine is cleared first, so that it lets go of what it holds:
    // only what someone else still keeps is reported.
    for (CCoreRefCount* object : registries.engines) {
        if (object != nullptr) {
            // 0 clears at once. A queued clear would hold a reference to the engine through its
            // task, and the engine could then be reported below as leaked.
            static_cast<CDXSASEngine*>(object)->Clear(0);
        }
    }
    // Each registry is released in full before the next is counted, so references dropped by
    // objects destroyed early no longer show in the later reports. Moving a holder behind what it
    // holds would log false leaks.
    ReleaseDXSASRegistry(registries.scriptInterpreters, "CDXSASManager ERROR: DXSAS Script Interpreter leaked. %d Refs");
    ReleaseDXSASRegistry(registries.effects, "CDXSASManager ERROR: DXSAS Effect leaked. %d Refs");
    ReleaseDXSASRegistry(registries.renderTargetSets,
                         "CDXSASManager ERROR: DXSAS Render Target Set leaked. %d Refs");
    ReleaseDXSASRegistry(registries.instructionPointers,
                         "CDXSASManager ERROR: DXSAS Script Instruction Pointer leaked. %d Refs");
    ReleaseDXSASRegistry(registries.paramInfos,
                         "CDXSASManager ERROR: DXSAS Param Info leaked. %d Refs (More info available in DEBUG mode)");
    ReleaseDXSASRegistry(registries.textures,
                         "CDXSASManager ERROR: DXSAS Texture leaked. %d Refs (More info available in DEBUG mode)");
    ReleaseDXSASRegistry(registries.scripts, "CDXSASManager ERROR: DXSAS Script leaked. %d Refs");
    ReleaseDXSASRegistry(registries.scriptCommands, "CDXSASManager ERROR: DXSAS Script Command (Type %d) leaked. %d Refs",
                         true);
    // The semantic's name goes into its line, so it is read before the release.
    std::vector<CCoreRefCount*> semantics;
    // Done by hand because ReleaseDXSASRegistry can put only integers into its line. The list is
    // swapped out first for the same reason as there.
    semantics.swap(registries.userSemantics);
    for (CCoreRefCount* object : semantics) {
        if (object == nullptr) {
            continue;
        }
        const std::string name = static_cast<CDXSASUserDefinedSemantic*>(object)->GetName();
        const int32_t count = object->Release();
        if (count != 0) {
            DXSASLogMessage("CDXSASManager ERROR: DXSAS User Defined Semantic %s leaked. %d Refs", name.c_str(), count);
        }
    }
    ReleaseDXSASRegistry(registries.engines, "CDXSASManager ERROR: DXSAS Engine leaked. %d Refs");
}

// Counts registry entries, so an object nobody uses is included until it is collected, while a
// leaked one is no longer counted after ReleaseAllDXSASObjects.
size_t GetDXSASObjectCount(EDXSASRegistry registry)
{
    SDXSASRegistries& registries = DXSASRegistries();
    switch (registry) {
    case EDXSASRegistry::Engines:
        return registries.engines.size();
    case EDXSASRegistry::ParamInfos:
        return registries.paramInfos.size();
    case EDXSASRegistry::Textures:
        return registries.textures.size();
    case EDXSASRegistry::RenderTargetSets:
        return registries.renderTargetSets.size();
    case EDXSASRegistry::Effects:
        return registries.effects.size();
    case EDXSASRegistry::Scripts:
        return registries.scripts.size();
    case EDXSASRegistry::InstructionPointers:
        return registries.instructionPointers.size();
    case EDXSASRegistry::ScriptInterpreters:
        return registries.scriptInterpreters.size();
    case EDXSASRegistry::ScriptCommands:
        return registries.scriptCommands.size();
    case EDXSASRegistry::UserDefinedSemantics:
        return registries.userSemantics.size();
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return 0;
}

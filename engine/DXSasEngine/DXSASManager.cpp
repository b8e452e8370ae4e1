#include "engine/DXSasEngine/DXSASManager.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASRenderTargetSet.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"
#include "engine/DXSasEngine/DXSASUtility.h"

#include <new>
#include <string>
#include <vector>

namespace
{
struct SDXSASRegistries
{
    std::vector<CCoreRefCount*> engines;
    std::vector<CCoreRefCount*> paramInfos;
    std::vector<CCoreRefCount*> textures;
    std::vector<CCoreRefCount*> renderTargetSets;
    std::vector<CCoreRefCount*> effects;
    std::vector<CCoreRefCount*> scripts;
    std::vector<CCoreRefCount*> userSemantics;
};

// Never destroyed: at exit the registries' storage goes without releasing
// any object (the shutdown report has already run).
SDXSASRegistries& DXSASRegistries()
{
    static SDXSASRegistries* registries = new SDXSASRegistries();
    return *registries;
}

// Steps 2 and 3 of every factory: the registry's reference, the caller's.
template <class T>
T* RegisterDXSASObject(T* object, std::vector<CCoreRefCount*>& registry, const char* failure)
{
    if (object == nullptr) {
        DXSASLogMessage("%s", failure);
        return nullptr;
    }
    object->AddRef();
    registry.push_back(object);
    object->AddRef();
    return object;
}

void CollectDXSASRegistry(std::vector<CCoreRefCount*>& registry)
{
    for (size_t i = registry.size(); i-- > 0;) {
        CCoreRefCount* object = registry[i];
        if (object == nullptr || object->GetRefCount() != 1) {
            continue;
        }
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
        static_cast<CDXSASEngine*>(object)->Clear(1);
        registry.erase(registry.begin() + std::ptrdiff_t(i));
        object->Release();
    }
}

void ReleaseDXSASRegistry(std::vector<CCoreRefCount*>& registry, const char* leakLine)
{
    // The registry is empty before any object goes, so a destructor that
    // asks the registries finds them as the report leaves them.
    std::vector<CCoreRefCount*> entries;
    entries.swap(registry);
    for (CCoreRefCount* object : entries) {
        if (object == nullptr) {
            continue;
        }
        const int32_t count = object->Release();
        if (count != 0) {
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
    // Waits for: CDXSASScriptCommand
    CollectDXSASRegistry(registries.effects);
    CollectDXSASRegistry(registries.renderTargetSets);
    // Waits for: CDXSASScriptInstructionPointer
    // Waits for: CDXSASScriptInterpreter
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
            static_cast<CDXSASEngine*>(object)->Clear(0);
        }
    }
    // Waits for: CDXSASScriptInterpreter
    ReleaseDXSASRegistry(registries.effects, "CDXSASManager ERROR: DXSAS Effect leaked. %d Refs");
    ReleaseDXSASRegistry(registries.renderTargetSets,
                         "CDXSASManager ERROR: DXSAS Render Target Set leaked. %d Refs");
    // Waits for: CDXSASScriptInstructionPointer
    ReleaseDXSASRegistry(registries.paramInfos,
                         "CDXSASManager ERROR: DXSAS Param Info leaked. %d Refs (More info available in DEBUG mode)");
    ReleaseDXSASRegistry(registries.textures,
                         "CDXSASManager ERROR: DXSAS Texture leaked. %d Refs (More info available in DEBUG mode)");
    ReleaseDXSASRegistry(registries.scripts, "CDXSASManager ERROR: DXSAS Script leaked. %d Refs");
    // Waits for: CDXSASScriptCommand
    // The semantic's name goes into its line, so it is read before the release.
    std::vector<CCoreRefCount*> semantics;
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
    case EDXSASRegistry::UserDefinedSemantics:
        return registries.userSemantics.size();
    }
    return 0;
}

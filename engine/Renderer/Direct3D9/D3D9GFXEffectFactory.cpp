/*
 * Turns an effect file, or its text, into an effect with one reference for the caller. Both entry
 * points pass a small read callback to ReadEffect, which checks the arguments, reads the data and
 * logs the reader's errors. MakeEffect then builds the runtime from that data, wraps it in an
 * effect and validates the techniques one by one. Read failures become E_FAIL, while a failure to
 * create the runtime keeps its own code.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"
#include "engine/Renderer/Direct3D9/GFXEffectFileReader.h"
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"
#include "engine/Renderer/GFXInterfaceIds.h"

#include <new>
#include <string>

namespace
{
HRESULT MakeEffect(platform::IGfxDevice* device, IGFXEffect** effect, SGFXEffectFileData data, const char* name)
{
    CGFXEffectRuntime* runtime = nullptr;
    HRESULT result = CGFXEffectRuntime::Create(device, std::move(data), &runtime);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: Effect File Failed To Load, HRESULT = %x ", uint32_t(result));
        return result;
    }
    // The nothrow form gives null when memory runs out, which the check below turns into
    // E_OUTOFMEMORY.
    CGFXEffect9* made = new (std::nothrow) CGFXEffect9(runtime);
    // The effect took its own reference in its constructor, so the one from Create is dropped
    // here. It stands before the null check so that the runtime is let go on the failure path too.
    runtime->Release();
    if (made == nullptr) {
        EchoDebugMessage("ERROR; (CD3D9Renderer) Unable to allocate memory for a new effect instance.");
        return E_OUTOFMEMORY;
    }
    // The new effect starts at count 0. It needs this reference before GetTechnique builds
    // components that add and release references of their own.
    made->AddRef();
    *effect = made;
    // A technique that cannot run is reported, not refused: the caller
    // picks the one to draw with (FindNextValidTechnique).
    for (uint32_t i = 0;; ++i) {
        // GetTechnique also builds the table on first use, and null ends the loop. With two
        // techniques, 0 and 1 are validated and index 2 stops it. Each one returned carries a
        // reference, released at the end of the round.
        IGFXEffectTechnique* technique = made->GetTechnique(i);
        if (technique == nullptr) {
            break;
        }
        if (FAILED(made->ValidateTechnique(technique))) {
            EchoDebugMessage("ERROR: Unable to validate technique #%d (%s) from effect file %s", int(i),
                             technique->GetName(), name);
            void* out = nullptr;
            // The runtime handle is reached through the Direct3D 9 interface. QueryInterface adds
            // a second reference, which is released as soon as the handle has been used.
            if (technique->QueryInterface(GFXIID_EFFECT_TECHNIQUE9, &out) && out != nullptr) {
                IGFXEffectTechnique9* technique9 = static_cast<IGFXEffectTechnique9*>(out);
                const std::string errors = made->GetRuntime()->GetTechniqueErrors(technique9->GetD3DXHandle());
                technique9->Release();
                if (!errors.empty()) {
                    EchoDebugMessage("    %s", errors.c_str());
                }
            }
        }
        technique->Release();
    }
    return S_OK;
}

// An effect named name from what read puts into the data through a reader
// of includes. E_FAIL without a device, E_INVALIDARG for a null slot; a
// failed read is logged with the reader's errors and gives E_FAIL.
template <class FRead>
HRESULT ReadEffect(platform::IGfxDevice* device, IGFXEffect** effect, IGFXEffectInclude* include, const char* name,
                   FRead read)
{
    if (device == nullptr) {
        return E_FAIL;
    }
    if (effect == nullptr) {
        return E_INVALIDARG;
    }
    *effect = nullptr;
    CGFXEffectFileReader reader(include);
    // The reader's own logging is off because its collected errors are printed below, after the
    // heading line.
    reader.SetLogErrors(false);
    SGFXEffectFileData data;
    if (FAILED(read(reader, data))) {
        EchoDebugMessage("ERROR: Effect File Failed To Load: ");
        EchoDebugMessage("%s", reader.GetErrors().c_str());
        return E_FAIL;
    }
    return MakeEffect(device, effect, std::move(data), name != nullptr ? name : "");
}
} // namespace

HRESULT CreateGFXEffectFromFile(platform::IGfxDevice* device, IGFXEffect** effect, const char* fileName,
                                IGFXEffectInclude* include, uint32_t flags)
{
    (void)flags;
    // The callback captures by reference, which holds because ReadEffect runs it before returning.
    return ReadEffect(device, effect, include, fileName, [&](CGFXEffectFileReader& reader, SGFXEffectFileData& data) {
        return reader.ReadFile(fileName, data);
    });
}

HRESULT CreateGFXEffectFromText(platform::IGfxDevice* device, IGFXEffect** effect, const char* text, size_t length,
                                const char* name, IGFXEffectInclude* include, uint32_t flags)
{
    (void)flags;
    return ReadEffect(device, effect, include, name, [&](CGFXEffectFileReader& reader, SGFXEffectFileData& data) {
        return reader.ReadText(text, length, name, data);
    });
}

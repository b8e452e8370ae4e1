#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CDXSASScript;
class CEffectWrapper;

// The engine that runs a view's chain of effect-script (post-processing)
// effects. Made by CreateDXSASEngine; graphics thread only unless an
// operation says otherwise.
//
// What stands so far is what the effects and their textures ask of their
// engine while they load: the base path of resource names, the viewport
// that sizes viewport-ratio targets, the multisample settings of the
// targets, and the script parser's entry.
class CDXSASEngine : public CCoreRefCount
{
public:
    CDXSASEngine() = default;
    CDXSASEngine(const CDXSASEngine&) = delete;
    CDXSASEngine& operator=(const CDXSASEngine&) = delete;

    // Put before the resource names of the effects' textures ("gfx/"). 0.
    int SetBasePath(const std::string& path);
    const std::string& GetBasePath() const { return m_BasePath; }

    // The viewport the engine draws into (the one its Init is given).
    void SetViewport(const GFXViewport& viewport) { m_Viewport = viewport; }
    // S_OK and the viewport; E_FAIL without a draw manager, viewport untouched.
    HRESULT GetViewport(GFXViewport* viewport) const;

    // The type is lowered to the renderer's multisample limit when there is
    // a renderer.
    void SetMultisampleSettings(int enabled, int32_t type);
    int IsMultisampleEnabled() const { return m_MultisampleEnabled; }
    int32_t GetMultisampleType() const { return m_MultisampleType; }

    // The user-defined semantics effect parameters may name; none yet.
    uint32_t GetUserDefinedSemanticCount() const { return 0; }

    // A new script parsed from text, with a reference for the caller, or
    // null (logged). techniqueIndex: -1 for an effect's global script.
    CDXSASScript* ParseScript(const char* text, CEffectWrapper* wrapper, int32_t techniqueIndex);

private:
    std::string m_BasePath;
    GFXViewport m_Viewport;
    int m_MultisampleEnabled = 0;
    int32_t m_MultisampleType = 0;
};

/*
 * Presents a runtime effect to the engine as component objects: parameters, techniques and their
 * passes. The two tables are filled from the runtime on first use and then kept, so repeated
 * lookups return the same objects, with a new reference for the caller, whereas annotations are
 * made afresh on each call. Table components hold the effect while the effect holds them, and
 * Release breaks that cycle by comparing the reference count with m_TableReferences. Description
 * and validation calls fetch the component's handle and pass it to the runtime.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectParameter.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectPass.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectTechnique.h"
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"
#include "engine/Renderer/GFXInterfaceIds.h"

#include <cstdio>
#include <new>
#include <strings.h>

namespace
{
// The runtime handle of a component through its device-side interface; 0
// when the object does not answer the id.
GFXEffectHandle GetComponentHandle(IGFXEffectComponent* component, uint32_t interfaceId)
{
    void* out = nullptr;
    if (component == nullptr || !component->QueryInterface(interfaceId, &out) || out == nullptr) {
        return 0;
    }
    // The void pointer is read back as IGFXEffectComponent9, so interfaceId has to be an id whose
    // answer can be read as that type. The query's reference is dropped once the handle is copied.
    IGFXEffectComponent9* component9 = static_cast<IGFXEffectComponent9*>(out);
    const GFXEffectHandle handle = component9->GetD3DXHandle();
    component9->Release();
    return handle;
}

// The runtime handle of an annotation's owner; 0 (the effect itself) for a
// null owner or one of no kind that carries annotations.
GFXEffectHandle GetOwnerHandle(IGFXEffectComponent* owner)
{
    if (owner == nullptr) {
        return 0;
    }
    switch (owner->GetComponentKind()) {
    case 1:
    case GFXCOMPONENT_PARAMETER: return GetComponentHandle(owner, GFXIID_EFFECT_PARAMETER9);
    case GFXCOMPONENT_PASS: return GetComponentHandle(owner, GFXIID_EFFECT_PASS9);
    case GFXCOMPONENT_TECHNIQUE: return GetComponentHandle(owner, GFXIID_EFFECT_TECHNIQUE9);
    default: return 0;
    }
}

// A new annotation object for the runtime's handle, with a reference for the
// caller; null for handle 0 or when memory runs out.
IGFXEffectParameter* MakeAnnotation(CGFXEffect9* effect, GFXEffectHandle handle, const char* name)
{
    if (handle == 0) {
        return nullptr;
    }
    // An annotation is not entered in a table and not added to m_TableReferences, so a reference
    // it holds on the effect counts as an outside one and postpones the teardown in Release.
    CGFXEffectParameter9* annotation = new (std::nothrow) CGFXEffectParameter9(effect, handle, GFXPT_UNSUPPORTED);
    if (annotation == nullptr) {
        EchoDebugMessage("ERROR: (CGFXEffect9) Unable to allocate memory for a new effect annotation.");
        return nullptr;
    }
    annotation->SetName(name);
    annotation->AddRef();
    return annotation;
}

// A table's entry at index, with a reference; null past the end.
template <class TComponent>
TComponent* GetTableEntry(const std::vector<TComponent*>& table, uint32_t index)
{
    if (index >= table.size()) {
        return nullptr;
    }
    table[index]->AddRef();
    return table[index];
}

// A table's first entry of the name, case aside, with a reference; null for
// none.
template <class TComponent>
TComponent* FindTableEntry(const std::vector<TComponent*>& table, const char* name)
{
    // Table order decides between names that differ in case alone: a search for "glow" returns
    // whichever of "Glow" and "GLOW" comes first. name must not be null here; the callers test it.
    for (TComponent* entry : table) {
        if (strcasecmp(entry->GetName(), name) == 0) {
            entry->AddRef();
            return entry;
        }
    }
    return nullptr;
}
} // namespace

CGFXEffect9::CGFXEffect9(CGFXEffectRuntime* runtime) : m_Runtime(runtime)
{
    if (m_Runtime != nullptr) {
        m_Runtime->AddRef();
    }
}

CGFXEffect9::~CGFXEffect9()
{
    // Components may call back into Release as they go; the flag stops such a call from starting
    // another teardown.
    m_Releasing = true;
    // Components go before the runtime, because the handles they carry come from it.
    ReleaseComponents();
    if (m_Runtime != nullptr) {
        m_Runtime->Release();
        m_Runtime = nullptr;
    }
}

bool CGFXEffect9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_EFFECT9) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<IGFXEffect9*>(this);
    return true;
}

// Example: 2 parameters and 1 technique with 3 passes make m_TableReferences 6. At a count of 7
// one outside reference remains, so this call starts the teardown; at 8 it just counts down.
int32_t CGFXEffect9::Release()
{
    // Only the tables' components hold the effect besides the caller: this
    // Release is the last one from outside, so let the components go first
    // or the cycle would keep both alive for ever.
    if (!m_Releasing && m_TableReferences > 0 && GetRefCount() == m_TableReferences + 1) {
        m_Releasing = true;
        // The extra reference keeps the effect from being destroyed in the middle of its own
        // teardown. With the numbers above, 7 becomes 8, six departing components leave 2, the
        // Release below leaves 1 and the final one 0. The qualified calls go straight to the base
        // counter and don't re-enter this override.
        CCoreRefCount::AddRef();
        ReleaseComponents();
        CCoreRefCount::Release();
        m_Releasing = false;
    }
    return CCoreRefCount::Release();
}

CGFXEffectRuntime* CGFXEffect9::GetD3DXEffect()
{
    // The returned pointer carries a reference of its own, which the caller must Release.
    if (m_Runtime != nullptr) {
        m_Runtime->AddRef();
    }
    return m_Runtime;
}

void CGFXEffect9::OnComponentDetached()
{
    // Undoes one increment made by the fill methods. The tally has to match the references that
    // table components really hold, or the comparison in Release misses its moment.
    --m_TableReferences;
}

void CGFXEffect9::ReleaseComponents()
{
    // The current technique is an extra reference to a component, so it goes first; otherwise the
    // count checked below would include it and report a leak. The member is cleared before the
    // release so that a nested call finds null.
    if (m_CurrentTechnique != nullptr) {
        CGFXEffectTechnique9* current = m_CurrentTechnique;
        m_CurrentTechnique = nullptr;
        current->Release();
    }
    // The tables are emptied before the releases, which may come back here
    // through the effect's own Release.
    std::vector<CGFXEffectTechnique9*> techniques;
    techniques.swap(m_Techniques);
    std::vector<CGFXEffectParameter9*> parameters;
    parameters.swap(m_Parameters);
    // Clearing the flags lets a later lookup fill the tables again.
    m_TechniquesBuilt = false;
    m_ParametersBuilt = false;
    m_AnyTechnique = false;
    for (CGFXEffectTechnique9* technique : techniques) {
        technique->DetachEffect();
        // The name is copied because Release may destroy the technique, and the message still
        // needs it.
        const std::string name = technique->GetName();
        const int32_t left = technique->Release();
        if (left > 0) {
            EchoDebugMessage("Effect %p leaked technique: %s   Refs: %ld", static_cast<void*>(this), name.c_str(),
                             long(left));
        }
    }
    for (CGFXEffectParameter9* parameter : parameters) {
        parameter->DetachEffect();
        parameter->Release();
    }
}

HRESULT CGFXEffect9::GetDesc(GFXEffectDesc* desc)
{
    GFX_THREAD_ONLY();
    if (m_Runtime == nullptr || desc == nullptr) {
        return E_FAIL;
    }
    return m_Runtime->GetDesc(desc);
}

void CGFXEffect9::FillParameterVector()
{
    GFX_THREAD_ONLY();
    // Set before anything can fail, so a failed or partial fill isn't repeated at each lookup;
    // ReleaseComponents resets it.
    m_ParametersBuilt = true;
    if (m_Runtime == nullptr) {
        return;
    }
    GFXEffectDesc desc;
    if (FAILED(m_Runtime->GetDesc(&desc))) {
        return;
    }
    m_ParameterCount = desc.parameters;
    m_Parameters.reserve(desc.parameters);
    for (uint32_t i = 0; i < desc.parameters; ++i) {
        const GFXEffectHandle handle = m_Runtime->GetParameter(i);
        // Null handles leave no gap, so a table index can be lower than the runtime's: if handle 1
        // of 3 is 0, the runtime's parameter 2 sits at table index 1, while m_ParameterCount still
        // says 3.
        if (handle == 0) {
            continue;
        }
        GFXParameterDesc parameterDesc;
        m_Runtime->GetParameterDesc(handle, &parameterDesc);
        CGFXEffectParameter9* parameter = new (std::nothrow) CGFXEffectParameter9(this, handle, parameterDesc.type);
        if (parameter == nullptr) {
            EchoDebugMessage("ERROR: (CGFXEffect9) Unable to allocate memory for a new effect parameter.");
            break;
        }
        parameter->SetName(parameterDesc.name.c_str());
        // SetInTable and the increment go together, one pair per component; one without the other
        // would upset the count that Release compares.
        parameter->SetInTable();
        ++m_TableReferences;
        parameter->AddRef();
        m_Parameters.push_back(parameter);
    }
}

void CGFXEffect9::FillTechniqueVector()
{
    GFX_THREAD_ONLY();
    m_TechniquesBuilt = true;
    if (m_Runtime == nullptr) {
        return;
    }
    GFXEffectDesc desc;
    if (FAILED(m_Runtime->GetDesc(&desc))) {
        return;
    }
    m_TechniqueCount = desc.techniques;
    m_Techniques.reserve(desc.techniques);
    for (uint32_t i = 0; i < desc.techniques; ++i) {
        const GFXEffectHandle handle = m_Runtime->GetTechnique(i);
        if (handle == 0) {
            continue;
        }
        GFXTechniqueDesc techniqueDesc;
        m_Runtime->GetTechniqueDesc(handle, &techniqueDesc);
        CGFXEffectTechnique9* technique = new (std::nothrow) CGFXEffectTechnique9(this, handle);
        if (technique == nullptr) {
            EchoDebugMessage("ERROR: (CGFXEffect9) Unable to allocate memory for a new effect technique.");
            return;
        }
        technique->SetName(techniqueDesc.name.c_str());
        technique->SetInTable();
        ++m_TableReferences;
        technique->AddRef();
        m_Techniques.push_back(technique);
        // Set once a technique is in the table, so a description that promises techniques but
        // yields null handles leaves it false.
        m_AnyTechnique = true;
        for (uint32_t p = 0; p < techniqueDesc.passes; ++p) {
            CGFXEffectPass9* pass = new (std::nothrow) CGFXEffectPass9(this, m_Runtime->GetPass(handle, p), p);
            if (pass == nullptr) {
                EchoDebugMessage("ERROR: (CGFXEffect9) Unable to allocate memory for a new effect pass.");
                return;
            }
            char name[320];
            // For a technique "Glow" the first pass is named "Glow - Pass #0"; snprintf cuts a
            // longer result to 319 characters plus the terminator.
            std::snprintf(name, sizeof(name), "%s - Pass #%d", techniqueDesc.name.c_str(), int(p));
            pass->SetName(name);
            pass->SetInTable();
            // Passes count in the tally too, although the technique keeps them and not a table of
            // the effect.
            ++m_TableReferences;
            technique->AddPass(pass);
        }
    }
}

IGFXEffectParameter* CGFXEffect9::GetAnnotation(IGFXEffectComponent* owner, uint32_t index)
{
    GFX_THREAD_ONLY();
    if (m_Runtime == nullptr) {
        return nullptr;
    }
    // The lookup by index supplies no name, so a label is built: index 2 becomes "Annotation #2".
    // GetAnnotationByName uses the name it was asked for.
    char name[32];
    std::snprintf(name, sizeof(name), "Annotation #%d", int(index));
    return MakeAnnotation(this, m_Runtime->GetAnnotation(GetOwnerHandle(owner), index), name);
}

IGFXEffectParameter* CGFXEffect9::GetAnnotationByName(IGFXEffectComponent* owner, const char* name)
{
    GFX_THREAD_ONLY();
    if (m_Runtime == nullptr || name == nullptr) {
        return nullptr;
    }
    return MakeAnnotation(this, m_Runtime->GetAnnotationByName(GetOwnerHandle(owner), name), name);
}

IGFXEffectParameter* CGFXEffect9::GetParameter(uint32_t index)
{
    if (!m_ParametersBuilt) {
        FillParameterVector();
    }
    return GetTableEntry(m_Parameters, index);
}

IGFXEffectParameter* CGFXEffect9::GetParameterByName(const char* name)
{
    if (!m_ParametersBuilt) {
        FillParameterVector();
    }
    return name != nullptr ? FindTableEntry(m_Parameters, name) : nullptr;
}

IGFXEffectParameter* CGFXEffect9::GetParameterBySemantic(const char* semantic)
{
    GFX_THREAD_ONLY();
    if (!m_ParametersBuilt) {
        FillParameterVector();
    }
    if (m_Runtime == nullptr || semantic == nullptr) {
        return nullptr;
    }
    // The runtime resolves the semantic, and the table is then searched for the same handle, so
    // the caller gets the object that GetParameter would return and not a second wrapper.
    const GFXEffectHandle handle = m_Runtime->GetParameterBySemantic(semantic);
    for (CGFXEffectParameter9* parameter : m_Parameters) {
        if (handle != 0 && parameter->GetD3DXHandle() == handle) {
            parameter->AddRef();
            return parameter;
        }
    }
    return nullptr;
}

HRESULT CGFXEffect9::GetParameterDesc(IGFXEffectParameter* parameter, GFXParameterDesc* desc)
{
    GFX_THREAD_ONLY();
    const GFXEffectHandle handle = GetComponentHandle(parameter, GFXIID_EFFECT_PARAMETER9);
    if (m_Runtime == nullptr || handle == 0 || desc == nullptr) {
        return E_FAIL;
    }
    return m_Runtime->GetParameterDesc(handle, desc);
}

IGFXEffectTechnique* CGFXEffect9::GetTechnique(uint32_t index)
{
    if (!m_TechniquesBuilt) {
        FillTechniqueVector();
    }
    return m_AnyTechnique ? GetTableEntry(m_Techniques, index) : nullptr;
}

IGFXEffectTechnique* CGFXEffect9::GetTechniqueByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    if (!m_TechniquesBuilt) {
        FillTechniqueVector();
    }
    return FindTableEntry(m_Techniques, name);
}

// technique works in both directions: on entry *technique must be null or a reference the caller
// owns, since success releases it. On failure it stays as it was.
HRESULT CGFXEffect9::FindNextValidTechnique(IGFXEffectTechnique* after, IGFXEffectTechnique** technique)
{
    if (!m_TechniquesBuilt) {
        FillTechniqueVector();
    }
    // This test comes before the argument check: with no techniques at all, a null technique also
    // gets E_FAIL instead of E_INVALIDARG.
    if (!m_AnyTechnique) {
        return E_FAIL;
    }
    if (technique == nullptr) {
        return E_INVALIDARG;
    }
    // With techniques A, B and C, a null after starts at 0, B starts at 2 and tries C, and C
    // starts at 3 and finds nothing.
    size_t start = 0;
    if (after != nullptr) {
        if (m_Techniques.empty()) {
            return E_FAIL;
        }
        // Just behind the first technique of that name; a name not found
        // leaves the search nowhere to start.
        start = m_Techniques.size();
        for (size_t i = 0; i < m_Techniques.size(); ++i) {
            if (strcasecmp(m_Techniques[i]->GetName(), after->GetName()) == 0) {
                start = i + 1;
                break;
            }
        }
    }
    for (size_t i = start; i < m_Techniques.size(); ++i) {
        if (SUCCEEDED(ValidateTechnique(m_Techniques[i]))) {
            // Taken before the old value goes: it may be this very technique.
            m_Techniques[i]->AddRef();
            if (*technique != nullptr) {
                (*technique)->Release();
            }
            *technique = m_Techniques[i];
            return S_OK;
        }
    }
    return E_FAIL;
}

IGFXEffectTechnique* CGFXEffect9::GetCurrentTechnique()
{
    if (!m_TechniquesBuilt) {
        FillTechniqueVector();
    }
    // The fallback to the first technique is not stored: m_CurrentTechnique stays null until
    // SetCurrentTechnique is given one.
    IGFXEffectTechnique* current = m_CurrentTechnique;
    if (current == nullptr && !m_Techniques.empty()) {
        current = m_Techniques.front();
    }
    if (current != nullptr) {
        current->AddRef();
    }
    return current;
}

void CGFXEffect9::SetCurrentTechnique(CGFXEffectTechnique9* technique)
{
    // The new reference is taken before the old one goes, so setting the technique that is already
    // current can't drop its last reference. Null clears the choice.
    if (technique != nullptr) {
        technique->AddRef();
    }
    if (m_CurrentTechnique != nullptr) {
        m_CurrentTechnique->Release();
    }
    m_CurrentTechnique = technique;
}

HRESULT CGFXEffect9::GetTechniqueDesc(IGFXEffectTechnique* technique, GFXTechniqueDesc* desc)
{
    GFX_THREAD_ONLY();
    const GFXEffectHandle handle = GetComponentHandle(technique, GFXIID_EFFECT_TECHNIQUE9);
    if (m_Runtime == nullptr || handle == 0 || desc == nullptr) {
        return E_FAIL;
    }
    return m_Runtime->GetTechniqueDesc(handle, desc);
}

HRESULT CGFXEffect9::ValidateTechnique(IGFXEffectTechnique* technique)
{
    GFX_THREAD_ONLY();
    // Handle 0 covers both a null technique and an object that does not answer the technique id;
    // either ends in E_FAIL.
    const GFXEffectHandle handle = GetComponentHandle(technique, GFXIID_EFFECT_TECHNIQUE9);
    if (m_Runtime == nullptr || handle == 0) {
        return E_FAIL;
    }
    return m_Runtime->ValidateTechnique(handle);
}

HRESULT CGFXEffect9::CommitChanges()
{
    GFX_THREAD_ONLY();
    return m_Runtime != nullptr ? m_Runtime->CommitChanges() : E_FAIL;
}

HRESULT CGFXEffect9::OnLostDevice()
{
    // Direct3D 9 can't reset a device while default-pool resources are alive, so this notice has
    // to come before the reset and OnResetDevice after it.
    GFX_THREAD_ONLY();
    return m_Runtime != nullptr ? m_Runtime->OnLostDevice() : E_FAIL;
}

HRESULT CGFXEffect9::OnResetDevice()
{
    GFX_THREAD_ONLY();
    return m_Runtime != nullptr ? m_Runtime->OnResetDevice() : E_FAIL;
}

HRESULT CGFXEffect9::GetPassDesc(IGFXEffectPass* pass, GFXPassDesc* desc)
{
    GFX_THREAD_ONLY();
    // The handle is fetched by the pass id, so a parameter or technique that doesn't answer it
    // can't have its handle taken for a pass.
    const GFXEffectHandle handle = GetComponentHandle(pass, GFXIID_EFFECT_PASS9);
    if (m_Runtime == nullptr || handle == 0 || desc == nullptr) {
        return E_FAIL;
    }
    return m_Runtime->GetPassDesc(handle, desc);
}

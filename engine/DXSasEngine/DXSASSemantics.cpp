// The values the engine gives an effect's semantic parameters before its
// scripts run: the render-state matrices, the viewport, the scene's times,
// a node's bounds, random numbers, the mouse, the camera, the reset pulse,
// and the application's own semantics.

#include "engine/DXSasEngine/DXSASEngine.h"

#include "engine/BoundingBox.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"

#include <algorithm>
#include <strings.h>

namespace
{
using DXSASMatrixGetter = const GFXMatrix* (CRenderStateManager::*)();

// The matrix a matrix semantic reads from the render-state manager; null
// for every id that is no matrix.
DXSASMatrixGetter DXSASMatrixForSemantic(int32_t semantic)
{
    // The ids are not contiguous, so the switch spells out each one instead of indexing a table;
    // 28, for instance, falls in a gap and is the viewport clipping value. An id listed here is
    // handled completely by the matrix branch of PreEffectRender and never reaches
    // ApplyStandardSemantic, so the same id must not be given a case there.
    switch (semantic) {
    case 12: return &CRenderStateManager::GetWorld;
    case 13: return &CRenderStateManager::GetWorldInverse;
    case 14: return &CRenderStateManager::GetWorldInverseTranspose;
    case 15: return &CRenderStateManager::GetWorldView;
    case 16: return &CRenderStateManager::GetWorldViewInverse;
    case 17: return &CRenderStateManager::GetWorldViewInverseTranspose;
    case 18: return &CRenderStateManager::GetWorldViewProjection;
    case 19: return &CRenderStateManager::GetWorldViewProjectionInverse;
    case 20: return &CRenderStateManager::GetWorldViewProjectionInverseTranspose;
    case 21: return &CRenderStateManager::GetView;
    case 22: return &CRenderStateManager::GetViewProjection;
    case 23: return &CRenderStateManager::GetViewInverse;
    case 24: return &CRenderStateManager::GetViewInverseTranspose;
    case 25: return &CRenderStateManager::GetViewProjectionInverse;
    case 26: return &CRenderStateManager::GetViewProjectionInverseTranspose;
    case 29: return &CRenderStateManager::GetProjection;
    case 30: return &CRenderStateManager::GetProjectionInverse;
    case 31: return &CRenderStateManager::GetProjectionInverseTranspose;
    // The plain transposes have ids apart from their families: world-view is 15 to 17 but its
    // transpose is 50, and projection is 29 to 31 but its transpose is 63.
    case 50: return &CRenderStateManager::GetWorldViewTranspose;
    case 51: return &CRenderStateManager::GetViewProjectionTranspose;
    case 52: return &CRenderStateManager::GetWorldTranspose;
    case 53: return &CRenderStateManager::GetViewTranspose;
    case 63: return &CRenderStateManager::GetProjectionTranspose;
    case 64: return &CRenderStateManager::GetWorldViewProjectionTranspose;
    // Null doubles as the "not a matrix" answer: DXSASSemanticHasValue and PreEffectRender both
    // test for it.
    default: return nullptr;
    }
}

// Semantic ids of the values filled below.
constexpr int32_t SEM_VIEWPORTCLIPPING = 28;
// These numbers are compared with what CDXSASParamInfo::GetSemantic returns, so they must agree
// with the ids assigned there. A new id needs a case both in DXSASSemanticHasValue and in
// ApplyStandardSemantic; with only the latter, PreEffectRender skips the parameter before the case
// can run.
constexpr int32_t SEM_TIME = 33;
constexpr int32_t SEM_LASTTIME = 34;
constexpr int32_t SEM_ELAPSEDTIME = 35;
constexpr int32_t SEM_BOUNDINGCENTER = 38;
constexpr int32_t SEM_BOUNDINGSPHERERADIUS = 39;
constexpr int32_t SEM_BOUNDINGBOXSIZE = 40;
constexpr int32_t SEM_BOUNDINGBOXMIN = 41;
constexpr int32_t SEM_BOUNDINGBOXMAX = 42;
constexpr int32_t SEM_RANDOM = 47;
constexpr int32_t SEM_UNITSSCALE = 48;
constexpr int32_t SEM_MOUSEPOSITION = 58;
constexpr int32_t SEM_CAMERAPOSITION = 61;
constexpr int32_t SEM_RESETPULSE = 62;

// True for the semantics PreEffectRender gives a value; the rest of the
// vocabulary, and parameters without a semantic, keep what the file set.
bool DXSASSemanticHasValue(int32_t semantic)
{
    // Asking the matrix switch first keeps the matrix ids in one place: a matrix added there
    // passes this filter with no change here.
    if (DXSASMatrixForSemantic(semantic) != nullptr) {
        return true;
    }
    switch (semantic) {
    case DXSAS_SEMANTIC_VIEWPORTPIXELSIZE:
    case SEM_VIEWPORTCLIPPING:
    case SEM_TIME:
    case SEM_LASTTIME:
    case SEM_ELAPSEDTIME:
    case SEM_BOUNDINGCENTER:
    case SEM_BOUNDINGSPHERERADIUS:
    case SEM_BOUNDINGBOXSIZE:
    case SEM_BOUNDINGBOXMIN:
    case SEM_BOUNDINGBOXMAX:
    case SEM_RANDOM:
    case SEM_UNITSSCALE:
    case SEM_MOUSEPOSITION:
    case SEM_CAMERAPOSITION:
    case SEM_RESETPULSE:
    case DXSAS_SEMANTIC_USER_DEFINED:
        return true;
    default:
        return false;
    }
}

// Gathers three separate values into the contiguous array SetFloatArray reads. The count is fixed
// at 3, so it serves the three-component values: bounds, mouse and camera position. The HRESULT
// goes back untouched, and the caller logs the failure with the parameter's name.
HRESULT SetDXSASFloats(IGFXEffectParameter* parameter, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    return parameter->SetFloatArray(values, 3);
}
} // namespace

// Walks the effect's parameters once and fills those whose semantic has a value here. Success is
// exactly 1; failures come back as 0 or as a negative HRESULT, so a caller must compare with 1 and
// not merely test for nonzero. The first failure ends the walk, and parameters set before it keep
// their new values.
int CDXSASEngine::PreEffectRender(IScene* scene, CDXSASEffect* effect)
{
    if (scene == nullptr || effect == nullptr) {
        return E_INVALIDARG;
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get the render state manager.");
        return 0;
    }
    // Textures are bound before the wrapper is examined, so this happens even when the effect
    // turns out not to be loaded and no parameter is filled.
    effect->BindTextures();
    SmartPtr<CEffectWrapper> wrapper;
    wrapper.Attach(effect->GetEffectWrapper());
    if (!wrapper) {
        DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get effect wrapper from DXSAS effect");
        return 0;
    }
    // An effect that is not loaded counts as success: nothing is logged, no parameter is touched,
    // and the caller sees the same 1 as after a full pass.
    if (!wrapper->IsLoaded()) {
        return 1;
    }
    SmartPtr<IGFXEffect> object;
    object.Attach(wrapper->GetEffectObject());
    if (!object) {
        DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get effect from effect wrapper");
        return 0;
    }
    GFXEffectDesc effectDescription;
    if (FAILED(object->GetDesc(&effectDescription))) {
        DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get effect from effect wrapper");
        return 0;
    }
    // The same index i picks both the engine's parameter info and the effect's own parameter
    // handle, so the two lists must be in the same order. If they drifted apart, a value would be
    // chosen by one parameter's semantic and written to another.
    for (uint32_t i = 0; i < effectDescription.parameters; ++i) {
        // The info first: a parameter whose semantic gets no value here (most
        // of an effect's) needs neither its handle nor its description read,
        // and a matrix needs its description only for a failure's line.
        SmartPtr<CDXSASParamInfo> info;
        info.Attach(effect->GetParamInfo(i));
        const int32_t semantic = info ? info->GetSemantic() : DXSAS_SEMANTIC_NONE;
        // A missing info must not be skipped here, although its semantic reads as none. It goes on
        // until the description has been read, because the error reported for it further down
        // needs the parameter's name.
        if (info && !DXSASSemanticHasValue(semantic)) {
            continue;
        }
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(object->GetParameter(i));
        if (!parameter) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get parameter handle for parameter %u", i);
            return 0;
        }
        // For a parameter without info this looks up DXSAS_SEMANTIC_NONE, so the test on info
        // below is what keeps the matrix branch to parameters that really have one.
        const DXSASMatrixGetter getter = DXSASMatrixForSemantic(semantic);
        if (info && getter != nullptr) {
            const GFXMatrix* matrix = (states->*getter)();
            // Both a null matrix and a failed SetMatrix fall through instead of returning: the
            // description is then read for the parameter's name, and the getter check further down
            // reports the error.
            if (matrix != nullptr && SUCCEEDED(parameter->SetMatrix(matrix))) {
                continue;
            }
        }
        GFXParameterDesc description;
        if (FAILED(object->GetParameterDesc(parameter.Get(), &description))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get parameter description for parameter %u",
                            i);
            return 0;
        }
        if (!info) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get parameter info for parameter %s",
                            description.name.c_str());
            return 0;
        }
        // A matrix semantic gets this far only when its matrix was null or could not be set, since
        // success has already moved on to the next parameter.
        if (getter != nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender could not set matrix for parameter %s",
                            description.name.c_str());
            return 0;
        }
        const int result =
            ApplyStandardSemantic(scene, effect, object.Get(), parameter.Get(), semantic, description);
        // The code is passed on unchanged, so the E_FAIL of the mouse case reaches the caller of
        // PreEffectRender as it is, while the other failures arrive as 0.
        if (result != 1) {
            return result;
        }
    }
    return 1;
}

// Sets one parameter that is not a matrix and returns 1 on success. Each case logs its own failure
// with the parameter's name, so the caller adds no message of its own.
int CDXSASEngine::ApplyStandardSemantic(IScene* scene, CDXSASEffect* effect, IGFXEffect* object,
                                        IGFXEffectParameter* parameter, int32_t semantic,
                                        const GFXParameterDesc& description)
{
    // This points into the description's own string, so it is valid only while the caller's
    // description lives; it is used for log lines and not stored.
    const char* name = description.name.c_str();
    switch (semantic) {
    // This case also changes engine state: m_CurrentTargetSize is overwritten with the viewport
    // size, even if setting the parameter then fails. A 1920 by 1080 viewport gives the parameter
    // (1920, 1080). An effect without this semantic leaves the member as it was.
    case DXSAS_SEMANTIC_VIEWPORTPIXELSIZE: {
        // The engine's viewport, not the texture bound: the whole chain is
        // sized by the view.
        m_CurrentTargetSize.x = float(m_Viewport.width);
        m_CurrentTargetSize.y = float(m_Viewport.height);
        const float values[2] = {m_CurrentTargetSize.x, m_CurrentTargetSize.y};
        if (FAILED(parameter->SetFloatArray(values, 2))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set value for viewport pixel size for "
                            "parameter %s",
                            name);
            return 0;
        }
        return 1;
    }
    case SEM_VIEWPORTCLIPPING: {
        if (GetDrawManager() == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed because draw manager was invalid");
            return 0;
        }
        ICamera* camera = scene->GetCamera();
        if (camera == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get active camera from scene for "
                            "parameter %s",
                            name);
            return 0;
        }
        // Packs near plane, far plane, field of view, and aspect ratio times field of view, in
        // that order. With a field of view of 0.8 and an aspect ratio of 1.5, w is 1.2. The shader
        // has to read the components in this same order.
        GFXVector4 clipping;
        clipping.x = camera->GetNearPlane();
        clipping.y = camera->GetFarPlane();
        clipping.z = camera->GetFieldOfView();
        clipping.w = camera->GetAspectRatio() * camera->GetFieldOfView();
        if (FAILED(parameter->SetVector(&clipping))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set viewport clipping data for parameter %s",
                            name);
            return 0;
        }
        return 1;
    }
    case SEM_TIME:
        if (FAILED(parameter->SetFloat(scene->GetTotalTime()))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set time for parameter %s", name);
            return 0;
        }
        return 1;
    case SEM_LASTTIME:
        // The previous frame's time is derived, not stored: with a total of 10.0 and a frame time
        // of 0.5 the parameter gets 9.5. So within one frame, last time plus elapsed time gives
        // back the total, up to float rounding.
        if (FAILED(parameter->SetFloat(scene->GetTotalTime() - scene->GetFrameTime()))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set last frame time for parameter %s",
                            name);
            return 0;
        }
        return 1;
    case SEM_ELAPSEDTIME:
        if (FAILED(parameter->SetFloat(scene->GetFrameTime()))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set elapsed time for parameter %s", name);
            return 0;
        }
        return 1;
    case SEM_BOUNDINGCENTER:
    case SEM_BOUNDINGSPHERERADIUS:
    case SEM_BOUNDINGBOXSIZE:
    case SEM_BOUNDINGBOXMIN:
    case SEM_BOUNDINGBOXMAX:
        return ApplyBoundingSemantic(scene, effect, parameter, semantic, description);
    case SEM_RANDOM: {
        // Starting from E_FAIL makes an unsupported type a failure: a parameter that matches
        // neither branch below is logged and stops the whole pass.
        HRESULT set = E_FAIL;
        if (description.type == GFXPT_INT && description.columns == 1) {
            set = parameter->SetInt(int32_t(RandomFloatInRange(0.0f, 1.0f)));
        } else if (description.type == GFXPT_FLOAT && description.columns >= 1 && description.columns <= 4) {
            // One number is drawn per column and no more, so a float2 takes two from the generator
            // and a float4 takes four. Unused components are never filled, and the setter chosen
            // below reads only as many as were drawn.
            GFXVector4 values;
            values.x = RandomFloatInRange(0.0f, 1.0f);
            if (description.columns >= 2) {
                values.y = RandomFloatInRange(0.0f, 1.0f);
            }
            if (description.columns >= 3) {
                values.z = RandomFloatInRange(0.0f, 1.0f);
            }
            if (description.columns == 4) {
                values.w = RandomFloatInRange(0.0f, 1.0f);
                set = parameter->SetVector(&values);
            } else if (description.columns == 1) {
                set = parameter->SetFloat(values.x);
            } else {
                // Passing the address of x with a count of 2 or 3 relies on x, y and z lying next
                // to each other in GFXVector4.
                set = parameter->SetFloatArray(&values.x, description.columns);
            }
        }
        if (FAILED(set)) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set random value for parameter %s", name);
            return 0;
        }
        return 1;
    }
    case SEM_UNITSSCALE:
        if (FAILED(parameter->SetFloat(1.0f))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set units scale for parameter %s", name);
            return 0;
        }
        return 1;
    case SEM_MOUSEPOSITION: {
        // Only this semantic needs the shell: a tool or test without one
        // still gets every other value.
        CBasicGameShell* shell = GetBasicGameShell();
        CDrawManager* drawManager = GetDrawManager();
        if (shell == nullptr || drawManager == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set mouse position vector for parameter "
                            "%s",
                            name);
            return E_FAIL;
        }
        int32_t x = 0;
        int32_t y = 0;
        // The position becomes a fraction of the screen: x of 400 on a width of 800 gives 0.5.
        // Each coordinate is first narrowed to a signed 16-bit value, so 65535 counts as -1.
        // Nothing is clamped, so a pointer left of or above the origin gives a negative fraction,
        // and one past the far edge gives more than 1.
        shell->GetMousePosition(x, y);
        int32_t width = 0;
        int32_t height = 0;
        drawManager->GetScreenSize(width, height);
        // A zero-sized screen reads as the top left corner, not a division
        // by zero.
        const float fx = width > 0 ? float(int16_t(x)) / float(width) : 0.0f;
        const float fy = height > 0 ? float(int16_t(y)) / float(height) : 0.0f;
        if (FAILED(SetDXSASFloats(parameter, fx, fy, 0.0f))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set mouse position vector for parameter "
                            "%s",
                            name);
            return 0;
        }
        return 1;
    }
    case SEM_CAMERAPOSITION: {
        ICamera* camera = scene->GetCamera();
        if (camera == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get camera from scene for parameter %s",
                            name);
            return 0;
        }
        GFXVector3 eye;
        camera->GetEye(&eye);
        if (FAILED(SetDXSASFloats(parameter, eye.x, eye.y, eye.z))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set camera position vector for parameter "
                            "%s",
                            name);
            return 0;
        }
        return 1;
    }
    case SEM_RESETPULSE:
        // Any nonzero pulse is passed as 1. The member is only read here, not cleared, so several
        // parameters with this semantic all see the same value during one pass.
        if (FAILED(parameter->SetBool(m_ResetPulse != 0 ? 1 : 0))) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set reset pulse for parameter %s", name);
            return 0;
        }
        return 1;
    case DXSAS_SEMANTIC_NONE:
        if (!description.semantic.empty()) {
            DXSASDebugTrace("CDXSASEngine WARNING: Unknown semantic %s for parameter %s", description.semantic.c_str(),
                            name);
        }
        return 1;
    case DXSAS_SEMANTIC_USER_DEFINED:
        // The list is searched by name, ignoring case, against the semantic text in the effect's
        // description, so "MyTint" matches "MYTINT". The first match wins, which makes list order
        // matter for duplicates. Null entries are passed over, and a semantic with no match
        // returns 1 and keeps its present value.
        for (const SmartPtr<CDXSASUserDefinedSemantic>& user : m_UserSemantics) {
            if (!user || strcasecmp(user->GetName().c_str(), description.semantic.c_str()) != 0) {
                continue;
            }
            if (!ApplyUserDefinedSemantic(user.Get(), object, parameter)) {
                DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set user-defined parameter %s", name);
                return 0;
            }
            return 1;
        }
        return 1;
    default:
        // The semantics the engine recognises but leaves as the file set them.
        return 1;
    }
}

// Fills the five bounding semantics from a single box, in two steps: the effect's script class
// decides which node's box is used, then the semantic decides what is computed from it.
int CDXSASEngine::ApplyBoundingSemantic(IScene* scene, CDXSASEffect* effect, IGFXEffectParameter* parameter,
                                        int32_t semantic, const GFXParameterDesc& description)
{
    const char* name = description.name.c_str();
    const bool radius = semantic == SEM_BOUNDINGSPHERERADIUS;
    const int32_t scriptClass = effect->GetScriptClass();
    CSceneNode* node = nullptr;
    // The object node is preferred wherever the class allows one. With CLASS_SCENEOROBJECT and no
    // object node the scene root takes its place; with CLASS_OBJECT and no object node there is no
    // substitute, and the call fails. Any other class fails too, which stops the caller's whole
    // pass.
    if ((scriptClass == CDXSASScript::CLASS_OBJECT || scriptClass == CDXSASScript::CLASS_SCENEOROBJECT) &&
        m_ObjectNode) {
        node = m_ObjectNode.Get();
    } else if (scriptClass == CDXSASScript::CLASS_SCENE || scriptClass == CDXSASScript::CLASS_SCENEOROBJECT) {
        node = scene->GetRoot();
    } else {
        DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to set bounding box size for parameter %s", name);
        return 0;
    }
    // Only the scene root can be null at this point, since the object node was tested before it
    // was chosen.
    if (node == nullptr) {
        if (radius) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to find a suitable scene node for calculating "
                            "bound sphere radius for parameter %s",
                            name);
        } else {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to find a suitable scene node to get a bound "
                            "box for parameter %s",
                            name);
        }
        return 0;
    }
    const CBoundingBox* box = node->GetBoundingBox(nullptr);
    if (box == nullptr) {
        if (radius) {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get bound box of node for bound sphere "
                            "radius for parameter %s",
                            name);
        } else {
            DXSASLogMessage("CDXSASEngine ERROR: PreEffectRender failed to get bound box of node for parameter %s",
                            name);
        }
        return 0;
    }
    const GFXVector3& low = box->GetMin();
    const GFXVector3& high = box->GetMax();
    HRESULT set = S_OK;
    // This text is later used as a format string with the name as its one argument, so any message
    // assigned to it below must contain exactly one %s.
    const char* failure = "CDXSASEngine ERROR: PreEffectRender failed to set bounding box size for parameter %s";
    switch (semantic) {
    case SEM_BOUNDINGCENTER:
        // Worked example for a box from (-2, 0, 1) to (4, 2, 3): the center is (1, 1, 2), the size
        // is (6, 2, 2), and the radius semantic gets 6, the largest of the three extents.
        set = SetDXSASFloats(parameter, (low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
        break;
    case SEM_BOUNDINGBOXSIZE:
        set = SetDXSASFloats(parameter, high.x - low.x, high.y - low.y, high.z - low.z);
        break;
    case SEM_BOUNDINGBOXMIN:
    case SEM_BOUNDINGBOXMAX: {
        const GFXVector3& corner = semantic == SEM_BOUNDINGBOXMIN ? low : high;
        set = SetDXSASFloats(parameter, corner.x, corner.y, corner.z);
        failure = "CDXSASEngine ERROR: PreEffectRender failed to set bounding box min for parameter %s";
        break;
    }
    default: {
        // The largest extent, not half of it; only a float or float3 takes it.
        const float r = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
        failure = "CDXSASEngine ERROR: PreEffectRender failed to set bounding sphere radius for parameter %s";
        // For any other type neither branch runs and the result stays at its initial S_OK, so the
        // parameter keeps its value and the call succeeds. The random case differs: there an
        // unsupported type is a failure.
        if (description.type == GFXPT_FLOAT && description.columns == 1) {
            set = parameter->SetFloat(r);
        } else if (description.type == GFXPT_FLOAT && description.columns == 3) {
            set = SetDXSASFloats(parameter, r, r, r);
        }
        break;
    }
    }
    if (FAILED(set)) {
        DXSASLogMessage(failure, name);
        return 0;
    }
    return 1;
}

// Copies an application-supplied value into the parameter. The semantic's own value kind picks the
// setter, not the parameter's declared type, so a kind the parameter cannot take shows up only as
// a failed HRESULT from that setter.
int CDXSASEngine::ApplyUserDefinedSemantic(CDXSASUserDefinedSemantic* semantic, IGFXEffect* effect,
                                           IGFXEffectParameter* parameter)
{
    if (semantic == nullptr || effect == nullptr || parameter == nullptr) {
        DXSASDebugTrace("CDXSASEngine WARNING: Invalid parameters passed to ApplyUserDefinedSemantic");
        return 0;
    }
    // The value is read as four floats whatever its kind; the kind decides how many of them count,
    // starting from x.
    const GFXVector4& value = semantic->GetValue();
    HRESULT set = S_OK;
    switch (semantic->GetValueKind()) {
    case CDXSASUserDefinedSemantic::VALUE_BOOL:
        // Any nonzero x is true, so 0.25 becomes 1 and not 0, as an integer conversion would give.
        set = parameter->SetBool(value.x != 0.0f ? 1 : 0);
        break;
    case CDXSASUserDefinedSemantic::VALUE_INT:
        // The conversion drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2. The
        // stored float must lie within the range of a 32-bit integer.
        set = parameter->SetInt(int32_t(value.x));
        break;
    case CDXSASUserDefinedSemantic::VALUE_FLOAT:
        set = parameter->SetFloat(value.x);
        break;
    case CDXSASUserDefinedSemantic::VALUE_FLOAT2:
        // This and the three-float case read onward from x, so they depend on the vector's
        // components being contiguous and in order.
        set = parameter->SetFloatArray(&value.x, 2);
        break;
    case CDXSASUserDefinedSemantic::VALUE_FLOAT3:
        set = parameter->SetFloatArray(&value.x, 3);
        break;
    case CDXSASUserDefinedSemantic::VALUE_FLOAT4:
        set = parameter->SetVector(&value);
        break;
    default:
        // An unknown kind is only traced. Returning 1 leaves the parameter as it was and lets
        // PreEffectRender go on to the remaining parameters.
        DXSASDebugTrace("CDXSASEngine WARNING: Unknown value type %d for semantic %s in ApplyUserDefinedSemantic",
                        semantic->GetValueKind(), semantic->GetName().c_str());
        return 1;
    }
    if (FAILED(set)) {
        // The message carries no name because this method is not given one; ApplyStandardSemantic
        // follows it with a line that names the parameter.
        DXSASLogMessage("CDXSASEngine ERROR: ApplyUserDefinedSemantic failed to set parameter");
        return 0;
    }
    return 1;
}

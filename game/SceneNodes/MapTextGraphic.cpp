/*
 * Builds world labels as solid text meshes and draws them through one effect that the labels
 * share. Creation goes from font key to label to queued task: the task waits for the device font,
 * passes its face to the label and triggers the mesh build. Each frame, Update turns camera
 * closeness into an alpha factor, PreRender looks up the shared handles once the effect is loaded,
 * and Render draws with both. The shared state is counted by label constructors and destructors,
 * so the effect lives as long as at least one label does.
 */
#include "game/SceneNodes/MapTextGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/TimeBlock.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/3DFontWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXFont.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Renderer/TextMeshBuilder.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "platform/font/FontRegistry.h"

#include <cstring>
#include <new>

namespace
{
const char* const MAP_TEXT_EFFECT_FILE = "Gfx\\fx\\fxo\\MapText.fxo";
const char* const MAP_TEXT_TECHNIQUE = "MapText2_0";
const char* const MAP_TEXT_MESH_NAME = "MapTextGraphic3DFontWrapper";

// Faces the labels name that no font file of the system carries, and the
// packaged file drawn in their place (fonts-dejavu-core).
struct SMapTextStandIn
{
    const char* face;
    const char* file;
};
const SMapTextStandIn MAP_TEXT_STAND_INS[] = {
    {"Trajan Pro", "DejaVuSans.ttf"},
};

// Shared by every label; the last one destroyed lets them go.
struct SMapTextShared
{
    SmartPtr<CEffectWrapper> effect;
    SmartPtr<IGFXEffectTechnique> technique;
    SmartPtr<IGFXEffectParameter> worldViewProjection;
    SmartPtr<IGFXEffectParameter> textColour;
    // Set once the lookups have run, even if one of them found nothing, so they are not repeated
    // each frame. It must be cleared together with the handles, or labels made later would never
    // look them up again.
    bool fetched = false;
    int32_t liveCount = 0;
};

SMapTextShared& MapTextShared()
{
    // A function-local static is constructed on the first call, so the state exists whenever a
    // label first needs it, whatever the initialisation order of other files.
    static SMapTextShared shared;
    return shared;
}

void LoadMapTextEffect()
{
    SMapTextShared& shared = MapTextShared();
    // Makes the call cheap enough for PreRender to repeat each frame: once the wrapper is held,
    // nothing is requested again.
    if (shared.effect) {
        return;
    }
    CResourceManagerRef guard;
    if (CResourceManager* resources = guard.Get()) {
        shared.effect.Attach(resources->GetEffect(MAP_TEXT_EFFECT_FILE, true, true));
    }
}

// The stand-in's file registered under the face, when the face has no file.
void RegisterMapTextStandIn(CFontManager& fonts, const char* face)
{
    if (!fonts.GetFontFilePath(face).empty() || !platform::FindFontFile(face, 400, false).empty()) {
        return;
    }
    for (const SMapTextStandIn& standIn : MAP_TEXT_STAND_INS) {
        if (std::strcmp(standIn.face, face) != 0) {
            continue;
        }
        const std::string path = platform::FindFontFileByName(standIn.file, platform::GetSystemFontFolders());
        if (path.empty() || !fonts.RegisterFontFileAs(path.c_str(), face)) {
            EchoDebugMessage("WARNING: (CSceneNodeUtil) No font file %s to draw the face %s of map text with.",
                             standIn.file, face);
        }
        // The first matching entry decides, whether or not its file could be registered. The
        // caller finds out about a failure when it looks for the face's font file itself.
        return;
    }
}
} // namespace

CMapTextGraphic::CMapTextGraphic()
{
    ++MapTextShared().liveCount;
}

CMapTextGraphic::~CMapTextGraphic()
{
    SMapTextShared& shared = MapTextShared();
    // The handles belong to the effect, so they are let go before it. Clearing the flag lets a
    // label made afterwards load the effect and look its handles up afresh.
    if (--shared.liveCount <= 0) {
        shared.liveCount = 0;
        shared.textColour.Reset();
        shared.worldViewProjection.Reset();
        shared.technique.Reset();
        shared.effect.Reset();
        shared.fetched = false;
    }
    m_Mesh.Reset();
}

bool CMapTextGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_MAP_TEXT_GRAPHIC && out != nullptr) {
        // The caller receives a counted reference and has to release it. The cast matters because
        // the label has two bases, and the interface pointer can differ from the node's address.
        AddRef();
        *out = static_cast<IMapTextGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

int32_t CMapTextGraphic::GetLiveCount()
{
    return MapTextShared().liveCount;
}

bool CMapTextGraphic::HoldsSharedEffect()
{
    return bool(MapTextShared().effect);
}

HRESULT CMapTextGraphic::Initialize(IRenderContext* context)
{
    CTimeBlock timing("CMapTextGraphic::Initialize (making of the 3DText): ");
    std::string name = MAP_TEXT_MESH_NAME;
    // Labels share the base name, so a suffix tells their mesh resources apart.
    AppendUniqueSuffix(name);
    // A null context, or one that is not a scene, leaves no scene here. Update then does nothing,
    // and the alpha factor keeps its last value.
    m_Scene = dynamic_cast<IScene*>(context);
    // Without a face the font is not made yet: the task builds the mesh
    // once it is, and a build now could only fail.
    if (m_Text.empty() || m_Face.empty()) {
        return S_OK;
    }
    // An existing wrapper is used again when Initialize is called twice. SetMapText drops it first
    // to get a new one.
    if (!m_Mesh) {
        m_Mesh = SmartPtr<C3DFontWrapper>(new (std::nothrow) C3DFontWrapper());
        if (!m_Mesh) {
            return E_OUTOFMEMORY;
        }
    }
    // Name, face, text and shape values must all be in place before CreateResource, which builds
    // from them. Deviation or extrusion changed later has no effect until the next build.
    m_Mesh->SetName(name, m_Face);
    m_Mesh->SetText(m_Text, m_Deviation, m_Extrusion);
    const HRESULT hr = m_Mesh->CreateResource();
    if (SUCCEEDED(hr)) {
        LoadMapTextEffect();
    }
    return hr;
}

HRESULT CMapTextGraphic::Update(float /*seconds*/)
{
    ICamera* camera = m_Scene != nullptr ? m_Scene->GetCamera() : nullptr;
    if (camera == nullptr) {
        return S_OK;
    }
    const float closeness = camera->GetZoomFraction();
    const float start = m_FadeStart;
    // A fade that starts at the nearest zoom never begins (and would divide by 0).
    if (start < closeness && start < 1.0f) {
        // With a start of 0.5 and a closeness of 0.75 this gives 1 - 0.25 - 0.25 / 0.5 = 0.25.
        // Just past the start the value is about 0.75, so the fade sets in with a step down from
        // 1. It reaches 0 at a closeness of 0.875, and the clamp holds it there up to the nearest
        // zoom.
        const float alpha = 1.0f - start / 2.0f - (closeness - start) / (1.0f - start);
        m_AlphaFactor = alpha < 0.0f ? 0.0f : alpha;
    } else {
        m_AlphaFactor = 1.0f;
    }
    return S_OK;
}

HRESULT CMapTextGraphic::PreRender(IRenderContext* /*context*/)
{
    if (m_Text.empty()) {
        return S_OK;
    }
    SMapTextShared& shared = MapTextShared();
    // The loaded state is tested before the effect is requested below, so an effect first obtained
    // in this call has its handles looked up in a later PreRender at the earliest. Until then
    // Render returns E_FAIL.
    if (!shared.fetched && shared.effect && shared.effect->IsLoaded()) {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(shared.effect->GetEffectObject());
        if (effect) {
            shared.technique.Attach(effect->GetTechniqueByName(MAP_TEXT_TECHNIQUE));
            shared.worldViewProjection.Attach(effect->GetParameterByName("matWorldViewProj"));
            shared.textColour.Attach(effect->GetParameterByName("vTextColor"));
            // Stays false when the effect object is not available, so the lookup is tried again in
            // the next frame.
            shared.fetched = true;
        }
    }
    LoadMapTextEffect();
    return S_OK;
}

HRESULT CMapTextGraphic::Render(IRenderContext* /*context*/)
{
    SMapTextShared& shared = MapTextShared();
    // The colour parameter is not required here: without it the label draws in whatever colour the
    // effect holds.
    if (!shared.effect || !shared.worldViewProjection || !shared.technique || !m_Mesh) {
        return E_FAIL;
    }
    if (m_Text.empty()) {
        return S_OK;
    }
    SmartPtr<IGFXMesh> mesh;
    mesh.Attach(m_Mesh->GetMesh());
    CRenderStateManager* states = GetRenderStateManager();
    CDrawManager* drawManager = GetDrawManager();
    if (!mesh || states == nullptr || drawManager == nullptr) {
        return E_FAIL;
    }
    // The matrix is read at draw time because the label pushes none of its own; it is the one in
    // force for the parent.
    shared.worldViewProjection->SetMatrix(states->GetWorldViewProjection());
    if (shared.textColour) {
        // The colour's own alpha and the fade multiply, so 0.8 with a factor of 0.25 gives 0.2.
        // The factor starts at 0, which keeps a label transparent until an Update has seen a
        // camera.
        const GFXVector4 colour{m_Colour.r, m_Colour.g, m_Colour.b, m_Colour.a * m_AlphaFactor};
        shared.textColour->SetVector(&colour);
    }
    // End is called only after a Begin that succeeded.
    if (SUCCEEDED(shared.technique->Begin(0))) {
        for (uint32_t pass = 0; pass < shared.technique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = shared.technique->GetPass(pass, false);
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                // A pass that did not begin must not be ended, so both the draw and EndPass are
                // skipped while the other passes still run.
                continue;
            }
            drawManager->DrawMeshSubset(mesh.Get(), 0);
            effectPass->EndPass();
        }
        shared.technique->End();
    }
    return S_OK;
}

HRESULT CMapTextGraphic::PostRender(IRenderContext* /*context*/)
{
    return S_OK;
}

void CMapTextGraphic::SetMapTextColor(float red, float green, float blue, float alpha)
{
    m_Colour = GFXColorValue{red, green, blue, alpha};
}

void CMapTextGraphic::SetMapTextFontDC(const char* face)
{
    m_Face = face != nullptr ? face : "";
}

HRESULT CMapTextGraphic::SetMapText(const char* text)
{
    m_Text = text != nullptr ? text : "";
    // Dropping the old mesh first means an empty text, or a face not known yet, leaves the label
    // without a mesh instead of showing the former text.
    m_Mesh.Reset();
    return Initialize(m_Scene);
}

CInitializeMapTextGraphicTask::CInitializeMapTextGraphicTask(IScene* scene, const char* fontKey,
                                                             CMapTextGraphic* graphic)
    : m_FontKey(fontKey != nullptr ? fontKey : ""), m_Scene(scene), m_Graphic(graphic)
{
    if (m_Graphic != nullptr) {
        // Keeps the label alive while the task waits, even if its creator releases it in the
        // meantime. The scene gets no such reference and must outlive the task.
        m_Graphic->AddRef();
    }
}

CInitializeMapTextGraphicTask::~CInitializeMapTextGraphicTask()
{
    if (m_Graphic != nullptr) {
        m_Graphic->Release();
    }
}

// Returning true ends the task and false keeps it waiting. The checks run from manager to font
// entry to device font, since each is obtained from the one before.
bool CInitializeMapTextGraphicTask::PerformTask()
{
    if (m_Graphic == nullptr) {
        return true;
    }
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        return false;
    }
    SmartPtr<CFontWrapper> font;
    font.Attach(fonts->FindFont(m_FontKey));
    if (!font) {
        return false;   // asked again at the next pass
    }
    SmartPtr<IGFXFont> deviceFont;
    deviceFont.Attach(font->GetFontObject());
    if (!deviceFont) {
        return false;
    }
    GFXFontDesc desc;
    deviceFont->GetDesc(&desc);
    // The face has to be stored before Initialize, which builds nothing while it is empty.
    m_Graphic->SetMapTextFontDC(desc.FaceName);
    if (FAILED(m_Graphic->Initialize(m_Scene))) {
        EchoDebugMessage("ERROR: (CInitializeMapTextGraphicTask) Error when initializing a map text graphic instance.");
    }
    return true;
}

CMapTextGraphic* CreateTableGraphic(IScene* scene, const char* fontKey, const char* text, float deviation,
                                    float extrusion, float fadeStart)
{
    if (scene == nullptr || text == nullptr) {
        EchoDebugMessage("CreateTableGraphic - invalid parameters");
        return nullptr;
    }
    CMapTextGraphic* label = new (std::nothrow) CMapTextGraphic();
    if (label == nullptr) {
        EchoDebugMessage("ERROR: (CSceneNodeUtil) Unable to allocate memory for a map text graphic instance.");
        return nullptr;
    }
    // This reference is handed to the caller; the task takes one of its own.
    label->AddRef();
    // The first build has no face yet and makes nothing: the task's does.
    label->SetMapText(text);
    // These values are set before the task is queued, because its build reads them and may run on
    // another thread.
    label->SetMapTextDeviation(deviation);
    label->SetMapTextExtrusion(extrusion);
    label->SetMapTextFadeStart(fadeStart);
    SmartPtr<CInitializeMapTextGraphicTask> task(
        new (std::nothrow) CInitializeMapTextGraphicTask(scene, fontKey, label));
    if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr && task) {
        drawManager->AddTask(task.Get());
    }
    RegisterSceneNode(label);
    return label;
}

CMapTextGraphic* CreateMapTextGraphic(IScene* scene, const char* face, int32_t height, int32_t bold,
                                      int32_t italic, const char* text, float deviation, float extrusion,
                                      float fadeStart)
{
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    std::string key;
    if (fonts != nullptr && face != nullptr) {
        RegisterMapTextStandIn(*fonts, face);
    }
    // A face no font file carries would never get its device font: the
    // label's task would wait for ever and the label never show.
    if (fonts == nullptr || FindTextMeshFontFile(face).empty() ||
        FAILED(fonts->AddFont(key, face, height, bold != 0, italic != 0, false, true, false))) {
        EchoDebugMessage("ERROR: (CSceneNodeUtil) Failed to create font for map text graphic.");
        return nullptr;
    }
    // AddFont has filled in the key by now, and the label's task finds the font by it.
    return CreateTableGraphic(scene, key.c_str(), text, deviation, extrusion, fadeStart);
}

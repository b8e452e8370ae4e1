#include "game/Graphics/MergedTileDesignGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t MATERIAL_SLOTS = 18;

// The first parameter with the semantic, in any letter case; null if none.
SmartPtr<IGFXEffectParameter> FindParameterBySemantic(IGFXEffect& effect, const char* semantic)
{
    GFXEffectDesc desc;
    if (FAILED(effect.GetDesc(&desc))) {
        return nullptr;
    }
    for (uint32_t index = 0; index < desc.parameters; ++index) {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect.GetParameter(index));
        GFXParameterDesc parameterDesc;
        if (parameter && SUCCEEDED(parameter->GetDesc(&parameterDesc)) &&
            strcasecmp(parameterDesc.semantic.c_str(), semantic) == 0) {
            return parameter;
        }
    }
    return nullptr;
}
} // namespace

// One object of the design: its model file and its placement in the design.
struct CMergedTileDesignGraphic::SPart
{
    std::string modelFileName;
    GFXMatrix placement;
    SmartPtr<IGFXMesh> mesh;
    uint32_t subsets = 0;
};

// The effect the parts draw in, with the parameters looked up once.
struct CMergedTileDesignGraphic::SDrawState
{
    SmartPtr<CEffectWrapper> effect;
    SmartPtr<IGFXEffectTechnique> technique;
    SmartPtr<IGFXEffectParameter> worldViewProjection;
    SmartPtr<IGFXEffectParameter> diffuse;
    bool warned = false;
};

CMergedTileDesignGraphic::CMergedTileDesignGraphic(const char* effectFileName, CTileDesign* design,
                                                   const SDefColor* colours, int32_t count, int32_t detail,
                                                   const float colour[4])
    : m_EffectFileName(effectFileName != nullptr ? effectFileName : ""), m_Detail(detail),
      m_Draw(std::make_unique<SDrawState>())
{
    for (int32_t i = 0; i < 4; ++i) {
        m_Colour[i] = colour != nullptr ? colour[i] : 1.0f;
    }
    for (int32_t slot = 0; slot < MATERIAL_SLOTS; ++slot) {
        const bool given = colours != nullptr && slot < count;
        m_Materials[slot][0] = given ? colours[slot].r : 1.0f;
        m_Materials[slot][1] = given ? colours[slot].g : 1.0f;
        m_Materials[slot][2] = given ? colours[slot].b : 1.0f;
        m_Materials[slot][3] = given ? colours[slot].a : 1.0f;
    }
    if (design == nullptr) {
        return;
    }
    SetName(design->GetInternalName());
    const uint32_t objects = design->GetObjectCount();
    for (uint32_t index = 0; index < objects; ++index) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(design->GetObject(index));
        if (!object) {
            continue;
        }
        SmartPtr<CDataDefObject> definition;
        definition.Attach(object->GetObjectDef());
        const auto* model = dynamic_cast<const CPropModelType*>(definition.Get());
        if (model == nullptr || model->GetModel().empty()) {
            // Only props have a model of their own; other kinds are drawn by
            // the graphics of their own kind.
            continue;
        }
        auto part = std::make_unique<SPart>();
        part->modelFileName = model->GetModel();
        // The model's own scale first, then the object's placement in the design.
        GFXMatrix placement;
        object->GetWorldMatrix(placement.m);
        const float scale = model->GetScale() > 0.0f ? model->GetScale() : 1.0f;
        GFXMatrix scaling;
        scaling.m[0] = scale;
        scaling.m[5] = scale;
        scaling.m[10] = scale;
        part->placement = GFXMatrixMultiply(scaling, placement);
        m_Parts.push_back(std::move(part));
    }
}

CMergedTileDesignGraphic::~CMergedTileDesignGraphic() = default;

bool CMergedTileDesignGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_MERGED_TILE_DESIGN_GRAPHIC && out != nullptr) {
        AddRef();
        *out = this;
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

size_t CMergedTileDesignGraphic::GetPartCount() const
{
    return m_Parts.size();
}

size_t CMergedTileDesignGraphic::GetLoadedPartCount() const
{
    return size_t(std::count_if(m_Parts.begin(), m_Parts.end(),
                                [](const std::unique_ptr<SPart>& part) { return bool(part->mesh); }));
}

const float* CMergedTileDesignGraphic::GetMaterialColour(int32_t slot) const
{
    return slot >= 0 && slot < MATERIAL_SLOTS ? m_Materials[slot] : nullptr;
}

void CMergedTileDesignGraphic::LoadOnce()
{
    if (m_Loaded) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (!renderer || resources == nullptr) {
        return;
    }
    m_Loaded = true;
    for (std::unique_ptr<SPart>& part : m_Parts) {
        const char* path = FindResourceFilePath(part->modelFileName.c_str());
        IGFXMesh* mesh = nullptr;
        std::vector<GFXMeshMaterial> materials;
        const HRESULT hr = path != nullptr ? renderer->LoadMeshFromX(path, GFXMESH_MANAGED, nullptr, &materials, &mesh)
                                           : E_FAIL;
        if (FAILED(hr) || mesh == nullptr) {
            EchoDebugMessage("WARNING: CMergedTileDesignGraphic: model %s of tile design '%s' did not load; it is "
                             "left out",
                             part->modelFileName.c_str(), GetName());
            continue;
        }
        part->mesh.Attach(mesh);
        part->subsets = uint32_t(std::max<size_t>(materials.size(), 1));
    }
    m_Draw->effect.Attach(resources->GetEffect(m_EffectFileName.c_str(), true, false));
    if (!m_Draw->effect && !m_Parts.empty()) {
        EchoDebugMessage("WARNING: CMergedTileDesignGraphic: effect %s did not load; tile design '%s' is not drawn",
                         m_EffectFileName.c_str(), GetName());
    }
}

HRESULT CMergedTileDesignGraphic::Render(IRenderContext* context)
{
    LoadOnce();
    SmartPtr<IGFXEffect> effect;
    if (m_Draw->effect) {
        effect.Attach(m_Draw->effect->GetEffectObject());
    }
    if (effect && !m_Draw->technique) {
        IGFXEffectTechnique* technique = nullptr;
        if (SUCCEEDED(effect->FindNextValidTechnique(nullptr, &technique)) && technique != nullptr) {
            m_Draw->technique.Attach(technique);
            m_Draw->worldViewProjection = FindParameterBySemantic(*effect, "WORLDVIEWPROJECTION");
            m_Draw->diffuse = FindParameterBySemantic(*effect, "DIFFUSE");
        }
    }
    if (!m_Draw->warned && !m_Parts.empty() && m_Draw->effect && m_Draw->effect->IsLoaded() &&
        (!m_Draw->technique || !m_Draw->worldViewProjection)) {
        EchoDebugMessage("WARNING: CMergedTileDesignGraphic: effect %s has no technique that runs here or no "
                         "WORLDVIEWPROJECTION parameter; tile design '%s' is not drawn",
                         m_EffectFileName.c_str(), GetName());
        m_Draw->warned = true;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    CRenderStateManager* states = GetRenderStateManager();
    IGFXEffectTechnique* technique = m_Draw->technique.Get();
    if (renderer && states != nullptr && technique != nullptr && m_Draw->worldViewProjection) {
        if (m_Draw->diffuse) {
            const GFXVector4 colour{m_Colour[0], m_Colour[1], m_Colour[2], m_Colour[3]};
            m_Draw->diffuse->SetVector(&colour);
        }
        for (const std::unique_ptr<SPart>& part : m_Parts) {
            if (!part->mesh) {
                continue;
            }
            states->PushWorldMatrix(&part->placement, true);
            m_Draw->worldViewProjection->SetMatrix(states->GetWorldViewProjection());
            if (SUCCEEDED(technique->Begin(0))) {
                const uint32_t passes = technique->GetPassCount();
                for (uint32_t index = 0; index < passes; ++index) {
                    IGFXEffectPass* pass = technique->GetPass(index, false);
                    if (pass == nullptr || FAILED(pass->BeginPass())) {
                        continue;
                    }
                    technique->CommitChanges();
                    for (uint32_t subset = 0; subset < part->subsets; ++subset) {
                        renderer->DrawMeshSubset(part->mesh.Get(), subset);
                    }
                    pass->EndPass();
                }
                technique->End();
            }
            states->PopWorldMatrix(true);
        }
    }
    return CSceneNode::Render(context);
}

void CMergedTileDesignGraphic::ReleaseResources()
{
    m_Draw = std::make_unique<SDrawState>();
    for (std::unique_ptr<SPart>& part : m_Parts) {
        part->mesh.Reset();
        part->subsets = 0;
    }
    m_Loaded = false;
    CSceneNode::ReleaseResources();
}

CMergedTileDesignGraphic* CreateMergedTileDesignGraphic(const char* effectFileName, CTileDesign* design,
                                                        const SDefColor* colours, int32_t count, int32_t detail,
                                                        const float colour[4])
{
    if (design == nullptr) {
        return nullptr;
    }
    auto* graphic = new CMergedTileDesignGraphic(effectFileName, design, colours, count, detail, colour);
    graphic->AddRef();
    return graphic;
}

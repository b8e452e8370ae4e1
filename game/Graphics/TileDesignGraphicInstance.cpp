#include "game/Graphics/TileDesignGraphicInstance.h"

#include "engine/IScene.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/hud/PedestrianManager.h"

CTileDesignGraphicInstance::CTileDesignGraphicInstance(CTileDesign* design)
    : m_Pedestrians(CreatePedestrianManager())
{
    if (m_Pedestrians != nullptr) {
        m_Pedestrians->SetTileDesign(design);
        m_Pedestrians->SetScale(PEDESTRIAN_SCALE);
        m_Pedestrians->SetLODIndex(PEDESTRIAN_LOD_INDEX);
    }
}

CTileDesignGraphicInstance::~CTileDesignGraphicInstance()
{
    if (m_Pedestrians != nullptr) {
        // The shutdown list keeps the manager until the game ends: let its
        // figures and the design go now, not then.
        m_Pedestrians->SetTileDesign(nullptr);
        m_Pedestrians->Release();
        m_Pedestrians = nullptr;
    }
}

bool CTileDesignGraphicInstance::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_TILE_DESIGN_GRAPHIC_INSTANCE) {
        AddRef();
        *out = static_cast<CTileDesignGraphicInstance*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CTileDesignGraphicInstance::Initialize(IRenderContext* context)
{
    const HRESULT hr = CSceneNode::Initialize(context);
    if (FAILED(hr)) {
        return hr;
    }
    if (m_Pedestrians != nullptr) {
        // A design without paths has no pedestrians: nothing to report.
        m_Pedestrians->Populate(PEDESTRIAN_DENSITY, dynamic_cast<IScene*>(context));
        m_Pedestrians->SetHidden(IsHidden());
    }
    return S_OK;
}

HRESULT CTileDesignGraphicInstance::Update(float seconds)
{
    if (m_Pedestrians != nullptr) {
        GFXMatrix world;
        GetWorldMatrix(&world);
        m_Pedestrians->Update(seconds, world, m_BaseHeight);
    }
    return CSceneNode::Update(seconds);
}

HRESULT CTileDesignGraphicInstance::Render(IRenderContext* context)
{
    const HRESULT hr = CSceneNode::Render(context);
    IScene* scene = dynamic_cast<IScene*>(context);
    if (m_Pedestrians != nullptr && scene != nullptr) {
        // E_FAIL only says there are no figures: the instance still drew.
        m_Pedestrians->Render(scene);
    }
    return hr;
}

void CTileDesignGraphicInstance::SetHidden(bool hidden)
{
    CSceneNode::SetHidden(hidden);
    if (m_Pedestrians != nullptr) {
        m_Pedestrians->SetHidden(hidden);
    }
}

/*
 * Draws a path being designed: a sphere at each waypoint and, between them, a straight line or a
 * spline. AddPathWaypoint and ForwardToMotionPath change the motion path and the marker list
 * together, so that the two stay in step. Render picks the spline or the line by the number of
 * markers, then draws one shared sphere mesh at each marker. The vertex input, program and stage
 * states it changes are held by a CSavedDeviceInput and put back before the base node renders.
 */
#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/DrawManager.h"
#include "engine/IBSplineMotionPath.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/RenderStateManager.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t MARKER_FVF = platform::D3DFVF_XYZ | platform::D3DFVF_DIFFUSE;

struct SStageState
{
    platform::D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
};
// The ball's and the curve's colour is their vertices' own.
constexpr SStageState VERTEX_COLOUR_STAGE[] = {
    {platform::D3DTSS_COLOROP, platform::D3DTOP_SELECTARG1},
    {platform::D3DTSS_COLORARG1, platform::D3DTA_DIFFUSE},
    {platform::D3DTSS_ALPHAOP, platform::D3DTOP_SELECTARG1},
    {platform::D3DTSS_ALPHAARG1, platform::D3DTA_DIFFUSE},
};
constexpr size_t STAGE_STATE_COUNT = sizeof(VERTEX_COLOUR_STAGE) / sizeof(VERTEX_COLOUR_STAGE[0]);

// The device's vertex input, program and first stage, put back as they
// were when the scope ends.
class CSavedDeviceInput
{
public:
    // Reads each stage state before setting it, so the value kept is the one from before this
    // scope. The declaration and the program come with a reference each, as from Direct3D's
    // getters, which the destructor gives back. The device must not be null; Render has checked
    // it.
    explicit CSavedDeviceInput(platform::IGfxDevice* device) : m_Device(device)
    {
        m_Device->GetFVF(&m_FVF);
        m_Device->GetVertexDeclaration(&m_Declaration);
        m_Device->GetProgram(&m_Program);
        for (size_t i = 0; i < STAGE_STATE_COUNT; ++i) {
            m_Device->GetTextureStageState(0, VERTEX_COLOUR_STAGE[i].type, &m_Stage[i]);
            m_Device->SetTextureStageState(0, VERTEX_COLOUR_STAGE[i].type, VERTEX_COLOUR_STAGE[i].value);
        }
    }
    ~CSavedDeviceInput()
    {
        for (size_t i = 0; i < STAGE_STATE_COUNT; ++i) {
            m_Device->SetTextureStageState(0, VERTEX_COLOUR_STAGE[i].type, m_Stage[i]);
        }
        m_Device->SetProgram(m_Program);
        // A declaration and an FVF replace each other on the device, so just one is put back: the
        // FVF only when no declaration was set. Setting the FVF after the declaration would throw
        // the declaration away.
        if (m_Declaration != nullptr) {
            m_Device->SetVertexDeclaration(m_Declaration);
            m_Declaration->Release();
        } else {
            m_Device->SetFVF(m_FVF);
        }
        if (m_Program != nullptr) {
            m_Program->Release();
        }
    }
    // A copy would release the saved declaration and program a second time.
    CSavedDeviceInput(const CSavedDeviceInput&) = delete;
    CSavedDeviceInput& operator=(const CSavedDeviceInput&) = delete;

private:
    platform::IGfxDevice* m_Device;   // borrowed from the draw manager
    uint32_t m_FVF = 0;
    platform::IGfxVertexDeclaration* m_Declaration = nullptr;   // one reference while saved
    platform::IGfxProgram* m_Program = nullptr;                 // one reference while saved
    uint32_t m_Stage[STAGE_STATE_COUNT] = {};
};

static_assert(sizeof(CTileDesignPathGraphic::SMarkerVertex) == 16, "position and a colour word, as the FVF says");

GFXMatrix MarkerTranslation(const SVector3& at)
{
    GFXMatrix m;
    // Elements 12 to 14 hold the translation, as in Direct3D's row-vector matrices; the others
    // stay as GFXMatrix sets them up. A zero position gives the lift alone, which Render uses for
    // the curve.
    m.m[12] = at.x;
    m.m[13] = at.y + CTileDesignPathGraphic::MARKER_LIFT;
    m.m[14] = at.z;
    return m;
}
} // namespace

CTileDesignPathGraphic::~CTileDesignPathGraphic() = default;

bool CTileDesignPathGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_TILE_DESIGN_PATH_GRAPHIC) {
        AddRef();
        *out = static_cast<ITileDesignPathGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CTileDesignPathGraphic::Initialize(IRenderContext* context)
{
    // Made once, so a second Initialize keeps the waypoints already in the path. Before the first,
    // AddPathWaypoint drops what it is given.
    if (!m_MotionPath) {
        m_MotionPath.Attach(CreateBSplineMotionPath());
    }
    return CSceneNode::Initialize(context);
}

// Adds to the path and the markers as one step; a waypoint in only one of them would make
// ForwardToMotionPath remove points that do not match. The seconds go to the path alone.
void CTileDesignPathGraphic::AddPathWaypoint(const float position[3], float seconds)
{
    if (!m_MotionPath || position == nullptr) {
        return;
    }
    m_MotionPath->AddPoint(GFXVector3{position[0], position[1], position[2]}, seconds);
    m_Markers.push_back(SVector3{position[0], position[1], position[2]});
}

void CTileDesignPathGraphic::ForwardToMotionPath(int32_t count)
{
    // A negative count must stop here: cast to unsigned, -1 would ask for 4,294,967,295 points to
    // be removed.
    if (!m_MotionPath || count <= 0) {
        return;
    }
    m_MotionPath->RemoveLastPoints(uint32_t(count));
    // Limited to the markers there are: with 3 markers and a count of 5, 3 are dropped and none
    // remain, where 3 - 5 would wrap round to a huge size.
    const size_t dropped = std::min(m_Markers.size(), size_t(count));
    m_Markers.resize(m_Markers.size() - dropped);
}

SVector3 CTileDesignPathGraphic::GetMarkerPosition(size_t index) const
{
    return index < m_Markers.size() ? m_Markers[index] : SVector3{};
}

std::vector<CTileDesignPathGraphic::SMarkerVertex> CTileDesignPathGraphic::MakeMarkerMesh(float radius,
                                                                                        uint32_t slices,
                                                                                        uint32_t stacks)
{
    std::vector<SMarkerVertex> triangles;
    // Fewer than three slices or two stacks enclose no volume, and zero would divide by zero
    // below. The empty result makes Render draw no triangles.
    if (slices < 3 || stacks < 2) {
        return triangles;
    }
    constexpr float PI = 3.14159265f;
    auto at = [&](uint32_t stack, uint32_t slice) {
        const float polar = PI * float(stack) / float(stacks);
        // The modulo makes the last slice end on the very vertices the first began with, so
        // rounding opens no seam.
        const float around = 2.0f * PI * float(slice % slices) / float(slices);
        SMarkerVertex v;
        v.x = radius * std::sin(polar) * std::cos(around);
        v.y = radius * std::cos(polar);
        v.z = radius * std::sin(polar) * std::sin(around);
        return v;
    };
    // An upper bound, as each pole leaves out one triangle per slice. With 8 slices and 4 stacks,
    // 192 vertices are reserved and 144 used.
    triangles.reserve(size_t(slices) * size_t(stacks) * 6);
    for (uint32_t stack = 0; stack < stacks; ++stack) {
        for (uint32_t slice = 0; slice < slices; ++slice) {
            const SMarkerVertex a = at(stack, slice);
            const SMarkerVertex b = at(stack, slice + 1);
            const SMarkerVertex c = at(stack + 1, slice);
            const SMarkerVertex d = at(stack + 1, slice + 1);
            // The poles' quads are single triangles.
            if (stack != 0) {
                triangles.insert(triangles.end(), {a, b, c});
            }
            if (stack + 1 != stacks) {
                triangles.insert(triangles.end(), {b, d, c});
            }
        }
    }
    return triangles;
}

// Needs at least two markers: an empty list would make the segment count wrap round. The vertex
// format, world matrix and lighting must already be set, as Render does before the call.
void CTileDesignPathGraphic::DrawStraightPath(platform::IGfxDevice* device)
{
    std::vector<SMarkerVertex> line;
    line.reserve(m_Markers.size());
    for (const SVector3& key : m_Markers) {
        SMarkerVertex v;
        v.x = key.x;
        v.y = key.y;
        v.z = key.z;
        line.push_back(v);
    }
    device->SetProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->DrawPrimitiveUP(platform::D3DPT_LINESTRIP, uint32_t(line.size() - 1), line.data(),
                            uint32_t(sizeof(SMarkerVertex)));
}

HRESULT CTileDesignPathGraphic::Render(IRenderContext* context)
{
    CRenderStateManager* states = GetRenderStateManager();
    CDrawManager* drawManager = GetDrawManager();
    platform::IGfxDevice* device = drawManager != nullptr ? drawManager->GetD3DDevice() : nullptr;
    if (states == nullptr || device == nullptr) {
        return E_FAIL;
    }
    // Made where the frames are drawn: the game thread never builds it.
    if (m_MarkerMesh.empty()) {
        m_MarkerMesh = MakeMarkerMesh(MARKER_RADIUS, MARKER_SLICES, MARKER_STACKS);
    }
    {
        // Lives just for this block, because the base node's Render below must find the device
        // input as it was.
        const CSavedDeviceInput saved(device);
        if (m_MotionPath) {
            // Lifted as the markers are, so that the line does not fight
            // the flat ground for its depth.
            const GFXMatrix lift = MarkerTranslation(SVector3{});
            states->PushWorldMatrix(&lift, true);
            device->SetFVF(MARKER_FVF);
            // The curve is white whatever the light.
            states->PushRenderState(GFXRS_LIGHTING, 0);
            // Too few keys for the spline are joined by straight segments, n markers giving n - 1
            // of them; a single marker has no line.
            if (m_Markers.size() >= MIN_CURVE_KEYS) {
                m_MotionPath->Draw(device);
            } else if (m_Markers.size() >= 2) {
                DrawStraightPath(device);
            }
            states->PopRenderState(GFXRS_LIGHTING);
            states->PopWorldMatrix(true);
        }
        const uint32_t triangles = uint32_t(m_MarkerMesh.size() / 3);
        for (const SVector3& marker : m_Markers) {
            const GFXMatrix place = MarkerTranslation(marker);
            states->PushWorldMatrix(&place, true);
            states->PushRenderState(GFXRS_LIGHTING, 0);
            states->PushRenderState(GFXRS_ALPHABLENDENABLE, 0);
            device->SetProgram(nullptr);
            device->SetTexture(0, nullptr);
            device->SetFVF(MARKER_FVF);
            if (triangles > 0) {
                device->DrawPrimitiveUP(platform::D3DPT_TRIANGLELIST, triangles, m_MarkerMesh.data(),
                                        uint32_t(sizeof(SMarkerVertex)));
            }
            states->PopRenderState(GFXRS_ALPHABLENDENABLE);
            states->PopRenderState(GFXRS_LIGHTING);
            states->PopWorldMatrix(true);
        }
    }
    return CSceneNode::Render(context);
}

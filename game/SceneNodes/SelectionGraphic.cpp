/*
 * Draws a selection ring as a textured grid laid over the ground. Initialize creates the buffers
 * and queues the fixed indices; setters that affect the shape only mark the geometry dirty. Update
 * advances the animation clock and, when the geometry is dirty, samples the ground again and
 * queues a vertex upload. Render skips a ring whose geometry is still dirty, looks up the effect's
 * handles when the effect object changes, and then sets the shader values and draws. The pulse
 * direction is shared by all rings, while each ring keeps its own alpha.
 */
#include "game/SceneNodes/SelectionGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Shell/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace
{
const char* const SELECTION_RING_EFFECT_FILE = "gfx/fx/fxo/selection_cursor.fxo";
const char* const SELECTION_RING_INPUT_LAYOUT = "SelectionGraphicInputLayoutWrapper";
const char* const SELECTION_RING_VERTEX_BUFFER = "SelectionGraphicVertexBufferWrapper";
const char* const SELECTION_RING_INDEX_BUFFER = "SelectionGraphicIndexBufferWrapper";
constexpr uint32_t SELECTION_RING_VERTEX_BYTES = sizeof(SSelectionGraphicVertex);
constexpr float SELECTION_RING_PI = 3.14159265358979f;
// The animation's rise: sin of the time times pi/7, 0 to 1 over 3.5 s.
constexpr float SELECTION_RING_RISE_RATE = 0.44879896f;
// The animated texture grows from 0.85 by this much a second.
constexpr float SELECTION_RING_GROWTH_RATE = 0.0375f;
// The colour's alpha pulses between these at this rate a second.
constexpr float SELECTION_RING_PULSE_RATE = 0.5f;
constexpr float SELECTION_RING_PULSE_TOP = 0.9f;
constexpr float SELECTION_RING_PULSE_BOTTOM = 0.6f;

// The position's three floats fill bytes 0 to 11, so the texture coordinates start at byte 12.
// These offsets must agree with SSelectionGraphicVertex, whose size is also the stride given at
// the draw.
const GFXInputElement SELECTION_RING_INPUT_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    GFXInputElementEnd(),
};

// Every ring's pulse heads the same way, so rings selected together pulse
// together.
bool g_SelectionRingPulseRising = true;

// Handed to the upload task as the way to free its bytes. The cast must restore the type the array
// was allocated with, since delete[] on a void pointer is not valid C++.
void DeleteSelectionRingIndices(const void* bytes)
{
    delete[] static_cast<const uint16_t*>(bytes);
}

void DeleteSelectionRingVertices(const void* bytes)
{
    delete[] static_cast<const SSelectionGraphicVertex*>(bytes);
}
} // namespace

CSelectionGraphic::CSelectionGraphic()
{
    CSceneNode::SetUserValue(0);
}

CSelectionGraphic::~CSelectionGraphic()
{
    // The handles before the effect that made them.
    m_WorldViewProjMatrix.Reset();
    m_TextureRotationParameter.Reset();
    m_SelectionColor.Reset();
    m_DiffuseParameter.Reset();
    m_TintableParameter.Reset();
    m_AnimatedParameter.Reset();
    m_Technique.Reset();
    m_AnimationScaleParameter.Reset();
    m_AnimationAlphaParameter.Reset();
    m_Vertices.clear();
    m_Effect.Reset();
    m_DiffuseTexture.Reset();
    m_TintableTexture.Reset();
    m_AnimatedTexture.Reset();
    m_VertexBuffer.Reset();
    m_IndexBuffer.Reset();
    m_InputLayout.Reset();
}

// The cast matters because the interface's address inside the object can differ from the node's
// own. The reference added is the graphic's, and a null out falls through to the base class.
bool CSelectionGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_SELECTION_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<ISelectionGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// Maps the eight combinations of present textures to technique names, so that the shader chosen
// matches the textures the ring has. Diffuse and animated without tintable, for example, gives
// "SelectionGraphicTechnique_Texture_Animated". The strings are literals, so the result needs no
// freeing.
const char* CSelectionGraphic::ChooseTechniqueName(bool diffuse, bool tintable, bool animated)
{
    if (diffuse) {
        if (tintable) {
            return animated ? "SelectionGraphicTechnique" : "SelectionGraphicTechnique_Texture_Tinting";
        }
        return animated ? "SelectionGraphicTechnique_Texture_Animated" : "SelectionGraphicTechnique_TextureOnly";
    }
    if (tintable) {
        return animated ? "SelectionGraphicTechnique_Tinting_Animated" : "SelectionGraphicTechnique_TintableOnly";
    }
    return animated ? "SelectionGraphicTechnique_AnimatedOnly" : "SelectionGraphicTechnique_NoTexture";
}

HRESULT CSelectionGraphic::Initialize(IRenderContext* context)
{
    // A context that is not a scene leaves this null, and Update then skips the zoom scaling.
    m_Scene = dynamic_cast<IScene*>(context);
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    m_VertexCount = VERTEX_COUNT;
    m_TriangleCount = TRIANGLE_COUNT;
    // The tests for existing handles here and below let a repeated Initialize keep the layout,
    // buffers and effect it already has; the indices are built and queued again each time.
    if (!m_InputLayout) {
        m_InputLayout.Attach(
            resources->GetInputLayout(SELECTION_RING_INPUT_LAYOUT, SELECTION_RING_INPUT_ELEMENTS, -1, true, true));
    }
    m_Vertices.assign(VERTEX_COUNT, SSelectionGraphicVertex());

    // Quad q is vertices 4q .. 4q + 3 in the order the rebuild writes them.
    std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[INDEX_COUNT]);
    if (indices) {
        for (uint32_t quad = 0; quad < GRID_CELLS * GRID_CELLS; ++quad) {
            const uint16_t first = uint16_t(4 * quad);
            // The two triangles share the diagonal from the first to the third corner. Quad 1, for
            // example, starts at vertex 4 and gives 4, 5, 6 and 6, 7, 4.
            const uint16_t cell[6] = {first,
                                      uint16_t(first + 1),
                                      uint16_t(first + 2),
                                      uint16_t(first + 2),
                                      uint16_t(first + 3),
                                      first};
            std::memcpy(indices.get() + 6 * quad, cell, sizeof(cell));
        }
    }
    if (!m_VertexBuffer) {
        std::string name = SELECTION_RING_VERTEX_BUFFER;
        // The suffix gives this ring a buffer name of its own, since its vertices hold its own
        // size and ground heights. The input layout keeps one fixed name because it is the same
        // for every ring.
        AppendUniqueSuffix(name);
        m_VertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), VERTEX_COUNT * SELECTION_RING_VERTEX_BYTES,
                                                         GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
        if (m_VertexBuffer) {
            m_VertexBuffer->SetUsedCount(VERTEX_COUNT);
        }
    }
    if (!m_IndexBuffer) {
        std::string name = SELECTION_RING_INDEX_BUFFER;
        AppendUniqueSuffix(name);
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), INDEX_COUNT * uint32_t(sizeof(uint16_t)), false,
                                                       GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
    }
    CDrawManager* drawManager = GetDrawManager();
    if (m_IndexBuffer && indices && drawManager != nullptr) {
        SmartPtr<CUpdateIndexBufferTask> upload(
            new (std::nothrow) CUpdateIndexBufferTask(indices.get(), INDEX_COUNT * uint32_t(sizeof(uint16_t)),
                                                      DeleteSelectionRingIndices, INDEX_COUNT, m_IndexBuffer.Get(), 0, 0));
        if (upload) {
            // Ownership passes to the task only once the task exists; if its allocation failed,
            // the unique_ptr still frees the array. Releasing earlier would leak it, and not
            // releasing would free it twice.
            indices.release();
            drawManager->AddTask(upload.Get());
        }
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(SELECTION_RING_EFFECT_FILE, true, true));
    }
    return CSceneNode::Initialize(context);
}

// A null scene leaves the current texture in place, while a null or empty file name clears it. The
// old texture is dropped before the new one is asked for, so a failed load leaves the ring without
// that texture rather than with the previous one.
void CSelectionGraphic::LoadTexture(IScene* scene, const char* fileName, SmartPtr<CTextureWrapper>& texture)
{
    if (scene == nullptr) {
        return;
    }
    texture.Reset();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr || fileName == nullptr || fileName[0] == '\0') {
        return;
    }
    texture.Attach(resources->GetTexture(fileName, true, true));
    if (!texture) {
        EchoDebugMessage("WARNING: CSelectionGraphic - no texture %s: the ring is drawn without it", fileName);
    }
}

void CSelectionGraphic::SetDiffuseTexture(IScene* scene, const char* fileName)
{
    LoadTexture(scene, fileName, m_DiffuseTexture);
}

void CSelectionGraphic::SetTintableTexture(IScene* scene, const char* fileName)
{
    LoadTexture(scene, fileName, m_TintableTexture);
}

void CSelectionGraphic::SetAnimatedTexture(IScene* scene, const char* fileName)
{
    LoadTexture(scene, fileName, m_AnimatedTexture);
}

void CSelectionGraphic::SetWidth(float width)
{
    // The new size reaches the vertices at the next Update, so setting width, depth and matrix
    // together costs one rebuild. Until then Render draws nothing.
    m_Width = width;
    m_GeometryDirty = true;
}

void CSelectionGraphic::SetDepth(float depth)
{
    m_Depth = depth;
    m_GeometryDirty = true;
}

// Colour goes to the shader at each draw and needs no rebuild. The alpha given here is only a
// starting point, because the pulse goes on changing that same value.
void CSelectionGraphic::SetColor(float red, float green, float blue, float alpha)
{
    m_Colour[0] = red;
    m_Colour[1] = green;
    m_Colour[2] = blue;
    m_Colour[3] = alpha;
}

void CSelectionGraphic::SetWorldMatrix(const float* matrix)
{
    // The vertices store ground heights relative to the node's position, so a moved ring must
    // sample the ground again or it would keep the shape of the place it left.
    m_GeometryDirty = true;
    CSceneNode::SetWorldMatrix(matrix);
}

HRESULT CSelectionGraphic::Restore()
{
    // Marking the geometry dirty makes the next Update fill the vertex buffer again.
    m_GeometryDirty = true;
    return S_OK;
}

HRESULT CSelectionGraphic::Update(float seconds)
{
    m_AnimationTime += seconds;
    m_LastFrameSeconds = seconds;
    m_TextureRotation = 0.0f;
    if (m_ScaleWithZoom != 0) {
        if (const ICamera* camera = m_Scene != nullptr ? m_Scene->GetCamera() : nullptr) {
            const float scale = ScaleByDistance(camera->GetZoomFraction());
            // Comparing with the last scale spares a still camera the rebuild, which samples the
            // ground for every vertex.
            if (scale != m_ZoomScale) {
                m_ZoomScale = scale;
                m_GeometryDirty = true;
            }
        }
    }
    // With the start scale of 0.85, the texture is at 0.85 + 0.0375 * 4 = 1.0 after four seconds.
    m_AnimationScale = SELECTION_RING_GROWTH_RATE * m_AnimationTime + ANIMATION_START_SCALE;
    // The two branches meet at pi/2, where the sine is 1: 3.5 s * pi/7 gives pi/2, and the second
    // branch starts there. It then runs at pi a second, so the alpha falls back to 0 in half a
    // second, seven times faster than it rose.
    const float angle = m_AnimationTime <= ANIMATION_RISE_SECONDS
                            ? m_AnimationTime * SELECTION_RING_RISE_RATE
                            : (m_AnimationTime - ANIMATION_RISE_SECONDS) * SELECTION_RING_PI + SELECTION_RING_PI / 2.0f;
    m_AnimationAlpha = std::sin(angle);
    // The clock restarts at exactly 0, discarding any time past the end, and the alpha is forced
    // to 0 so the jump back to the start scale is not visible in the animated texture's fade.
    if (m_AnimationTime >= ANIMATION_SECONDS) {
        m_AnimationScale = ANIMATION_START_SCALE;
        m_AnimationAlpha = 0.0f;
        m_AnimationTime = 0.0f;
    }
    // Rebuilding comes after the zoom test so that a scale changed in this call is already in the
    // geometry Render sees.
    if (m_GeometryDirty) {
        RebuildGeometry();
        m_GeometryDirty = false;
    }
    return S_OK;
}

// Lays the grid out around the node's origin, scaled by the zoom, with each corner's height taken
// from the ground beneath it. The vertices are kept in the node and a copy is queued for upload.
void CSelectionGraphic::RebuildGeometry()
{
    if (m_Vertices.size() != VERTEX_COUNT) {
        m_Vertices.assign(VERTEX_COUNT, SSelectionGraphicVertex());
    }
    const float scale = m_ZoomScale;
    const float width = scale * m_Width;
    const float depth = scale * m_Depth;
    const float halfWidth = width / 2.0f;
    const float halfDepth = depth / 2.0f;
    const float stepX = width / float(GRID_CELLS);
    const float stepZ = depth / float(GRID_CELLS);
    GFXMatrix world;
    GetWorldMatrix(&world);
    const float worldX = world.m[12];
    const float worldY = world.m[13];
    const float worldZ = world.m[14];
    const bool clothMap = IsClothMapShown();
    // Heights are local: subtracting the node's own y cancels what its world matrix adds later.
    // With ground at 10 and the node at 4, the vertex gets 6 plus the lift and ends up at 10 plus
    // the lift. The cloth map skips the height lookup and uses the lowest ground value as it
    // stands.
    const auto heightAt = [&](float x, float z) {
        if (clothMap) {
            return LOWEST_GROUND;
        }
        if (m_HeightMapKind == FLAT_HEIGHT_MAP_KIND) {
            return 0.0f - worldY + GROUND_LIFT;
        }
        const float ground = std::max(GetMapHeightAtPosition(x + worldX, z + worldZ, m_HeightMapKind), LOWEST_GROUND);
        return ground - worldY + GROUND_LIFT;
    };
    const auto corner = [&](float x, float z) {
        SSelectionGraphicVertex vertex;
        vertex.x = x;
        vertex.z = z;
        vertex.y = heightAt(x, z);
        // The left edge, x = -halfWidth, gives u = 0 and the right edge gives 1, so one texture
        // spans the whole ring rather than a single cell. A zero width or depth gives 0 instead of
        // dividing by zero.
        vertex.u = width != 0.0f ? (x + halfWidth) / width : 0.0f;
        vertex.v = depth != 0.0f ? (z + halfDepth) / depth : 0.0f;
        return vertex;
    };
    size_t next = 0;
    for (uint32_t row = 0; row < GRID_CELLS; ++row) {
        const float z = -halfDepth + float(row) * stepZ;
        for (uint32_t column = 0; column < GRID_CELLS; ++column) {
            const float x = -halfWidth + float(column) * stepX;
            // Cells do not share vertices: each writes its four corners in turn around the cell,
            // the order the index buffer relies on. Changing it here without changing Initialize
            // would break the triangles.
            m_Vertices[next++] = corner(x, z);
            m_Vertices[next++] = corner(x + stepX, z);
            m_Vertices[next++] = corner(x + stepX, z + stepZ);
            m_Vertices[next++] = corner(x, z + stepZ);
        }
    }
    CDrawManager* drawManager = GetDrawManager();
    if (m_VertexBuffer && drawManager != nullptr) {
        // The task gets its own copy, which it frees through the deleter, so a later rebuild can
        // overwrite m_Vertices without touching an upload still waiting.
        std::unique_ptr<SSelectionGraphicVertex[]> copy(new (std::nothrow) SSelectionGraphicVertex[VERTEX_COUNT]);
        if (copy) {
            std::copy(m_Vertices.begin(), m_Vertices.end(), copy.get());
            SmartPtr<CUpdateVertexBufferTask> upload(new (std::nothrow) CUpdateVertexBufferTask(
                copy.get(), VERTEX_COUNT * SELECTION_RING_VERTEX_BYTES, DeleteSelectionRingVertices, VERTEX_COUNT,
                m_VertexBuffer.Get(), 0, 0));
            if (upload) {
                copy.release();
                drawManager->AddTask(upload.Get());
            }
        }
    }
    CBoundingBox box;
    // The box has a fixed height from the node's origin and does not follow the sampled ground;
    // only its width and depth track the zoom scale.
    box.InitFromMinMax(GFXVector3{-halfWidth, 0.0f, -halfDepth}, GFXVector3{halfWidth, BOX_HEIGHT, halfDepth});
    SetLocalBoundingBox(&box);
}

// Looks up every handle from one effect object and remembers which object that was, so Render can
// tell when they must be replaced. The technique is chosen from the textures held at this moment;
// setting or clearing a texture later does not choose another until a new effect object arrives.
void CSelectionGraphic::ResolveParameters(IGFXEffect* effect)
{
    m_HandlesFrom = effect;
    m_WorldViewProjMatrix.Attach(effect->GetParameterByName("WorldViewProjMatrix"));
    m_TextureRotationParameter.Attach(effect->GetParameterByName("TextureRotation"));
    m_SelectionColor.Attach(effect->GetParameterByName("fSelectionColor"));
    m_DiffuseParameter.Attach(effect->GetParameterByName("textureSelectionGraphicDiffuse"));
    m_TintableParameter.Attach(effect->GetParameterByName("textureSelectionGraphicTintable"));
    m_AnimatedParameter.Attach(effect->GetParameterByName("textureSelectionGraphicAnimated"));
    m_TechniqueName = ChooseTechniqueName(bool(m_DiffuseTexture), bool(m_TintableTexture), bool(m_AnimatedTexture));
    m_Technique.Attach(effect->GetTechniqueByName(m_TechniqueName.c_str()));
    if (!m_Technique) {
        EchoDebugMessage("WARNING: CSelectionGraphic - %s has no technique %s: the ring is left out",
                         SELECTION_RING_EFFECT_FILE, m_TechniqueName.c_str());
    }
    m_AnimationScaleParameter.Attach(effect->GetParameterByName("fAnimationScale"));
    m_AnimationAlphaParameter.Attach(effect->GetParameterByName("fAnimationAlpha"));
    m_ParametersResolved = true;
}

// Moves the alpha by the last update's frame time. From 0.6 to 0.9 at 0.5 a second takes 0.6 s
// each way. The limits are not clamped: the step that crosses one is kept, and only the shared
// direction turns, taking effect from the next ring drawn.
void CSelectionGraphic::AdvancePulse()
{
    float& alpha = m_Colour[3];
    if (g_SelectionRingPulseRising) {
        alpha += SELECTION_RING_PULSE_RATE * m_LastFrameSeconds;
        if (alpha > SELECTION_RING_PULSE_TOP) {
            g_SelectionRingPulseRising = false;
        }
    } else {
        alpha -= SELECTION_RING_PULSE_RATE * m_LastFrameSeconds;
        if (alpha < SELECTION_RING_PULSE_BOTTOM) {
            g_SelectionRingPulseRising = true;
        }
    }
}

HRESULT CSelectionGraphic::Render(IRenderContext* context)
{
    // A dirty ring would show its old shape at its new place, so it is left out until Update has
    // rebuilt it.
    if (m_GeometryDirty) {
        return S_OK;
    }
    // The effect's handles belong to the thread that draws: looked up here
    // once the effect is loaded, and again for the new effect object a
    // reload after a device reset makes.
    SmartPtr<IGFXEffect> effect;
    if (m_Effect && m_Effect->IsLoaded()) {
        effect.Attach(m_Effect->GetEffectObject());
    }
    if (effect && effect.Get() != m_HandlesFrom) {
        ResolveParameters(effect.Get());
    }
    // Stays false until the effect has loaded for the first time, so a ring whose effect is still
    // loading is skipped without an error.
    if (!m_ParametersResolved) {
        return S_OK;
    }
    CRenderStateManager* states = GetRenderStateManager();
    CDrawManager* drawManager = GetDrawManager();
    if (effect && states != nullptr && drawManager != nullptr) {
        // The ring lies on the ground and must never sink into it.
        states->PushRenderState(GFXRS_ZENABLE, 0);
        // A missing technique skips the drawing but not the pop below; nothing between the push
        // and the pop returns early, which keeps the depth state balanced for whatever is drawn
        // next.
        if (m_TriangleCount != 0 && m_Technique) {
            if (m_TextureRotationParameter) {
                m_TextureRotationParameter->SetFloat(m_TextureRotation);
            }
            if (m_WorldViewProjMatrix) {
                m_WorldViewProjMatrix->SetMatrix(states->GetWorldViewProjection());
            }
            AdvancePulse();
            if (m_SelectionColor) {
                m_SelectionColor->SetFloatArray(m_Colour, 4);
            }
            if (m_AnimationScaleParameter) {
                m_AnimationScaleParameter->SetFloat(m_AnimationScale);
            }
            if (m_AnimationAlphaParameter) {
                m_AnimationAlphaParameter->SetFloat(m_AnimationAlpha);
            }
            if (m_DiffuseParameter && m_TintableParameter && m_AnimatedParameter) {
                const std::pair<IGFXEffectParameter*, CTextureWrapper*> bindings[] = {
                    {m_DiffuseParameter.Get(), m_DiffuseTexture.Get()},
                    {m_TintableParameter.Get(), m_TintableTexture.Get()},
                    {m_AnimatedParameter.Get(), m_AnimatedTexture.Get()},
                };
                for (const auto& [parameter, texture] : bindings) {
                    SmartPtr<IGFXTexture> device;
                    if (texture != nullptr) {
                        device.Attach(texture->GetTexture());
                    }
                    // An absent texture is set as null rather than skipped, so the parameter does
                    // not keep a texture from an earlier draw.
                    parameter->SetTexture(device.Get());
                }
            }
            // Drawing waits until the layout and both buffers are loaded. The pulse above has
            // already advanced by then, so it runs on while they load.
            if (m_InputLayout && m_InputLayout->IsLoaded() && m_VertexBuffer && m_VertexBuffer->IsLoaded() &&
                m_IndexBuffer && m_IndexBuffer->IsLoaded()) {
                drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
                drawManager->SetInputLayout(m_InputLayout.Get());
                drawManager->SetVertexBuffer(0, m_VertexBuffer.Get(), 0, SELECTION_RING_VERTEX_BYTES);
                drawManager->SetIndexBuffer(m_IndexBuffer.Get());
                if (SUCCEEDED(m_Technique->Begin(0))) {
                    for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
                        IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
                        // A pass that fails to begin is skipped alone, and the others still draw.
                        // EndPass is called only for a pass that began, just as End is called only
                        // after a successful Begin.
                        if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                            continue;
                        }
                        drawManager->DrawIndexed(0, 0, m_VertexCount, m_TriangleCount);
                        effectPass->EndPass();
                    }
                    m_Technique->End();
                }
            }
        }
        states->PopRenderState(GFXRS_ZENABLE);
    }
    return CSceneNode::Render(context);
}

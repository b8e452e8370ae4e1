/*
 * Maintains axis-aligned boxes as a min corner, a max corner and an empty flag, tests them against
 * rays and a view frustum, and draws them as coloured lines. Boxes grow through AddPoint, which
 * the general path of Transform also uses to rebuild the bounds from moved corners. Render creates
 * its GPU resources on first use and fails until they have loaded, so it can be called again
 * later. The frustum derives its corners and planes from the view and projection matrices, and the
 * free functions at the end supply the shared vector, plane and triangle maths.
 */
#include "engine/BoundingBox.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <string>

namespace
{
// A direction component this small is taken as zero: its slab decides by
// the origin alone.
constexpr float PARALLEL_EPSILON = 0.000001f;

float Component(const GFXVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

GFXVector3 Subtract(const GFXVector3& a, const GFXVector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

GFXVector3 Cross(const GFXVector3& a, const GFXVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const GFXVector3& a, const GFXVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Positive on the side the normal points to, zero on the plane, negative behind it. With a unit
// normal the value is the signed distance.
float PlaneValue(const GFXVector4& plane, const GFXVector3& p)
{
    return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w;
}

// Each face of the box as two triangles of corners; the second is tried
// only when the first misses.
constexpr int FACE_TRIANGLES[6][2][3] = {
    {{0, 1, 3}, {2, 1, 3}}, {{0, 1, 4}, {5, 1, 4}}, {{1, 2, 5}, {6, 2, 5}},
    {{2, 3, 6}, {7, 3, 6}}, {{3, 0, 7}, {4, 0, 7}}, {{4, 5, 7}, {6, 5, 7}},
};

// The debug lines: a vertex is a corner (3 floats) and the colour (4 floats).
constexpr uint32_t BOX_VERTEX_FLOATS = 7;
// 7 floats of 4 bytes make 28 bytes a vertex. This is also the stride given to SetVertexBuffer,
// and the colour's offset of 12 in the layout below is the size of the three position floats.
constexpr uint32_t BOX_VERTEX_BYTES = BOX_VERTEX_FLOATS * 4;
constexpr uint32_t BOX_VERTEX_COUNT = 8;
constexpr uint32_t BOX_LINE_COUNT = 12;
const GFXInputElement BOX_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 12),
    GFXInputElementEnd(),
};
// Pairs of corner numbers, one pair for each of the 12 box edges. They follow the numbering of
// GetCorners, so a change there must be carried over here and to FACE_TRIANGLES.
constexpr uint16_t BOX_LINE_INDICES[BOX_LINE_COUNT * 2] = {0, 1, 1, 2, 2, 3, 4, 5, 3, 0, 3, 7,
                                                           0, 4, 1, 5, 2, 6, 6, 5, 7, 4, 7, 6};
const char* const BOX_EFFECT = "Gfx\\fx\\fxo\\BoundBox.fxo";

// Passed to the upload task to free the array. The cast has to name the type used with new[],
// because delete[] on a void pointer is undefined; hence one function for floats and another for
// 16-bit indices.
void DeleteBoxVertices(const void* bytes)
{
    delete[] static_cast<const float*>(bytes);
}

void DeleteBoxIndices(const void* bytes)
{
    delete[] static_cast<const uint16_t*>(bytes);
}

// Plane p from corners (a, b, c), each facing into the volume.
constexpr int FRUSTUM_PLANE_CORNERS[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
} // namespace

CBoundingBox::CBoundingBox() = default;
CBoundingBox::CBoundingBox(const CBoundingBox& other) = default;

CBoundingBox& CBoundingBox::operator=(const CBoundingBox& other) = default;

CBoundingBox::~CBoundingBox()
{
    m_Parameter.Reset();
    m_Technique.Reset();
    m_Effect.Reset();
    m_IndexBuffer.Reset();
    m_VertexBuffer.Reset();
    m_InputLayout.Reset();
}

// The bounds are taken as given, not sorted, so the caller must pass a min no greater than max on
// each axis.
void CBoundingBox::InitFromMinMax(const GFXVector3& min, const GFXVector3& max)
{
    m_Min = min;
    m_Max = max;
    m_Empty = false;
}

void CBoundingBox::AddPoint(const GFXVector3& point)
{
    // The first point replaces whatever bounds were stored. Without this the old values would be
    // mixed into the new box.
    if (m_Empty) {
        m_Min = point;
        m_Max = point;
        m_Empty = false;
        return;
    }
    m_Min = {std::min(m_Min.x, point.x), std::min(m_Min.y, point.y), std::min(m_Min.z, point.z)};
    m_Max = {std::max(m_Max.x, point.x), std::max(m_Max.y, point.y), std::max(m_Max.z, point.z)};
}

void CBoundingBox::AddBox(const CBoundingBox& other)
{
    if (other.m_Empty) {
        return;
    }
    // Two opposite corners are enough: the other six are made of the same coordinates, so they
    // cannot widen the result further.
    AddPoint(other.m_Min);
    AddPoint(other.m_Max);
}

GFXVector3 CBoundingBox::GetCenter() const
{
    return {(m_Min.x + m_Max.x) * 0.5f, (m_Min.y + m_Max.y) * 0.5f, (m_Min.z + m_Max.z) * 0.5f};
}

float CBoundingBox::GetExtent(int32_t axis) const
{
    if (axis < 0 || axis > 2) {
        return 0.0f;
    }
    return Component(m_Max, axis) - Component(m_Min, axis);
}

// Corners 0 to 3 go round the min z face and 4 to 7 repeat the same walk at max z, so corner i + 4
// lies across from corner i. CFrustum numbers its corners differently: there corner 2 has the low
// x, here it has the high x.
void CBoundingBox::GetCorners(GFXVector3 corners[8]) const
{
    corners[0] = {m_Min.x, m_Min.y, m_Min.z};
    corners[1] = {m_Max.x, m_Min.y, m_Min.z};
    corners[2] = {m_Max.x, m_Max.y, m_Min.z};
    corners[3] = {m_Min.x, m_Max.y, m_Min.z};
    corners[4] = {m_Min.x, m_Min.y, m_Max.z};
    corners[5] = {m_Max.x, m_Min.y, m_Max.z};
    corners[6] = {m_Max.x, m_Max.y, m_Max.z};
    corners[7] = {m_Min.x, m_Max.y, m_Max.z};
}

void CBoundingBox::SetDebugColor(float red, float green, float blue, float alpha)
{
    m_DebugColor[0] = red;
    m_DebugColor[1] = green;
    m_DebugColor[2] = blue;
    m_DebugColor[3] = alpha;
}

// The centre stays put and each half size is multiplied: an axis from 2 to 6 scaled by 1.5 has
// centre 4 and half size 3, giving 1 to 7. A negative factor would turn min and max round.
void CBoundingBox::ScaleAboutCenter(const GFXVector3& scale)
{
    const GFXVector3 center = GetCenter();
    const GFXVector3 half = {(m_Max.x - m_Min.x) * 0.5f * scale.x, (m_Max.y - m_Min.y) * 0.5f * scale.y,
                             (m_Max.z - m_Min.z) * 0.5f * scale.z};
    m_Min = {center.x - half.x, center.y - half.y, center.z - half.z};
    m_Max = {center.x + half.x, center.y + half.y, center.z + half.z};
    m_Empty = false;
}

void CBoundingBox::Translate(const GFXVector3& offset)
{
    m_Min = {m_Min.x + offset.x, m_Min.y + offset.y, m_Min.z + offset.z};
    m_Max = {m_Max.x + offset.x, m_Max.y + offset.y, m_Max.z + offset.z};
    m_Empty = false;
}

void CBoundingBox::Transform(const GFXMatrix* matrix)
{
    if (matrix == nullptr) {
        return;
    }
    const float* m = matrix->m;
    // The scene's walks transform every node's box each frame, nearly always
    // by an affine matrix. There each bound is the sum of the smaller (or
    // larger) product of an entry with the old min or max, summed in
    // TransformCoord's order: the same floats the eight corners give, at a
    // third of the work and without the divide by a w of 1.
    if (!m_Empty && m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f) {
        const float low[3] = {m_Min.x, m_Min.y, m_Min.z};
        const float high[3] = {m_Max.x, m_Max.y, m_Max.z};
        float newLow[3];
        float newHigh[3];
        for (int column = 0; column < 3; ++column) {
            // A negative matrix entry turns the order of the two products round, so the smaller
            // and larger must be picked for each term. For x from 1 to 3, an entry of -2, a
            // translation of 5 and no other terms, the products are -2 and -6, which gives the new
            // range -1 to 3.
            float smaller[3];
            float larger[3];
            for (int row = 0; row < 3; ++row) {
                const float a = low[row] * m[row * 4 + column];
                const float b = high[row] * m[row * 4 + column];
                smaller[row] = std::min(a, b);
                larger[row] = std::max(a, b);
            }
            newLow[column] = smaller[0] + smaller[1] + smaller[2] + m[12 + column];
            newHigh[column] = larger[0] + larger[1] + larger[2] + m[12 + column];
        }
        m_Min = {newLow[0], newLow[1], newLow[2]};
        m_Max = {newHigh[0], newHigh[1], newHigh[2]};
        return;
    }
    // With a projective matrix w can differ from corner to corner, so all eight have to be
    // transformed and divided. They are copied out before the box is marked empty and rebuilt from
    // the moved points.
    GFXVector3 corners[8];
    GetCorners(corners);
    m_Empty = true;
    for (const GFXVector3& corner : corners) {
        AddPoint(TransformCoord(corner, *matrix));
    }
}

bool CBoundingBox::IntersectsRay(const GFXVector3& origin, const GFXVector3& direction) const
{
    if (m_Empty) {
        return false;
    }
    // The stretch of the line, in multiples of direction, that lies inside the slabs seen so far.
    // It starts as the whole line and shrinks with each axis; once it has no length left below
    // zero, the box is missed.
    float nearest = -INFINITY;
    float farthest = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Component(origin, axis);
        const float d = Component(direction, axis);
        const float low = Component(m_Min, axis);
        const float high = Component(m_Max, axis);
        if (d > -PARALLEL_EPSILON && d < PARALLEL_EPSILON) {
            // Parallel to the slab: inside it or never. Taking the whole
            // line as inside made rays far off the box count as hits.
            if (o < low || o > high) {
                return false;
            }
            continue;
        }
        const float inverse = 1.0f / d;
        float t0 = (low - o) * inverse;
        float t1 = (high - o) * inverse;
        // A ray running towards lower values meets the high side first. For a slab from 2 to 4, an
        // origin of 10 and a direction of -2, t0 is 4 and t1 is 3; swapped, the ray is inside from
        // 3 to 4.
        if (inverse < 0.0f) {
            std::swap(t0, t1);
        }
        if (t1 < nearest || farthest < t0) {
            return false;
        }
        nearest = std::max(nearest, t0);
        farthest = std::min(farthest, t1);
    }
    // A ray, not a line: a box wholly behind the origin is not picked.
    return farthest >= 0.0f;
}

// Appends the hits to points, nearest first, since the map is sorted by distance. The result says
// whether points holds anything at all, including entries from before the call, so pass an empty
// vector to learn about this box alone. An origin inside the box normally yields one point, where
// the ray leaves.
bool CBoundingBox::GetRayIntersections(const GFXVector3& origin, const GFXVector3& direction,
                                       std::vector<GFXVector3>& points) const
{
    if (!m_Empty) {
        GFXVector3 corners[8];
        GetCorners(corners);
        // Keyed by distance: an edge or corner hit by two faces counts once.
        std::map<float, GFXVector3> hits;
        for (int face = 0; face < 6; ++face) {
            // A line normally crosses the surface of a convex box at no more than two points, so
            // two different distances end the search.
            if (face >= 2 && hits.size() >= 2) {
                break;
            }
            for (const auto& triangle : FACE_TRIANGLES[face]) {
                const GFXVector3& c0 = corners[triangle[0]];
                const GFXVector3& c1 = corners[triangle[1]];
                const GFXVector3& c2 = corners[triangle[2]];
                float u = 0.0f;
                float v = 0.0f;
                float distance = 0.0f;
                if (IntersectTriangle(c0, c1, c2, origin, direction, u, v, distance)) {
                    hits.emplace(distance, GFXVector3{c0.x + u * (c1.x - c0.x) + v * (c2.x - c0.x),
                                                      c0.y + u * (c1.y - c0.y) + v * (c2.y - c0.y),
                                                      c0.z + u * (c1.z - c0.z) + v * (c2.z - c0.z)});
                    break;
                }
            }
        }
        for (const auto& hit : hits) {
            points.push_back(hit.second);
        }
    }
    return !points.empty();
}

HRESULT CBoundingBox::Render(IRenderContext* /*context*/)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return E_FAIL;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout("BoundBoxDeclWrapper", BOX_ELEMENTS, -1, true, true));
    }
    // Corners and colour are captured here, when the buffer is first made; while the handle is
    // set, later calls reuse it as it is.
    if (!m_VertexBuffer) {
        float* vertices = new (std::nothrow) float[BOX_VERTEX_COUNT * BOX_VERTEX_FLOATS];
        if (vertices == nullptr) {
            EchoDebugMessage("ERROR: Failed to allocate memory for a bounding box vertex buffer.");
            return E_OUTOFMEMORY;
        }
        GFXVector3 corners[BOX_VERTEX_COUNT];
        GetCorners(corners);
        for (uint32_t corner = 0; corner < BOX_VERTEX_COUNT; ++corner) {
            float* vertex = vertices + corner * BOX_VERTEX_FLOATS;
            vertex[0] = corners[corner].x;
            vertex[1] = corners[corner].y;
            vertex[2] = corners[corner].z;
            std::copy(m_DebugColor, m_DebugColor + 4, vertex + 3);
        }
        std::string name = "BoundBoxVertexBufferWrapper";
        AppendUniqueSuffix(name);
        m_VertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), BOX_VERTEX_COUNT * BOX_VERTEX_BYTES, 0, 0,
                                                         true, true));
        if (!m_VertexBuffer) {
            // No task was made to take over the array, so it has to be freed here.
            delete[] vertices;
        } else {
            m_VertexBuffer->SetUsedCount(BOX_VERTEX_COUNT);
            // The task owns the vertices from here and frees them after the upload.
            SmartPtr<CUpdateVertexBufferTask> upload(
                new CUpdateVertexBufferTask(vertices, BOX_VERTEX_COUNT * BOX_VERTEX_BYTES, DeleteBoxVertices,
                                            BOX_VERTEX_COUNT, m_VertexBuffer.Get(), 0, 0));
            drawManager->AddTask(upload.Get());
        }
    }
    if (!m_IndexBuffer) {
        uint16_t* indices = new (std::nothrow) uint16_t[BOX_LINE_COUNT * 2];
        if (indices == nullptr) {
            EchoDebugMessage("ERROR: Failed to allocate memory for a bounding box index buffer.");
            return E_OUTOFMEMORY;
        }
        std::copy(std::begin(BOX_LINE_INDICES), std::end(BOX_LINE_INDICES), indices);
        std::string name = "BoundBoxIndexBufferWrapper";
        AppendUniqueSuffix(name);
        m_IndexBuffer.Attach(
            resources->GetIndexBuffer(name.c_str(), sizeof(BOX_LINE_INDICES), false, 0, 0, true, true));
        if (!m_IndexBuffer) {
            delete[] indices;
        } else {
            SmartPtr<CUpdateIndexBufferTask> upload(new CUpdateIndexBufferTask(
                indices, sizeof(BOX_LINE_INDICES), DeleteBoxIndices, BOX_LINE_COUNT * 2, m_IndexBuffer.Get(), 0, 0));
            drawManager->AddTask(upload.Get());
        }
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(BOX_EFFECT, true, true));
    }
    // The vertex and index data are handed over as tasks, so the resources need not be ready in
    // the call that creates them. The handles are kept after this failure, and a later call picks
    // up from here instead of creating them again.
    if (!m_InputLayout || !m_VertexBuffer || !m_IndexBuffer || !m_Effect || !m_InputLayout->IsLoaded() ||
        !m_VertexBuffer->IsLoaded() || !m_IndexBuffer->IsLoaded() || !m_Effect->IsLoaded()) {
        return E_FAIL;
    }
    // Looked up once and then kept. Both are fetched again if either is missing, and the names
    // must match those in the effect.
    if (!m_Technique || !m_Parameter) {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(m_Effect->GetEffectObject());
        if (!effect) {
            return E_FAIL;
        }
        m_Technique.Attach(effect->GetTechniqueByName("BoundBoxShader"));
        m_Parameter.Attach(effect->GetParameterByName("matWorldViewProj"));
        if (!m_Technique || !m_Parameter) {
            return E_FAIL;
        }
    }
    CRenderStateManager* states = GetRenderStateManager();
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (states == nullptr || !renderer) {
        return E_FAIL;
    }
    // The vertices hold the box's own coordinates, so the render states must already carry the
    // world, view and projection matrices meant for it.
    m_Parameter->SetMatrix(states->GetWorldViewProjection());
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(m_InputLayout->GetLayout());
    SmartPtr<IGFXBuffer> vertexBuffer;
    vertexBuffer.Attach(m_VertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> indexBuffer;
    indexBuffer.Attach(m_IndexBuffer->GetBuffer());
    if (!layout || !vertexBuffer || !indexBuffer) {
        return E_FAIL;
    }
    renderer->SetPrimitiveTopology(GFXTOPOLOGY_LINELIST);
    renderer->SetInputLayout(layout.Get());
    renderer->SetVertexBuffer(0, vertexBuffer.Get(), 0, BOX_VERTEX_BYTES);
    renderer->SetIndexBuffer(indexBuffer.Get());
    HRESULT hr = m_Technique->Begin(0);
    if (FAILED(hr)) {
        return hr;
    }
    for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
        IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
        if (effectPass != nullptr && SUCCEEDED(effectPass->BeginPass())) {
            // The count is in lines, not indices: 12 lines use up the 24 indices. A pass that does
            // not begin is skipped without an EndPass.
            renderer->DrawIndexed(0, 0, BOX_VERTEX_COUNT, BOX_LINE_COUNT);
            effectPass->EndPass();
        }
    }
    return m_Technique->End();
}

void CFrustum::Build(const GFXMatrix& view, const GFXMatrix& projection)
{
    GFXMatrix inverse;
    // If the combined matrix has no inverse, the corners and planes from the previous build stay
    // in use.
    if (!GFXMatrixInverse(&inverse, GFXMatrixMultiply(view, projection))) {
        return;
    }
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5 is (1,
        // -1, 1). Depth runs from 0 to 1, as in Direct3D clip space, while x and y run from -1 to
        // 1; the inverse matrix takes the point back out of that space.
        const GFXVector3 unit = {(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, (i & 4) != 0 ? 1.0f : 0.0f};
        corners[i] = TransformCoord(unit, inverse);
    }
    for (int p = 0; p < 6; ++p) {
        // The order of the three corners decides which way the normal points. For plane 0, corners
        // 0, 1 and 2 in clip space give (2, 0, 0) cross (0, 2, 0) = (0, 0, 4), which points into
        // the volume. Swapping two entries of the table would make the outside tests reject what
        // is inside.
        planes[p] = PlaneFromPoints(corners[FRUSTUM_PLANE_CORNERS[p][0]], corners[FRUSTUM_PLANE_CORNERS[p][1]],
                                    corners[FRUSTUM_PLANE_CORNERS[p][2]]);
    }
}

bool CFrustum::IsPointOutside(const GFXVector3& point) const
{
    for (const GFXVector4& plane : planes) {
        if (PlaneValue(plane, point) < 0.0f) {
            return true;
        }
    }
    return false;
}

// True proves the box is out of view. False does not prove it is visible: a box near a frustum
// edge can be outside the volume without being wholly behind a single plane.
bool CFrustum::IsBoundingBoxOutsideFrustum(const CBoundingBox& box) const
{
    // All eight corners lie behind a plane exactly when the corner farthest
    // along its normal does: one corner a plane instead of eight.
    const GFXVector3& low = box.GetMin();
    const GFXVector3& high = box.GetMax();
    for (const GFXVector4& plane : planes) {
        const GFXVector3 farthest = {plane.x >= 0.0f ? high.x : low.x, plane.y >= 0.0f ? high.y : low.y,
                                     plane.z >= 0.0f ? high.z : low.z};
        if (PlaneValue(plane, farthest) < 0.0f) {
            return true;
        }
    }
    return false;
}

void CFrustum::GetOutlineCorners(GFXVector3 out[8]) const
{
    // The four corners at depth 1 come first, then the four at depth 0 in the same order: low x
    // with high y, low x with low y, then the same two at high x.
    constexpr int ORDER[8] = {6, 4, 7, 5, 2, 0, 3, 1};
    for (int i = 0; i < 8; ++i) {
        out[i] = corners[ORDER[i]];
    }
}

// Treats the point as a row vector with w = 1, so the translation sits in m[12] to m[14]. The
// affine path of Transform depends on this layout and order of summing.
GFXVector3 TransformCoord(const GFXVector3& p, const GFXMatrix& matrix)
{
    const float* m = matrix.m;
    const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    // Dividing by zero would give infinities or NaNs, so the undivided coordinates are returned.
    if (w == 0.0f) {
        return {x, y, z};
    }
    return {x / w, y / w, z / w};
}

GFXVector4 PlaneFromPoints(const GFXVector3& a, const GFXVector3& b, const GFXVector3& c)
{
    GFXVector3 normal = Cross(Subtract(b, a), Subtract(c, a));
    const float length = std::sqrt(Dot(normal, normal));
    // Three points on one line have no normal. A zero normal is left as it is, which makes the
    // plane value 0 for finite points, so such a plane never counts one as outside.
    if (length > 0.0f) {
        normal = {normal.x / length, normal.y / length, normal.z / length};
    }
    // Chosen so that point a gives exactly the plane value 0, up to rounding. With normal (0, 0,
    // 1) and a at z = 5, w is -5, and a point at z = 7 gives 2.
    return {normal.x, normal.y, normal.z, -Dot(normal, a)};
}

// The Möller-Trumbore test. On a hit, u and v are the weights of v1 and v2, so the point is v0 + u
// * (v1 - v0) + v * (v2 - v0), and distance counts lengths of direction, which need not be a unit
// vector. The three outputs are written on a hit only.
bool IntersectTriangle(const GFXVector3& v0, const GFXVector3& v1, const GFXVector3& v2, const GFXVector3& origin,
                       const GFXVector3& direction, float& u, float& v, float& distance)
{
    const GFXVector3 edge1 = Subtract(v1, v0);
    const GFXVector3 edge2 = Subtract(v2, v0);
    const GFXVector3 p = Cross(direction, edge2);
    const float determinant = Dot(edge1, p);
    // Near zero the ray runs along the triangle's plane or the triangle has no area. Both signs
    // pass beyond that, so the triangle is hit from either side.
    if (determinant > -1e-12f && determinant < 1e-12f) {
        return false;
    }
    const float inverse = 1.0f / determinant;
    const GFXVector3 t = Subtract(origin, v0);
    const float uu = Dot(t, p) * inverse;
    if (uu < 0.0f || uu > 1.0f) {
        return false;
    }
    const GFXVector3 q = Cross(t, edge1);
    const float vv = Dot(direction, q) * inverse;
    if (vv < 0.0f || uu + vv > 1.0f) {
        return false;
    }
    const float d = Dot(edge2, q) * inverse;
    if (d < 0.0f) {
        return false;
    }
    u = uu;
    v = vv;
    distance = d;
    return true;
}

GFXVector3* Vec3Copy(GFXVector3* out, const GFXVector3& v)
{
    *out = v;
    return out;
}

GFXVector3* SwapYZ(GFXVector3* out, const GFXVector3& v)
{
    // Copied first, so out may point to v itself.
    const GFXVector3 copy = v;
    *out = {copy.x, copy.z, copy.y};
    return out;
}

GFXVector3* Vec3LerpSnapped(GFXVector3* out, const GFXVector3& a, const GFXVector3& b, float t)
{
    // Near the ends the result is exactly a or b, free of rounding: t = 0.99995 returns b itself.
    // This also clamps t, so values below 0 or above 1 do not run past the end points.
    if (t >= 0.9999f) {
        *out = b;
    } else if (t <= 0.0001f) {
        *out = a;
    } else {
        *out = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    }
    return out;
}

void SetColoredVertex(SColoredVertex& vertex, const GFXVector3& position, float red, float green, float blue,
                      float alpha)
{
    // Clamps before converting, since a float outside the range of the integer type is undefined
    // to cast. Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5, then 128.
    const auto toByte = [](float c) -> uint32_t {
        if (c >= 1.0f) {
            return 255;
        }
        if (c <= 0.0f) {
            return 0;
        }
        return uint32_t(c * 255.0f + 0.5f);
    };
    vertex.position = position;
    // Alpha takes the top byte, then red, green and blue. Opaque red is 0xFFFF0000.
    vertex.color = (toByte(alpha) << 24) | (toByte(red) << 16) | (toByte(green) << 8) | toByte(blue);
}

/*
 * Holds the dots of one path and, at each draw, adds them as billboards to a batch shared through
 * the scene. SetDots replaces the dots under m_DotsLock and sets the process-wide tint; Render
 * copies them out under the same lock and works on the copy.
 */
#include "game/SceneNodes/PathLineNode.h"

#include "engine/Batching/IBillboardBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/IScene.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/SceneNodes/SceneNodeUtil.h"

namespace
{
// The movement path lines' shared batch.
constexpr uint32_t PATH_LINE_NODE_BATCH_ID = 20;
constexpr uint32_t PATH_LINE_NODE_SORT_KEY = 2;
} // namespace

CPathLineNode::CPathLineNode(const char* textureName, const char* effectName)
    : m_TextureName(textureName != nullptr ? textureName : ""), m_EffectName(effectName != nullptr ? effectName : "")
{
    SetName("PathLine");
}

CPathLineNode::~CPathLineNode() = default;

void CPathLineNode::SetDots(const float* points, int32_t count, uint32_t colour)
{
    {
        std::lock_guard<std::mutex> hold(m_DotsLock);
        if (points == nullptr || count <= 0) {
            m_Dots.clear();
        } else {
            m_Dots.assign(points, points + 3 * size_t(count));
        }
    }
    // Red is the top byte, and the lowest byte is not read: 0xFF800040 gives red 1.0, green 128 /
    // 255 = 0.502 and blue 0. The tint is set even when the dots were just cleared.
    SetPathLineTintColor(float((colour >> 24) & 0xFFu) / 255.0f, float((colour >> 16) & 0xFFu) / 255.0f,
                         float((colour >> 8) & 0xFFu) / 255.0f);
}

size_t CPathLineNode::GetDotCount() const
{
    std::lock_guard<std::mutex> hold(m_DotsLock);
    return m_Dots.size() / 3;
}

HRESULT CPathLineNode::Render(IRenderContext* context)
{
    IScene* scene = dynamic_cast<IScene*>(context);
    if (scene == nullptr) {
        return S_OK;
    }
    if (!m_Batch) {
        m_Batch.Attach(FindOrCreatePathLineBatch(scene, PATH_LINE_NODE_BATCH_ID, PATH_LINE_NODE_SORT_KEY,
                                                 m_TextureName.c_str(), m_EffectName.c_str(), 0));
    }
    // Without a batch the line is left out of this draw without an error, and the next draw asks
    // for one again.
    if (!m_Batch) {
        return S_OK;
    }
    void* face = nullptr;
    if (!m_Batch->QueryInterface(IID_BILLBOARD_BATCH, &face) || face == nullptr) {
        return S_OK;
    }
    SmartPtr<IBillboardBatch> billboards;
    billboards.Attach(static_cast<IBillboardBatch*>(face));
    std::vector<float> dots;
    {
        std::lock_guard<std::mutex> hold(m_DotsLock);
        dots = m_Dots;
    }
    const float width = DOT_SIZE;
    const float height = DOT_HEIGHT;
    // Nine floats make dots at i = 0, 3 and 6 with places 0, 1 and 2. Adding 2 on the left keeps
    // the unsigned comparison right for an empty list, where size minus 2 would wrap.
    for (size_t i = 0; i + 2 < dots.size(); i += 3) {
        // The dot's place along the line runs the effect's pulse.
        const float place = float(i / 3);
        const float position[3] = {dots[i], dots[i + 1], dots[i + 2]};
        billboards->AddBillboard(&width, &height, nullptr, &place, position);
    }
    return S_OK;
}

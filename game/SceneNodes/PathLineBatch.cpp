/*
 * Draws path-line dots as billboards with three extra effect values, time, tint and vertical
 * scale, kept once per process behind one lock. The free functions write these values, and
 * SetViewParameters copies them out for the batch that is about to draw. InitEffect and the
 * destructor keep the count of batches whose effect is set up, and the clock moves only while that
 * count is above zero.
 */
#include "game/SceneNodes/PathLineBatch.h"

#include "engine/Renderer/IGFXEffect.h"

#include <mutex>
#include <new>

namespace
{
// The vertical scale at the nearest zoom, and how far it grows towards the
// farthest once a path-line batch has been made.
constexpr float PATH_LINE_BASE_VERT_SCALE = 6.0f;
constexpr float PATH_LINE_VERT_SCALE_RANGE_FACTOR = 7.5f;
constexpr float PATH_LINE_INITIAL_VERT_SCALE_RANGE = 1.0f;
// Time units of the dot animation a second.
constexpr float PATH_LINE_TIME_RATE = 5.0f;

// What the map view and the map objects set on the game thread and every
// path-line batch reads while it draws on the graphics thread.
struct SPathLineValues
{
    float time = 0.0f;
    float vertScaleRange = PATH_LINE_INITIAL_VERT_SCALE_RANGE;
    float tint[3] = {1.0f, 1.0f, 1.0f};
    bool tintSet = false;
    float vertScale = 1.0f;
    bool vertScaleSet = false;
    int32_t owner = -1;
    uint32_t setUpBatches = 0;
};

std::mutex& PathLineValuesLock()
{
    static std::mutex lock;
    return lock;
}

SPathLineValues& PathLineValues()
{
    static SPathLineValues values;
    return values;
}
} // namespace

CPathLineBatch::CPathLineBatch() = default;

CPathLineBatch::~CPathLineBatch()
{
    // Pairs with the increment in InitEffect. A batch whose set-up failed or did not run has added
    // nothing, and taking one off for it could wrap the unsigned count below zero.
    if (m_CountedAsSetUp) {
        std::lock_guard<std::mutex> hold(PathLineValuesLock());
        --PathLineValues().setUpBatches;
    }
}

HRESULT CPathLineBatch::InitEffect()
{
    const HRESULT result = CBillboardBatch::InitEffect();
    // The exchange makes a repeated successful set-up count once, which the destructor's single
    // decrement then balances.
    if (SUCCEEDED(result) && !m_CountedAsSetUp.exchange(true)) {
        std::lock_guard<std::mutex> hold(PathLineValuesLock());
        ++PathLineValues().setUpBatches;
    }
    return result;
}

HRESULT CPathLineBatch::Render(IScene* scene)
{
    if (!m_CountedAsSetUp) {
        return S_OK;
    }
    return CBillboardBatch::Render(scene);
}

CSceneNodeBatch* CPathLineBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference. The overflow draws the
    // same dots, so it is a path-line batch too.
    auto* made = new (std::nothrow) CPathLineBatch();
    if (made == nullptr) {
        return nullptr;
    }
    // The names and the texture mode are copied, the parameter handles are not: they belong to one
    // batch's own effect. The new batch enters the count separately, once its own InitEffect
    // succeeds.
    made->SetEffectName(m_EffectName.c_str());
    made->SetTextureName(m_TextureName.c_str());
    made->SetUseUnmanagedTexture(m_UseUnmanagedTexture);
    return made;
}

void CPathLineBatch::LookUpParameters(IGFXEffect& effect)
{
    CBillboardBatch::LookUpParameters(effect);
    m_TimeParameter.Attach(effect.GetParameterByName("PathLineTime"));
    m_TintParameter.Attach(effect.GetParameterByName("TintColor"));
    m_VertScaleParameter.Attach(effect.GetParameterByName("VertScaleMultiplier"));
}

void CPathLineBatch::SetViewParameters(CRenderStateManager& states)
{
    CBillboardBatch::SetViewParameters(states);
    // Copied whole, so that time, tint and scale come from one moment and the lock is free again
    // before the effect is called.
    SPathLineValues values;
    {
        std::lock_guard<std::mutex> hold(PathLineValuesLock());
        values = PathLineValues();
    }
    if (m_TimeParameter) {
        m_TimeParameter->SetFloat(values.time);
    }
    if (m_TintParameter && values.tintSet) {
        m_TintParameter->SetFloatArray(values.tint, 3);
    }
    if (m_VertScaleParameter && values.vertScaleSet) {
        m_VertScaleParameter->SetFloat(values.vertScale);
    }
}

CPathLineBatch* CreatePathLineBatch(const char* effectName)
{
    auto* batch = new (std::nothrow) CPathLineBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(PathLineValuesLock());
        PathLineValues().vertScaleRange = PATH_LINE_VERT_SCALE_RANGE_FACTOR * PATH_LINE_BASE_VERT_SCALE;
    }
    batch->AddRef();
    batch->SetEffectName(effectName);
    return batch;
}

void AdvancePathLineTime(float seconds)
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    SPathLineValues& values = PathLineValues();
    // A step of 0.1 seconds adds 0.5 to the time. With no batch set up the time stands still
    // instead of running on unseen.
    if (values.setUpBatches > 0) {
        values.time += seconds * PATH_LINE_TIME_RATE;
    }
}

float GetPathLineTime()
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    return PathLineValues().time;
}

void SetPathLineTintColor(float red, float green, float blue)
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    SPathLineValues& values = PathLineValues();
    values.tint[0] = red;
    values.tint[1] = green;
    values.tint[2] = blue;
    values.tintSet = true;
}

void SetPathLineVertScale(float scale)
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    PathLineValues().vertScale = scale;
    PathLineValues().vertScaleSet = true;
}

float CalcPathLineVertScale(float zoomFraction)
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    // With range 45 a zoom fraction of 0.5 gives 0.5 x 45 + 6 = 28.5. The fraction is not clamped,
    // so a value above 1 falls below the base of 6. The result is only returned; batches draw with
    // it after SetPathLineVertScale.
    return (1.0f - zoomFraction) * PathLineValues().vertScaleRange + PATH_LINE_BASE_VERT_SCALE;
}

int32_t SetPathLineOwner(int32_t owner)
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    PathLineValues().owner = owner;
    return owner;
}

int32_t GetPathLineOwner()
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    return PathLineValues().owner;
}

uint32_t GetSetUpPathLineBatchCount()
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    return PathLineValues().setUpBatches;
}

void ResetPathLineValues()
{
    std::lock_guard<std::mutex> hold(PathLineValuesLock());
    SPathLineValues& values = PathLineValues();
    // The count must survive the reset, because live batches still take themselves off it when
    // they are destroyed. The range does go back to 1 and stays there until CreatePathLineBatch
    // runs again.
    const uint32_t setUp = values.setUpBatches;
    values = SPathLineValues{};
    values.setUpBatches = setUp;
}

#include "engine/ObjectVisitFunctors.h"

#include "engine/BasicGameObject.h"
#include "engine/TileVisibilityGrid.h"

namespace
{
// The larger-axis metric: any number other than 1 and 2.
constexpr int32_t METRIC_LARGER_AXIS = CBasicGameObject::METRIC_CHEBYSHEV;
} // namespace

CUpdateObjectGfxFunctor::CUpdateObjectGfxFunctor(CDrawContext* drawContext, float timeValue)
    : m_DrawContext(drawContext), m_TimeValue(timeValue)
{
    m_RegisteredOnly = false;
    m_OwnerFilter = -1;
    m_SkipDestroyed = false;
}

void CUpdateObjectGfxFunctor::Visit(CBasicGameObject* object)
{
    // The time value is carried for subclasses; the base pass ignores it.
    object->ApplyGraphicState(m_DrawContext, nullptr);
}

CSetNeedToModifyGfxFunctor::CSetNeedToModifyGfxFunctor()
{
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
    m_SkipDestroyed = true;
}

void CSetNeedToModifyGfxFunctor::Visit(CBasicGameObject* object)
{
    object->RequestLookUpdate(true);
}

CIsObjectAtTileFunctor::CIsObjectAtTileFunctor(int32_t x, int32_t y, bool registeredOnly, int32_t owner,
                                               std::vector<CBasicGameObject*>* out)
    : m_X(x), m_Y(y), m_Out(out)
{
    m_RegisteredOnly = registeredOnly;
    m_OwnerFilter = owner;
    m_SkipDestroyed = true;
}

void CIsObjectAtTileFunctor::Visit(CBasicGameObject* object)
{
    if (m_Out != nullptr && Test(object)) {
        object->AddRef();
        m_Out->push_back(object);
    }
}

bool CIsObjectAtTileFunctor::Test(CBasicGameObject* object)
{
    return object->GetDistanceToTile(m_X, m_Y, METRIC_LARGER_AXIS) == 0;
}

CSetIsObjectHiddenFunctor::CSetIsObjectHiddenFunctor(CTileVisibilityGrid* grid, int32_t player)
    : m_Grid(grid), m_Player(player)
{
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
    m_SkipDestroyed = true;
}

void CSetIsObjectHiddenFunctor::Visit(CBasicGameObject* object)
{
    if (m_Grid != nullptr) {
        // A player's own objects are never hidden from it, as the object's
        // own reckoning (UpdateHidden) has it: its sight may not be filed
        // yet (a game being loaded refreshes sectors piece by piece).
        const bool own = m_Player >= 0 && object->GetOwner() == m_Player;
        object->SetHidden(!own && !m_Grid->IsTileVisible(object->GetTileX(), object->GetTileY(), m_Player));
    }
}

CClearMouseHitHelper::CClearMouseHitHelper()
{
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
    m_SkipDestroyed = true;
}

void CClearMouseHitHelper::Visit(CBasicGameObject* object)
{
    object->WriteFlag(CBasicGameObject::FLAG_MOUSE_HOVERED, false);
}

#include "game/Game/ReportItem.h"

#include "engine/BasicGameObject.h"

namespace
{
void HoldReportObject(CBasicGameObject*& slot, CBasicGameObject* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    CBasicGameObject* old = slot;
    slot = object;
    if (old != nullptr) {
        old->Release();
    }
}

CBasicGameObject* LendReportObject(CBasicGameObject* object, int32_t addReference)
{
    if (object != nullptr && addReference != 0) {
        object->AddRef();
    }
    return object;
}
} // namespace

CReportItem::CReportItem() = default;

CReportItem::~CReportItem()
{
    HoldReportObject(m_FocusObject, nullptr);
    HoldReportObject(m_SecondObject, nullptr);
}

void CReportItem::SetFocusObject(CBasicGameObject* object)
{
    HoldReportObject(m_FocusObject, object);
}

CBasicGameObject* CReportItem::GetFocusObject(int32_t addReference)
{
    return LendReportObject(m_FocusObject, addReference);
}

void CReportItem::SetSecondObject(CBasicGameObject* object)
{
    HoldReportObject(m_SecondObject, object);
}

CBasicGameObject* CReportItem::GetSecondObject(int32_t addReference)
{
    return LendReportObject(m_SecondObject, addReference);
}

int32_t CReportItem::AddTurns(int32_t turns)
{
    if (m_Lifetime == -1) {
        return 0;
    }
    m_Age += turns;
    return m_Age > m_Lifetime ? 1 : 0;
}

void CReportItem::SetTile(int32_t x, int32_t y)
{
    m_TileX = x;
    m_TileY = y;
}

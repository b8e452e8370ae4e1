/*
 * Constructs and destroys the payload where CImprovement is complete, as its SmartPtr needs.
 */
#include "game/Screens/OutpostUpgradeWndMessageData.h"

#include "game/Objects/Improvement.h"

COutpostUpgradeWndMessageData::COutpostUpgradeWndMessageData(CImprovement* outpost) : m_Outpost(outpost)
{
}

COutpostUpgradeWndMessageData::~COutpostUpgradeWndMessageData() = default;

#include "game/Screens/InfoCards/MapObjectToolTips.h"

#include "game/Defs/GoodieHutType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <new>
#include <typeinfo>

namespace
{
// The lines' own formats: these cards speak until the info cards, with
// their string table, take their place.
std::string MapTipLine(const char* format, std::initializer_list<SFormatArg> args)
{
    return FormatScreenText("a map object's tooltip line", format, format, args);
}

template <class TCard>
CMapObjectToolTipData* CloneMapTip(const TCard& card)
{
    return new (std::nothrow) TCard(card);
}
} // namespace

bool CMapObjectToolTipData::HasSameContent(const CToolTipData* other) const
{
    const auto* card = dynamic_cast<const CMapObjectToolTipData*>(other);
    return card != nullptr && typeid(*card) == typeid(*this) && card->m_Title == m_Title && card->m_Lines == m_Lines;
}

void CMapObjectToolTipData::SetTitle(const std::string& title)
{
    m_Title = title;
    RebuildText();
}

void CMapObjectToolTipData::AddLine(const std::string& line)
{
    if (!line.empty()) {
        m_Lines.push_back(line);
        RebuildText();
    }
}

void CMapObjectToolTipData::RebuildText()
{
    std::string text = m_Title;
    for (const std::string& line : m_Lines) {
        text += "\n";
        text += line;
    }
    SetText(text.c_str());
}

CUnitToolTipData::CUnitToolTipData(const CUnit* unit, int32_t leadsArmy) : m_LeadsArmy(leadsArmy != 0 ? 1 : 0)
{
    if (unit == nullptr) {
        return;
    }
    const char* name = unit->GetDisplayName();
    SetTitle(name != nullptr && name[0] != '\0' ? name : unit->GetName());
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    if (owner != nullptr && owner->GetName()[0] != '\0') {
        AddLine(owner->GetName());
    }
    if (m_LeadsArmy != 0 && unit->GetArmyMemberCount() != 0) {
        AddLine(MapTipLine("Leads an army of %d", {SFormatArg::Int(int64_t(unit->GetArmyMemberCount()) + 1)}));
    }
    AddLine(MapTipLine("Health %d / %d", {SFormatArg::Int(unit->GetHitPoints()),
                                          SFormatArg::Int(unit->GetMaxHitPoints())}));
}

CMapObjectToolTipData* CUnitToolTipData::Clone() const
{
    return CloneMapTip(*this);
}

CGoodieHutInfoCard::CGoodieHutInfoCard(const CGoodieHut* hut)
{
    if (hut == nullptr) {
        return;
    }
    SetTitle(hut->GetDisplayName().empty() ? std::string(hut->GetName()) : hut->GetDisplayName());
    if (const CGoodieHutType* type = hut->PeekGoodieHutType()) {
        AddLine(type->GetDescription());
    }
    if (hut->IsLooted() != 0) {
        AddLine("Looted");
    }
}

CMapObjectToolTipData* CGoodieHutInfoCard::Clone() const
{
    return CloneMapTip(*this);
}

CQuestLocationInfoCard::CQuestLocationInfoCard(const CQuestLocation* location)
{
    if (location == nullptr) {
        return;
    }
    SetTitle(location->GetName().empty() ? std::string(location->CBasicGameObject::GetName())
                                         : location->GetName());
    if (const char* description = location->GetDescription()) {
        AddLine(description);
    }
    if (location->IsVisited()) {
        AddLine("Visited");
    }
}

CMapObjectToolTipData* CQuestLocationInfoCard::Clone() const
{
    return CloneMapTip(*this);
}

CResourceHoardInfoCard::CResourceHoardInfoCard(const CResourceHoard* hoard)
{
    if (hoard == nullptr) {
        return;
    }
    const std::string name = hoard->GetResourceDisplayName();
    SetTitle(name.empty() ? std::string(hoard->GetName()) : name);
    if (hoard->IsShard() != 0) {
        AddLine("A mana shard");
    } else if (hoard->IsLockedForLocalPlayer()) {
        AddLine("Nothing you can build works it yet");
    }
}

CMapObjectToolTipData* CResourceHoardInfoCard::Clone() const
{
    return CloneMapTip(*this);
}

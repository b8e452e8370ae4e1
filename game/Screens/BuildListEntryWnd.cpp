#include "game/Screens/BuildListEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ImprovementType.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListUpgradeEntryWnd.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

CBuildListEntryWnd::CBuildListEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("BuildListEntryWnd");
}

CBuildListEntryWnd::~CBuildListEntryWnd() = default;

HRESULT CBuildListEntryWnd::BuildLayout(const char* layoutName)
{
    SetControlName(UPGRADE_LIST_NAME, CONTROL_UPGRADE_LIST);
    const HRESULT result = LoadRowLayout(layoutName);
    // The strip shows only once a filling gave it rows.
    if (CCustomListBox* strip = GetUpgradeList()) {
        strip->Hide();
    }
    return result;
}

void CBuildListEntryWnd::SetImprovementType(CImprovementType* type)
{
    m_ImprovementType = type;
}

CCustomListBox* CBuildListEntryWnd::GetUpgradeList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UPGRADE_LIST));
}

void CBuildListEntryWnd::FillUpgradeList(CCity* city)
{
    CCustomListBox* strip = GetUpgradeList();
    const CWorld* world = GetWorld();
    if (strip == nullptr || !m_ImprovementType || world == nullptr) {
        return;
    }
    strip->RemoveAllEntries();
    const CPlayer* local = world->GetLocalPlayer();
    if (local == nullptr) {
        return;
    }
    // The player's own cloth-map colour, never its relation to anyone.
    const uint32_t tint = local->GetClothMapDisplayColor(0);

    // Definitions may lead an upgrade back to a type met before: such a
    // chain would never end, so a type already met ends it.
    std::vector<const CImprovementType*> met{m_ImprovementType.Get()};
    SmartPtr<CImprovementType> step;
    step.Attach(m_ImprovementType->GetAvailableUpgrade(local));
    while (step && std::find(met.begin(), met.end(), step.Get()) == met.end()) {
        met.push_back(step.Get());
        if (auto* row = new (std::nothrow) CBuildListUpgradeEntryWnd(strip, step.Get(), city, tint, 1)) {
            strip->AddEntry(row, 0, false);
        }
        SmartPtr<CImprovementType> next;
        next.Attach(step->GetAvailableUpgrade(local));
        step = std::move(next);
    }
    if (strip->GetEntryCount() == 0) {
        return;
    }
    strip->Show();
    strip->LayoutRows();
    // Window sizes are 16-bit: a strip of very many icons is cut there.
    const int32_t width = std::clamp<int32_t>(strip->GetSummedRowWidth(), 0, INT16_MAX);
    SetChildRect(strip, width, strip->GetHeight(), strip->GetX(), strip->GetY());
    strip->RefreshLayout(true);
}

// The research tab's details list: the technologies of other categories the
// selected one needs, everything it unlocks, and what a click on a row does.

#include "game/Screens/Research/ResearchSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/Screens/Research/ResearchTextEntryWnd.h"
#include "game/Screens/Research/ResearchWndCategoryEntry.h"
#include "game/Screens/Research/ResearchWndDataEntry.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <new>
#include <strings.h>
#include <vector>

namespace
{
// Skips a null row, so callers can pass the result of a nothrow new straight in: a failed
// allocation costs one row and the rest of the list is still built.
void AddRow(CCustomListBox& list, CCustomListBoxEntry* row)
{
    if (row != nullptr) {
        list.AddEntry(row, 0, false);
    }
}
} // namespace

// Rebuilds the list from nothing as up to two sections, required technologies and unlocks, each
// made of a heading, its rows and an empty closing row. A section with no rows gets neither
// heading nor closing row. With no list, technology or world the method returns before clearing,
// so the old rows stay.
void CResearchSubWnd::FillDetailsList(CCustomListBox* list, CTechData* tech)
{
    if (list == nullptr || tech == nullptr || GetWorld() == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    if (m_TechManager != nullptr) {
        bool header = false;
        for (int32_t i = 0; i < tech->GetPrereqCount(); ++i) {
            const CPrereqType* prereq = tech->GetPrereq(i);
            if (prereq == nullptr || prereq->GetKind() != CPrereqType::KIND_TECH) {
                continue;
            }
            SmartPtr<CTechData> required;
            required.Attach(m_TechManager->FindTechByName(prereq->GetAttribute().c_str()));
            // Unknown names and prerequisites of the technology's own category are passed over
            // before the heading is made. A technology whose prerequisites all share its category
            // therefore shows no "TechsRequired" section. Category names are compared without
            // regard to case.
            if (!required || strcasecmp(required->GetCategory().c_str(), tech->GetCategory().c_str()) == 0) {
                continue;
            }
            // The heading is added with the first row that qualifies, and the flag also decides
            // below whether the section needs its closing row.
            if (!header) {
                header = true;
                AddRow(*list, new (std::nothrow) CResearchWndCategoryEntry(
                                  list, GetTableString(STRING_TABLE, "TechsRequired", 0, 0)));
            }
            auto* row = new (std::nothrow) CResearchWndDataEntry(list, required.Get(), required->GetImage().c_str(),
                                                                  required->GetDisplayName().c_str());
            // AddRow's own null check comes too late here, because the title colour is set on the
            // row first.
            if (row != nullptr) {
                // The colour is that of the required technology's category, not of the selected
                // one's, so the row shows which category to go to.
                row->SetTitleColor(m_TechManager->GetTechCategoryColor(
                    m_TechManager->GetTechCategoryIndex(required->GetInternalName())));
                AddRow(*list, row);
            }
        }
        if (header) {
            AddRow(*list, new (std::nothrow) CResearchTextEntryWnd(list));
        }
    }
    if (m_Player != nullptr) {
        // The five kinds are collected before a row is made, since the heading depends on whether
        // at least one of them has entries. Their index is also the display order: technologies,
        // improvements, unit types, listed unlocks, abilities.
        std::vector<SUnlockInfo> lists[5];
        m_Player->CollectTechDefUnlocks(tech, lists[0]);
        m_Player->CollectTechImprovementUnlocks(tech, lists[1], 0);
        m_Player->CollectTechUnitTypeUnlocks(tech, lists[2]);
        m_Player->CollectTechListedUnlocks(tech, lists[3]);
        m_Player->CollectTechAbilityUnlocks(tech, lists[4]);
        bool any = false;
        for (const std::vector<SUnlockInfo>& unlocks : lists) {
            any = any || !unlocks.empty();
        }
        if (any) {
            AddRow(*list,
                   new (std::nothrow) CResearchWndCategoryEntry(list, GetTableString(STRING_TABLE, "Unlocks", 0, 0)));
            for (const std::vector<SUnlockInfo>& unlocks : lists) {
                for (const SUnlockInfo& unlock : unlocks) {
                    // Definitions are never changed through a row; the row
                    // only holds one for its card and the lore book.
                    AddRow(*list, new (std::nothrow) CResearchWndDataEntry(
                                      list, const_cast<CDataDefObject*>(unlock.definition), unlock.icon.c_str(),
                                      unlock.title.c_str()));
                }
            }
            AddRow(*list, new (std::nothrow) CResearchTextEntryWnd(list));
        }
    }
    list->LayoutRows();
}

// Opens the lore book for improvement and spell rows; other kinds of object only lose their
// selection. The cast yields null for headings, closing rows and an empty selection, so those fall
// through to the end.
void CResearchSubWnd::OnDetailsRowClicked()
{
    if (GetDetailsList() == nullptr) {
        return;
    }
    CCustomListBoxEntry* selected = GetDetailsList()->GetSelectedEntry();
    if (const auto* row = dynamic_cast<const CResearchWndDataEntry*>(selected)) {
        const CDataDefObject* object = row->PeekObject();
        if (object != nullptr && object->GetTypeID() == CImprovementType::TYPE_ID) {
            GetGamePresentation().OpenLoreBookForImprovementType(object->GetInternalName());
        } else if (object != nullptr && object->GetTypeID() == CSpellDef::TYPE_ID) {
            GetGamePresentation().OpenLoreBookForSpell(object->GetInternalName());
        }
    }
    // The selection is dropped whichever row was clicked, so a row acts like a button and does not
    // stay marked.
    if (selected != nullptr) {
        GetDetailsList()->DeselectEntry(selected);
    }
}

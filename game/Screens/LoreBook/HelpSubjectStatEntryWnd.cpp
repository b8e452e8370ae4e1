/*
 * Fills statistic rows for improvements, spells, equipment and resources. The constructors hand
 * what they can to the base row, copy the subject's internal name and, except for resources, put
 * an info card on the back. A click arrives at OpenArticle through the base's HandleMessage, and
 * the copied name alone finds the article, so the row keeps no pointer to the definition. The base
 * constructor runs for a null subject too, so the arguments that read the subject test it first.
 */
#include "game/Screens/LoreBook/HelpSubjectStatEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <new>

// Null without a world too. The improvement row reads the style once, while it is built, and
// passes a null on as it is.
const char* HelpBuildingStyle()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    return local != nullptr ? local->GetBuildingStyle() : nullptr;
}

CHelpImprovementStatEntryWnd::CHelpImprovementStatEntryWnd(CCustomListBox* list, const CImprovementType* type)
    : CHelpStatEntryWnd(list, nullptr, type != nullptr ? type->GetDisplayName().c_str() : nullptr, "", nullptr)
{
    if (type == nullptr) {
        return;
    }
    m_SubjectName = type->GetInternalName();
    // The picture depends on the building style and must be resolved first, so it follows the base
    // constructor. The nulls passed to SetContents keep the name already shown.
    const std::string picture =
        ResolveScreenPicture("CHelpImprovementStatEntryWnd", type->GetDrawnIcon(HelpBuildingStyle()));
    SetContents(picture.c_str(), nullptr, nullptr, nullptr);
    SmartPtr<CImprovementTypeInfoCard> card(new (std::nothrow) CImprovementTypeInfoCard(type, true, true, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpImprovementStatEntryWnd::OpenArticle()
{
    // Without a help window, or with the empty name a null subject leaves, the click does nothing,
    // though the base still reports it as taken.
    if (CHelpWnd* help = GetHelpWnd(); help != nullptr && !m_SubjectName.empty()) {
        help->ShowImprovementsTab(m_SubjectName.c_str());
    }
}

CHelpSpellStatEntryWnd::CHelpSpellStatEntryWnd(CCustomListBox* list, const CSpellDef* spell)
    : CHelpStatEntryWnd(list, spell != nullptr ? spell->GetIconFG().c_str() : nullptr,
                        spell != nullptr ? spell->GetDisplayName().c_str() : nullptr, "", nullptr)
{
    if (spell == nullptr) {
        return;
    }
    m_SubjectName = spell->GetInternalName();
    // The card is made from the name, so m_SubjectName must be set before this.
    SmartPtr<CSpellDefInfoCard> card(new (std::nothrow) CSpellDefInfoCard(m_SubjectName.c_str(), nullptr, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpSpellStatEntryWnd::OpenArticle()
{
    if (CHelpWnd* help = GetHelpWnd(); help != nullptr && !m_SubjectName.empty()) {
        help->ShowSpellsTab(m_SubjectName.c_str());
    }
}

CHelpEquipmentStatEntryWnd::CHelpEquipmentStatEntryWnd(CCustomListBox* list, const CGameItemType* item)
    : CHelpStatEntryWnd(list, item != nullptr ? item->GetIconFile(nullptr) : nullptr,
                        item != nullptr ? item->GetDisplayName().c_str() : nullptr, "", nullptr)
{
    if (item == nullptr) {
        return;
    }
    m_SubjectName = item->GetInternalName();
    SmartPtr<CItemTypeInfoCard> card(new (std::nothrow) CItemTypeInfoCard(item, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpEquipmentStatEntryWnd::OpenArticle()
{
    if (CHelpWnd* help = GetHelpWnd(); help != nullptr && !m_SubjectName.empty()) {
        help->ShowEquipmentTab(m_SubjectName.c_str());
    }
}

// A null value leaves the empty text the base set. The description goes in as plain tooltip text,
// so no card is made here.
CHelpResourceStatEntryWnd::CHelpResourceStatEntryWnd(CCustomListBox* list, const CResourceType* resource,
                                                     const char* value)
    : CHelpStatEntryWnd(list, resource != nullptr ? resource->GetIcon().c_str() : nullptr,
                        resource != nullptr ? resource->GetDisplayName().c_str() : nullptr, value,
                        resource != nullptr ? resource->GetDescription().c_str() : nullptr)
{
    if (resource != nullptr) {
        m_SubjectName = resource->GetInternalName();
    }
}

void CHelpResourceStatEntryWnd::OpenArticle()
{
    if (CHelpWnd* help = GetHelpWnd(); help != nullptr && !m_SubjectName.empty()) {
        help->ShowResourcesTab(m_SubjectName.c_str());
    }
}

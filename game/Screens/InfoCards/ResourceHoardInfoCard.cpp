/*
 * Works out what a resource needs for harvesting when the card is made, and writes the result as
 * rows when the window asks. Both constructors take a reference on their source, set the key and
 * run FindHarvestRequirement, which records its answer in the two harvest members. SetupInfoCard
 * and GetHarvestText only read that answer, so a card already made does not follow research
 * finished later. The four reference members change only through HoldInHoardCard, which keeps the
 * counts balanced through copying, searching and clearing.
 */
#include "game/Screens/InfoCards/ResourceHoardInfoCard.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechData.h"
#include "game/Game/ResourceHoard.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/MapObjectCardRows.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <limits>
#include <vector>

namespace
{
// Adds the new reference before dropping the old one. If the slot already holds the only reference
// to the same object, the count goes 1, 2, 1; the other order would pass through 0 and destroy it.
// A null object just empties the slot.
template <class T>
void HoldInHoardCard(T*& slot, T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}

// Turns a null text into "", because GetHarvestText builds a std::string straight from the result.
const char* HoardCardTableText(const char* key)
{
    const char* text = classEditFieldWin::GetTableString("InfoCardWnd", key, 0, 0);
    return text != nullptr ? text : "";
}

// Maps one byte to 0..1: 0xFF804000 with shift 16 gives 0x80, 128 / 255, about 0.5, and a byte of
// 255 gives exactly 1.
float HoardTintChannel(uint32_t argb, uint32_t shift)
{
    return float((argb >> shift) & 0xFFu) / 255.0f;
}
} // namespace

CResourceHoardInfoCard::CResourceHoardInfoCard(const CResourceHoard* hoard)
    : CInfoCardToolTipBase(INFO_CARD_RESOURCE_HOARD)
{
    if (hoard == nullptr) {
        return;
    }
    // The card only reads the hoard; the reference keeps it alive while the
    // window holds the card.
    HoldInHoardCard(m_Hoard, const_cast<CResourceHoard*>(hoard));
    SetText(hoard->GetResourceDisplayName().c_str());
    // Searches by the resource's name, not by the display name that serves as the key.
    FindHarvestRequirement(hoard->GetResourceName());
}

CResourceHoardInfoCard::CResourceHoardInfoCard(const CResourceType* type) : CInfoCardToolTipBase(INFO_CARD_RESOURCE_HOARD)
{
    if (type == nullptr) {
        return;
    }
    HoldInHoardCard(m_ResourceType, const_cast<CResourceType*>(type));
    SetText(type->GetDisplayName().c_str());
    FindHarvestRequirement(type->GetType().c_str());
}

// The slots start as null from their member initialisers, so these calls only add references. The
// harvest answer is copied, not searched for again.
CResourceHoardInfoCard::CResourceHoardInfoCard(const CResourceHoardInfoCard& other) : CInfoCardToolTipBase(other)
{
    HoldInHoardCard(m_Hoard, other.m_Hoard);
    HoldInHoardCard(m_ResourceType, other.m_ResourceType);
    HoldInHoardCard(m_HarvestImprovement, other.m_HarvestImprovement);
    HoldInHoardCard(m_HarvestTech, other.m_HarvestTech);
}

CResourceHoardInfoCard::~CResourceHoardInfoCard()
{
    Clear();
}

void CResourceHoardInfoCard::DropGameObjects()
{
    Clear();
}

void CResourceHoardInfoCard::Clear()
{
    // The template argument is spelled out because T cannot be deduced from a bare nullptr.
    // Emptied slots make a second Clear harmless, as when the destructor follows DropGameObjects.
    HoldInHoardCard<CResourceHoard>(m_Hoard, nullptr);
    HoldInHoardCard<CResourceType>(m_ResourceType, nullptr);
    HoldInHoardCard<CImprovementType>(m_HarvestImprovement, nullptr);
    HoldInHoardCard<CTechData>(m_HarvestTech, nullptr);
}

void CResourceHoardInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    // Returning before RemoveAllEntries leaves the grid's rows untouched. Past this test, a null
    // hoard means that the resource type is set, which the description below relies on.
    if (grid == nullptr || (m_Hoard == nullptr && m_ResourceType == nullptr)) {
        return;
    }
    grid->RemoveAllEntries();
    const int32_t width = int32_t(grid->GetWidth());
    if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
        title->SetFittedText(GetResourceDisplayName().c_str(), width, INFO_CARD_DEFAULT_COLOUR);
        grid->AddEntry(title, 0, false);
    }
    const std::string description =
        m_Hoard != nullptr ? m_Hoard->GetResourceDescription() : m_ResourceType->GetDescription();
    AppendMapObjectText(*window, *grid, description);
    // A Text row, which wraps: a Label row's single line cut the longer
    // requirements short at the card's width.
    AppendMapObjectText(*window, *grid, GetHarvestText());
    // Every row at the grid's width, laid out again: a wrapped text takes
    // its height at the width it shows at.
    EqualiseInfoCardRowWidths(grid, int16_t(width));
}

void CResourceHoardInfoCard::GetTitleTintColor(float colour[4]) const
{
    // The base colour is written first, so that the early return below still leaves all four
    // channels set.
    CInfoCardToolTipBase::GetTitleTintColor(colour);
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr && m_Hoard != nullptr ? world->GetPlayer(m_Hoard->GetOwner()) : nullptr;
    if (owner == nullptr) {
        return;
    }
    const uint32_t argb = owner->GetDisplayColor(1);
    // The array runs red, green, blue, alpha, while the packed colour has alpha in its top byte;
    // hence the shifts 16, 8, 0, 24.
    colour[0] = HoardTintChannel(argb, 16);
    colour[1] = HoardTintChannel(argb, 8);
    colour[2] = HoardTintChannel(argb, 0);
    colour[3] = HoardTintChannel(argb, 24);
}

void CResourceHoardInfoCard::GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const
{
    GetWorldObjectAnchorTile(m_Hoard, tileX, tileY, isTactical);
}

void CResourceHoardInfoCard::FindHarvestRequirement(const char* category)
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    std::vector<CImprovementType*> types;
    CollectAvailableImprovementTypes(category != nullptr ? category : "", types, local);
    const CTechManager* techs = local->GetTechManager();
    float bestCost = std::numeric_limits<float>::max();
    for (CImprovementType* type : types) {
        if (type == nullptr) {
            continue;
        }
        // Only the type's first technology prerequisite is weighed.
        const CPrereqType* prereq = type->GetFirstTechPrereq();
        if (prereq == nullptr) {
            // Built without research: nothing to research, whatever an
            // earlier type would have needed.
            HoldInHoardCard(m_HarvestImprovement, type);
            // GetHarvestText tests the technology first, so one left from an earlier type would
            // hide this improvement.
            HoldInHoardCard<CTechData>(m_HarvestTech, nullptr);
            break;
        }
        SmartPtr<CTechData> tech;
        if (techs != nullptr) {
            tech.Attach(techs->FindTechByName(prereq->GetAttribute().c_str()));
        }
        // An unknown technology, or a player without a tech manager, costs the float maximum. That
        // is never below bestCost, so such a type is not recorded.
        const float cost = tech ? float(tech->GetResearchCostFor(techs)) : std::numeric_limits<float>::max();
        // Strictly less, so the earlier type wins a tie: costs of 300, 120 and 120 choose the
        // second.
        if (cost < bestCost) {
            bestCost = cost;
            // The card needs its own reference, as tech is destroyed at the end of each pass.
            HoldInHoardCard(m_HarvestTech, tech.Get());
            HoldInHoardCard(m_HarvestImprovement, type);
        }
    }
    // Also reached through the break above. The chosen type outlives this release because the card
    // holds its own reference to it.
    ReleaseAllAndClear(types);
}

// The order of the tests matters: a recorded technology comes with its improvement type, so
// testing the improvement first would never name the research.
std::string CResourceHoardInfoCard::GetHarvestText() const
{
    if (m_HarvestTech != nullptr) {
        return FormatScreenTextOrBare("CResourceHoardInfoCard: ResearchToHarvest", HoardCardTableText("ResearchToHarvest"),
                                      {SFormatArg::Text(m_HarvestTech->GetDisplayName().c_str())});
    }
    if (m_HarvestImprovement != nullptr) {
        return FormatScreenTextOrBare("CResourceHoardInfoCard: ImprovementToHarvest",
                                      HoardCardTableText("ImprovementToHarvest"),
                                      {SFormatArg::Text(m_HarvestImprovement->GetDisplayName().c_str())});
    }
    return HoardCardTableText("UnavailableToUse");
}

std::string CResourceHoardInfoCard::GetResourceDisplayName() const
{
    if (m_Hoard != nullptr) {
        return m_Hoard->GetResourceDisplayName();
    }
    return m_ResourceType != nullptr ? m_ResourceType->GetDisplayName() : std::string();
}

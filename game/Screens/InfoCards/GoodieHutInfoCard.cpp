/*
 * Builds the card of one goodie hut and manages the reference that keeps the hut alive.
 * SetupInfoCard reads the hut afresh and appends the header, the description and, if the local
 * player's rating is too low, a coloured warning. The copy constructor, the destructor and
 * DropGameObjects each keep the reference count in step with the raw pointer.
 */
#include "game/Screens/InfoCards/GoodieHutInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GoodieHut.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/MapObjectCardRows.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The display name, or the internal name when that is empty. The constructor's key and the header
// row both come from here, so they follow the same rule.
std::string GoodieHutCardName(const CGoodieHut& hut)
{
    return hut.GetDisplayName().empty() ? std::string(hut.GetName()) : hut.GetDisplayName();
}

// The warning for a hut the local player's champions may not enter yet;
// empty when they may, or when the hut's guardians or quest decide instead.
std::string GoodieHutLevelTooLowText(const CGoodieHut& hut)
{
    if (hut.IsGuardedOrTriggersQuest()) {
        return std::string();
    }
    // A negative level never warns, and neither does a missing world or local player.
    const int32_t level = hut.GetLevel();
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (level < 0 || local == nullptr) {
        return std::string();
    }
    // The fraction of the rating is cut off before the comparison: 2.9 counts as 2, so a level 3
    // hut still warns and the text gets 3 and 2. An equal rating is enough.
    const int32_t rating = int32_t(local->GetAbilityValue("A_GoodieRating"));
    if (rating >= level) {
        return std::string();
    }
    return FormatScreenTextOrBare("CGoodieHutInfoCard: GoodieHutLevelTooLow",
                                  classEditFieldWin::GetTableString("LocationInfoCards", "GoodieHutLevelTooLow", 0, 0),
                                  {SFormatArg::Int(level), SFormatArg::Int(rating)});
}
} // namespace

CGoodieHutInfoCard::CGoodieHutInfoCard(const CGoodieHut* hut) : CInfoCardToolTipBase(INFO_CARD_GOODIE_HUT)
{
    if (hut == nullptr) {
        return;
    }
    // The card only reads the hut; the reference keeps it alive while the
    // window holds the card.
    m_Hut = const_cast<CGoodieHut*>(hut);
    m_Hut->AddRef();
    SetText(GoodieHutCardName(*hut).c_str());
}

CGoodieHutInfoCard::CGoodieHutInfoCard(const CGoodieHutInfoCard& other) : CInfoCardToolTipBase(other), m_Hut(other.m_Hut)
{
    // The member list copied only the pointer. Without this AddRef, two destructors would release
    // one reference.
    if (m_Hut != nullptr) {
        m_Hut->AddRef();
    }
}

CGoodieHutInfoCard::~CGoodieHutInfoCard()
{
    if (m_Hut != nullptr) {
        m_Hut->Release();
    }
}

void CGoodieHutInfoCard::DropGameObjects()
{
    // The pointer is nulled after the release, so the destructor does not release again and a
    // later SetupInfoCard returns before touching the rows.
    if (m_Hut != nullptr) {
        m_Hut->Release();
        m_Hut = nullptr;
    }
}

void CGoodieHutInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || m_Hut == nullptr) {
        return;
    }
    grid->RemoveAllEntries();

    // Only a value above zero gives the header a threat; for zero or less it receives null.
    const int32_t threatValue = m_Hut->GetThreatValue();
    SMapObjectThreat threat;
    if (threatValue > 0) {
        if (const COrvaneDefs* defs = GetGlobalDefs()) {
            defs->GetThreatLevelForValue(threatValue, threat.name, threat.colour);
        }
    }
    AppendMapObjectHeader(*window, *grid, GoodieHutCardName(*m_Hut), threatValue > 0 ? &threat : nullptr);
    AppendMapObjectText(*window, *grid, m_Hut->GetDescription());
    const std::string warning = GoodieHutLevelTooLowText(*m_Hut);
    if (!warning.empty()) {
        AppendMapObjectLabel(*window, *grid, warning, -1, MAP_OBJECT_WARNING_COLOUR);
    }
    // The grid's present width serves as the minimum for the common row width.
    EqualiseInfoCardRowWidths(grid, int16_t(grid->GetWidth()));
}

void CGoodieHutInfoCard::GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const
{
    GetWorldObjectAnchorTile(m_Hut, tileX, tileY, isTactical);
}

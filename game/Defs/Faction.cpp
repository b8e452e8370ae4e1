/*
 * Builds a player's private copy of a faction definition and hands it out with one reference. The
 * base's copy constructor has to run first, since the appearance slots take their starting colours
 * from the copied palette.
 */
#include "game/Defs/Faction.h"

#include <new>

CFaction::CFaction(const CFactionConfig& definition) : CFactionConfig(definition)
{
    // Held by its player only: freed at the last release.
    SetKeepAlive(0);
    // Indexed by EAppearanceSlot, so the two orders have to match.
    static constexpr int32_t SLOT_COLORS[NUM_APPEARANCE_SLOTS] = {
        COLOR_UNIT_SKIN,        COLOR_UNIT_HAIR,          COLOR_UNIT_CLOTHING1, COLOR_UNIT_CLOTHING2,
        COLOR_BUILDING_PRIMARY, COLOR_BUILDING_SECONDARY, COLOR_BUILDING_ROOF,
    };
    for (int32_t slot = 0; slot < NUM_APPEARANCE_SLOTS; ++slot) {
        m_Appearance[slot].color = GetPackedColor(SLOT_COLORS[slot]);
    }
}

const CFaction::SAppearance& CFaction::GetAppearance(int32_t slot) const
{
    // Static, so that the returned reference stays valid after the call.
    static const SAppearance NONE;
    return slot >= 0 && slot < NUM_APPEARANCE_SLOTS ? m_Appearance[slot] : NONE;
}

void CFaction::SetAppearance(int32_t slot, uint32_t color, const char* texture)
{
    // A slot outside the table is ignored.
    if (slot >= 0 && slot < NUM_APPEARANCE_SLOTS) {
        m_Appearance[slot].color = color;
        m_Appearance[slot].texture = texture != nullptr ? texture : "";
    }
}

CFaction::~CFaction() = default;

CFaction* CreateFactionFromConfig(const CFactionConfig* definition)
{
    if (definition == nullptr) {
        return nullptr;
    }
    CFaction* faction = new (std::nothrow) CFaction(*definition);
    if (faction != nullptr) {
        faction->AddRef();
    }
    return faction;
}

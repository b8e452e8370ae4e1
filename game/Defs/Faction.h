#pragma once

#include "game/Defs/FactionConfig.h"

// The faction in play: a player's own copy of its faction definition, made
// when the player is created, so that what the game changes on it never
// reaches the definition. Lives as long as the player holding it (one
// reference); it is in no list and is deleted at its last release.
//
// It carries seven appearance slots, a colour and a texture each, that the
// player's units and cities may be dressed in: they start as the faction's
// skin, hair, clothing and building colours with no texture.
class CFaction : public CFactionConfig
{
public:
    enum EAppearanceSlot : int32_t
    {
        SLOT_SKIN = 0,
        SLOT_HAIR,
        SLOT_CLOTHING1,
        SLOT_CLOTHING2,
        SLOT_BUILDING_PRIMARY,
        SLOT_BUILDING_SECONDARY,
        SLOT_BUILDING_ROOF,
        NUM_APPEARANCE_SLOTS
    };
    struct SAppearance
    {
        uint32_t color = UNSET_COLOR;
        std::string texture;   // AppearanceTexture
    };

    // A copy of the definition under the definition's internal name.
    explicit CFaction(const CFactionConfig& definition);
    ~CFaction() override;

    // An empty slot outside the table.
    const SAppearance& GetAppearance(int32_t slot) const;
    void SetAppearance(int32_t slot, uint32_t color, const char* texture);

private:
    SAppearance m_Appearance[NUM_APPEARANCE_SLOTS];
};

// A new faction in play copied from the definition, with one reference for
// the caller; null for a null definition or when memory runs out.
CFaction* CreateFactionFromConfig(const CFactionConfig* definition);

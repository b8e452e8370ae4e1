#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataDefObject;
class CTechData;

// One line of what learning a technology gives a player, as the research
// screens list it: the icon and title of the row, and the definition that
// links the row to its information card.
struct SUnlockInfo
{
    // The item type, improvement type, unit type, technology or spell the
    // entry stands for; null for an action, an ability bonus or a generic
    // effect. Not held: the definitions outlive the screens' lists.
    const CDataDefObject* definition = nullptr;
    std::string title;
    std::string icon;           // an image file name
    std::string description;    // generic unlocks only
    int32_t number = 0;         // generic unlocks only
    // The research tree tints the icon of such an unlock without a card
    // kind; the collectors leave it off.
    bool highlight = false;
};

// The technologies that require the technology (its tech bonuses), in the
// bonuses' order; those no definition carries are left out. Needs no
// player. A null technology adds nothing.
void CollectTechTechUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list);

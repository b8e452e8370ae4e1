#pragma once

#include <cstdint>
#include <string>

// What an action entry's number means and how the entry presents it.
enum MainActionKind : int32_t
{
    MAIN_ACTION_UNIT = 0,                // unit actions 0..27
    MAIN_ACTION_CITY = 1,                // city actions 0..9
    MAIN_ACTION_RESOURCE_SITE = 2,       // resource-site actions 0..3
    MAIN_ACTION_KINGDOM = 3,             // kingdom actions 0..7
    MAIN_ACTION_SPELL = 4,               // a spell, named by spellName
    MAIN_ACTION_SPELL_WITH_CARD = 5,     // a spell whose tooltip is its info card
    MAIN_ACTION_OBJECT = 6,              // general object actions 0..1
    MAIN_ACTION_IMPROVEMENT = 7,         // improvement (outpost) actions 0..3
    MAIN_ACTION_ITEM = 8,                // an item type, named by itemName
};

// One action offered for the current selection, as the action panels build
// it and the action entries show it. A plain record: copied freely (every
// field), the spell and the item named by their internal names so that a
// copy never keeps a freed object.
//
// Threads: main thread, like the screens that show it.
struct SMainActionInfo
{
    int32_t actionId = -1;            // the number within its kind; -1 in an empty record
    int32_t kind = MAIN_ACTION_UNIT;  // a MainActionKind
    int32_t enabled = 0;              // 1: the action can be given now
    int32_t showAntiOverlay = 0;      // 1: the unit's state for the action is on (fortified, guarding, ...)
    int32_t altTitle = 1;             // unit action 2: "FoundKingdom" (set) or "FoundEmpire"
    std::string spellName;            // kinds 4 and 5
    std::string toolTipText;          // the reason it cannot be given, or what it does; empty: the default
    std::string extraText;            // the text unit action 12's title is formatted with; kind 5: for its card
    std::string itemName;             // kind 8
    int32_t count = 1;                // shown on short entries; 1 shows none
    int32_t spellCardOption = 0;      // kind 5: passed to the spell's card
    int32_t overlayWhenDisabled = 0;  // a disabled short entry then shows "Anti_Icon.png"
    std::string note;                 // carried along unchanged; no entry reads it
};

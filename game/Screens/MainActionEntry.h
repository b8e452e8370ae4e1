#pragma once

#include "game/Screens/MainActionInfo.h"

#include <cstdint>
#include <string>

// One action a unit can take from an action bar or an action popup: a spell,
// a skill or a kind of item, with whether it can be taken now and why not.
// The bar's rows and the popups' entries each hold a copy; the world unit's
// quick slots name an action by its category and name.
//
// A plain record: copied freely; the unit is named by its object id, the
// spell by its internal name, so a copy never keeps a freed object.
//
// The rows show an action through its SMainActionInfo (ToInfo); the
// battle screen keeps these records beside its rows for what only it needs
// (the quick slot, the category, the unit and the order).
//
// Threads: main thread, like the screens that show it.
class CMainActionEntry
{
public:
    static constexpr int32_t KIND_NONE = 0;
    static constexpr int32_t KIND_SPELL = 5;   // a spell or a skill
    static constexpr int32_t KIND_ITEM = 8;

    static constexpr int32_t CATEGORY_NONE = 0;
    static constexpr int32_t CATEGORY_SPELL = 1;
    static constexpr int32_t CATEGORY_SKILL = 2;
    static constexpr int32_t CATEGORY_ITEM = 3;

    static constexpr int32_t NO_QUICK_SLOT = -1;
    static constexpr int32_t NO_ORDER = -1;

    // A spell or skill carries its spell (by name); an item its type name.
    bool NamesSpell() const { return kind == KIND_SPELL && !name.empty(); }
    bool IsItem() const { return kind == KIND_ITEM; }
    bool IsEmpty() const { return kind == KIND_NONE && name.empty(); }
    // The same action: category and name (letter case counts, as the
    // quick slots compare them).
    bool IsSameAction(int32_t otherCategory, const std::string& otherName) const
    {
        return category == otherCategory && name == otherName;
    }
    // The record the action entries show: a spell with its card, or an item
    // with its count; a disabled action's reason is its tooltip.
    SMainActionInfo ToInfo() const
    {
        SMainActionInfo info;
        if (IsEmpty()) {
            return info;
        }
        info.kind = IsItem() ? MAIN_ACTION_ITEM : MAIN_ACTION_SPELL_WITH_CARD;
        (IsItem() ? info.itemName : info.spellName) = name;
        info.enabled = enabled ? 1 : 0;
        info.count = count;
        info.toolTipText = enabled ? std::string() : reason;
        return info;
    }

    int32_t quickSlot = NO_QUICK_SLOT;   // 1..7 where it stands in a quick slot
    int32_t kind = KIND_NONE;
    bool enabled = false;
    std::string reason;                  // why it cannot be taken now, shown text
    std::string name;                    // the spell's internal name, or the item type's
    std::string displayName;             // as the screens show it
    std::string icon;                    // a picture name from data; may be empty
    int32_t unitID = -1;                 // the world unit's object id
    int32_t category = CATEGORY_NONE;
    int32_t count = 1;                   // items of the type the unit carries
    int32_t order = NO_ORDER;            // the order the row gives when run
    bool orderMode = false;              // the row asks for a target of its order
    bool orderEnabled = false;
    bool spellEnabled = false;
    bool itemHasSpell = false;           // using the item casts a spell at a target
};

/*
 * Turns monster class names into numbers and back through one table, where a name's position is
 * its number. The two directions differ: "Bandit" parses to 7, but 7 is shown as "Men".
 */
#include "game/Defs/MonsterClass.h"

#include "platform/os/AsciiText.h"

#include <iterator>

namespace
{
const char* const CLASS_NAMES[] = {"Beast", "Construct", "Dragon", "Orvane", "Men", "Twisted", "Champion", "Bandit"};

constexpr int32_t MEN = 4;
}

int32_t ParseMonsterClass(const char* name)
{
    if (name == nullptr) {
        return MEN;
    }
    // The table order is the numbering, so reordering it changes what a name parses to.
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(CLASS_NAMES)); ++index) {
        if (platform::EqualsNoCase(name, CLASS_NAMES[index])) {
            return index;
        }
    }
    return MEN;
}

const char* GetMonsterClassName(int32_t monsterClass)
{
    switch (monsterClass) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
        return CLASS_NAMES[monsterClass];
    default:
        return CLASS_NAMES[MEN];
    }
}

/*
 * Counts the members still alive, passing over null records; five entries with one null and two
 * dead give 2.
 */
#include "game/Objects/CharacterGfxData.h"

int32_t CountLivingMembers(const CharacterGfxDataList* list)
{
    if (list == nullptr) {
        return 0;
    }
    int32_t living = 0;
    for (const std::unique_ptr<CharacterGfxData>& record : *list) {
        if (record != nullptr && record->dead == 0) {
            ++living;
        }
    }
    return living;
}

/*
 * Looks up numbers by name in fixed tables and stores number lists in the form the reader takes
 * back: a count first, then the values.
 */
#include "game/Quests/QuestDefFields.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/AsciiText.h"

int32_t LookUpQuestNameNumber(const SQuestNameNumber* table, size_t count, const char* text, int32_t fallback)
{
    if (text == nullptr) {
        return fallback;
    }
    for (size_t i = 0; i < count; ++i) {
        if (platform::EqualsNoCase(text, table[i].name)) {
            return table[i].number;
        }
    }
    return fallback;
}

void WriteQuestNumberList(CSaveArchive* archive, const std::vector<int32_t>& numbers)
{
    archive->WriteInt32(int32_t(numbers.size()));
    for (int32_t number : numbers) {
        archive->WriteInt32(number);
    }
}

void ReadQuestNumberList(CSaveArchive* archive, std::vector<int32_t>& numbers)
{
    numbers.clear();
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    // The count was checked against the bytes left, so a corrupt one cannot ask for a huge
    // allocation here.
    numbers.reserve(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        numbers.push_back(archive->ReadInt32());
    }
}

/*
 * Reads and writes one requirement by position, name, text, then number, so both directions must
 * keep the same order; the archive's error state decides the result after the last field.
 */
#include "game/Quests/QuestRequirementData.h"

#include "engine/Core/SaveArchive.h"

int SQuestRequirementData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(name);
    archive->ReadString(text);
    number = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int SQuestRequirementData::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(name);
    archive->WriteString(text);
    archive->WriteInt32(number);
    return archive->HasError() ? 0 : 1;
}

#pragma once

#include <cstdint>
#include <string>

class CSaveArchive;

// One requirement of a quest def: a name with a text and a number. Stored
// and carried in the definition image; no rule of the quest flow reads them.
struct SQuestRequirementData
{
    virtual ~SQuestRequirementData() = default;

    // The name, the text, the number (int32). 1 when read whole.
    virtual int Load(CSaveArchive* archive);
    virtual int Save(CSaveArchive* archive);

    std::string name;
    std::string text;
    int32_t number = 0;
};

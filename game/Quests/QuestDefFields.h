#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CSaveArchive;

// Small helpers the quest definitions share for their tag tables and the
// lists of numbers they keep in the definition image.

// A text of a fixed table and the number it stands for.
struct SQuestNameNumber
{
    const char* name;
    int32_t number;
};

// The number of the first entry whose name equals text in any letter case;
// fallback when none does or the text is null.
int32_t LookUpQuestNameNumber(const SQuestNameNumber* table, size_t count, const char* text, int32_t fallback);

// The child at index with a reference for the caller; null outside the
// list or for an empty slot.
template <class T>
T* GetQuestDefChild(const std::vector<T*>& children, int32_t index)
{
    if (index < 0 || size_t(index) >= children.size() || children[size_t(index)] == nullptr) {
        return nullptr;
    }
    children[size_t(index)]->AddRef();
    return children[size_t(index)];
}

// An int32 count, then each number.
void WriteQuestNumberList(CSaveArchive* archive, const std::vector<int32_t>& numbers);
// Replaces numbers with the list of the stream; a count that cannot fit
// in what remains sets the archive's error and leaves the list empty.
void ReadQuestNumberList(CSaveArchive* archive, std::vector<int32_t>& numbers);

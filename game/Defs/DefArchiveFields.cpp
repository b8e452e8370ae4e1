#include "game/Defs/DefArchiveFields.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/GenericDataDef.h"

#include <cstdint>
#include <cstring>
#include <iterator>

bool IsDefTagInTable(const char* const* table, size_t count, const char* tag)
{
    // A linear strcmp scan, so tag must not be null.
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(table[i], tag) == 0) {
            return true;
        }
    }
    return false;
}

bool IsDefPlacementTag(const char* tag)
{
    static constexpr const char* PLACEMENT_TAGS[] = {
        "Rarity", "Unique", "MinPerPlayer", "MaxPerPlayer", "PreferredTerrain", "BarredTerrain",
    };
    return IsDefTagInTable(PLACEMENT_TAGS, std::size(PLACEMENT_TAGS), tag);
}

std::string DefText(const char* text)
{
    return text != nullptr ? text : "";
}

void AppendDefStrings(CSaveArchive* archive, std::vector<std::string>& list)
{
    // The argument is the least an entry can take, the four bytes of an empty text, which lets
    // ReadCount judge the count against the data.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        list.push_back(text);
    }
}

void ReadDefStrings(CSaveArchive* archive, std::vector<std::string>& list)
{
    list.clear();
    AppendDefStrings(archive, list);
}

void ReadDefFieldPairs(CSaveArchive* archive, DefFieldPairs& pairs)
{
    pairs.clear();
    // A pair is two texts, so at least 8 bytes.
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        std::string value;
        archive->ReadString(name);
        archive->ReadString(value);
        pairs.emplace_back(name, value);
    }
}

void WriteDefFieldPairs(CSaveArchive* archive, const DefFieldPairs& pairs)
{
    archive->WriteInt32(int32_t(pairs.size()));
    for (const auto& pair : pairs) {
        archive->WriteString(pair.first);
        archive->WriteString(pair.second);
    }
}

CDataDefObject* CreateDefPlaceholderChild(const char* name)
{
    CDataDefObject* child = CreateGenericDataDef();
    if (child == nullptr) {
        return nullptr;
    }
    child->SetKeepAlive(0);
    child->SetInternalName(name, 0);
    // This is the reference handed to the caller, who has to release it.
    child->AddRef();
    return child;
}

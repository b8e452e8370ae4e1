#include "game/Defs/DefNameTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What the table reads of a definition.
struct SNamedEntry
{
    std::string name;
    int32_t hash = -1;

    bool HasInternalName() const { return !name.empty(); }
    const char* GetInternalName() const { return name.c_str(); }
    int32_t GetNameHash() const { return hash; }
    void Name(const std::string& text, int32_t nameHash)
    {
        name = text;
        hash = nameHash;
    }
};
} // namespace

TEST(DefNameTable, FindsTheFirstListedEntryOfANameAsTheListChanges)
{
    SNamedEntry knight;
    SNamedEntry archer;
    SNamedEntry nameless;
    SNamedEntry laterKnight;
    knight.Name("Knight", 1);
    archer.Name("Archer", 2);
    laterKnight.Name("KNIGHT", 1);
    std::vector<SNamedEntry*> items = {&knight, &archer};
    CDefNameTable<SNamedEntry> table;
    uint64_t generation = 0;
    EXPECT_EQ(table.Find(items, generation, 2), &archer);
    EXPECT_EQ(table.Find(items, generation, 3), nullptr);

    // Appended: taken in without a new generation; the earlier of two like
    // names stays the one found.
    items.push_back(&nameless);
    items.push_back(&laterKnight);
    EXPECT_EQ(table.Find(items, generation, 1), &knight);
    EXPECT_EQ(table.Find(items, generation, 3), nullptr);

    // Named after it was taken in, as the factory names a nameless element.
    nameless.Name("Scout", 3);
    EXPECT_EQ(table.Find(items, generation, 3), &nameless);
    EXPECT_EQ(table.Find(items, generation, 1), &knight);

    // Dropped entries must not be found through a stale table.
    items.erase(items.begin());
    ++generation;
    EXPECT_EQ(table.Find(items, generation, 1), &laterKnight);
    items.clear();
    table.Reset();
    EXPECT_EQ(table.Find(items, generation, 2), nullptr);
}

// A name whose hash another listed name shares is found by its own name, in
// any letter case; a third name of that hash finds nothing.
TEST(DefNameTable, FindNameNeverTakesAnotherNameOfTheSameHash)
{
    const int32_t hash = HashDefName("Wanted");
    SNamedEntry impostor;
    SNamedEntry wanted;
    impostor.Name("Impostor", hash);
    wanted.Name("Wanted", hash);
    const std::vector<SNamedEntry*> items = {&impostor, &wanted};
    CDefNameTable<SNamedEntry> table;
    EXPECT_EQ(table.FindName(items, 0, "WANTED"), &wanted);
    EXPECT_EQ(table.FindName(items, 0, "Impostor"), nullptr) << "looked up by another hash";
    impostor.Name("Impostor", HashDefName("Impostor"));
    table.Reset();
    EXPECT_EQ(table.FindName(items, 0, "impostor"), &impostor);
    EXPECT_EQ(table.FindName(items, 0, ""), nullptr);
    EXPECT_EQ(table.FindName(items, 0, nullptr), nullptr);
}

/*
 * Checks that a rally point replaces an out-of-range kind when it is built, and that a player
 * finds its points by tile alone. Both are also sent through a save archive and read back. The
 * player test builds on one saved buffer: it is first loaded as written, then damaged in place and
 * offered to a fresh player, so the order of those steps matters.
 */
#include "game/Objects/RallyPoint.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(RallyPoint, KindsOutsideZeroToThreeBecomeZero)
{
    const struct
    {
        int32_t kind;
        int32_t kept;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CRallyPoint made(5, 6, 2, c.kind);
        EXPECT_EQ(made.GetKind(), c.kept);
        EXPECT_EQ(made.GetTileX(), 5);
        EXPECT_EQ(made.GetOwnerIndex(), 2);
    }
    CRallyPoint saved(5, 6, 2, 3);
    CRallyPoint loaded(0, 0, 0, 0);
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(saved, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetKind(), 3) << "a loaded record keeps its kind";
    EXPECT_EQ(loaded.GetTileY(), 6);
}

TEST(RallyPoint, PlayerFindsItsPointByTileAndSavesThem)
{
    CPlayer player;
    SmartPtr<CRallyPoint> first;
    // Attach takes over the reference the call hands out, so the pointer drops it at the end of
    // the test without a Release here.
    first.Attach(player.GetOrCreateRallyPoint(3, 4, 1, 2));
    ASSERT_NE(first.Get(), nullptr);
    SmartPtr<CRallyPoint> again;
    // The owner 7 and kind 0 asked for here are ignored because tile (3, 4) already has a point;
    // it keeps owner 1 and kind 2.
    again.Attach(player.GetOrCreateRallyPoint(3, 4, 7, 0));
    EXPECT_EQ(again.Get(), first.Get()) << "the tile alone matches";
    EXPECT_EQ(again->GetKind(), 2);
    EXPECT_EQ(again->GetOwnerIndex(), 1);
    SmartPtr<CRallyPoint> other;
    other.Attach(player.GetOrCreateRallyPoint(9, 9, 1, 1));
    EXPECT_EQ(player.GetRallyPointCount(), 2);

    CSaveArchive out("player", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(player.SaveRallyPoints(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    std::vector<uint8_t> saved(bytes, bytes + length);

    CPlayer loaded;
    {
        CSaveArchive in("player", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
        ASSERT_EQ(loaded.LoadRallyPoints(&in), 1);
    }
    EXPECT_EQ(loaded.GetRallyPointCount(), 2);
    SmartPtr<CRallyPoint> found;
    found.Attach(loaded.FindRallyPoint(9, 9));
    ASSERT_NE(found.Get(), nullptr);
    EXPECT_EQ(found->GetKind(), 1);
    EXPECT_EQ(loaded.RemoveRallyPoint(9, 9), 1);
    EXPECT_FALSE(loaded.HasRallyPoint(9, 9));

    // A count larger than the bytes left refuses the list.
    saved[8] = 0xFF;
    // The count's highest byte stays 0, so it reads as 0x00FFFFFF: far too large but still
    // positive, and the refusal is not merely one of a negative count.
    saved[9] = 0xFF;
    saved[10] = 0xFF;
    CPlayer hostile;
    CSaveArchive in("player", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    EXPECT_EQ(hostile.LoadRallyPoints(&in), 0);
    EXPECT_EQ(hostile.GetRallyPointCount(), 0);
}

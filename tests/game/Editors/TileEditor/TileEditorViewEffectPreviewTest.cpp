/*
 * Checks how the view previews effects and how effect entries are placed, selected, moved, deleted
 * and picked up. A preview gives the view an effect handle, PlaceEffect turns the held marker
 * prop's position into an entry of the design, and RebuildEffectMarkers makes the marker nodes
 * from those entries. The design's entries, the attached effects that play and the markers must
 * agree in number, so the tests compare them after a change. The helpers call RebuildEffectMarkers
 * themselves after adding an entry, whereas loading, deleting and picking up are expected to
 * refresh the markers unaided.
 */
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include "engine/EffectTriggerDef.h"
#include "engine/IEffectManager.h"
#include "engine/SceneNode.h"

#include <string>
#include <vector>

namespace
{
class TileEditorViewEffectPreviewTest : public TileEditorViewTest
{
protected:
    // Mode 3 with the marker prop held still and "Sparks" previewed, as the
    // editor window's emitter palette starts it.
    void BeginPlacingSparks()
    {
        // Needs a view from MakeView. Afterwards there is both a held object, which PlaceAt moves,
        // and a running preview, which names the effect to place.
        m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_EFFECT);
        m_View->BeginPlacement(FindProp(MARKER), false);
        m_View->StartEffectPreview(FindSparks(), true);
    }

    // The placement object put at the point, then the entry placed there.
    void PlaceAt(float x, float y, float z)
    {
        ASSERT_NE(m_View->GetHeldObject(), nullptr);
        // The position is set directly in place of mouse movement, so the entry's coordinates are
        // known exactly.
        m_View->GetHeldObject()->SetPosition(SVector3{x, y, z});
        m_View->PlaceEffect();
        m_View->RebuildEffectMarkers();
    }

    // A design entry at the point with its marker, selected.
    CEffectTriggerDef* SelectEntryAt(float x, float y, float z)
    {
        CTileDesign* design = m_View->GetTileDesign();
        const float position[3] = {x, y, z};
        const float target[3] = {0.0f, 0.0f, 0.0f};
        const int32_t index = design->AddEffectTrigger(SPARKS, position, target, 1.0f, 1, 1);
        // The marker has to exist before the selection, because selecting an entry also picks out
        // its marker.
        m_View->RebuildEffectMarkers();
        SmartPtr<CEffectTriggerDef> entry;
        entry.Attach(design->GetEffectTrigger(index));
        // The local reference ends with this function. The returned pointer is good just as long
        // as the entry stays in the design, so it must not be used after a delete or a pick-up.
        m_View->SelectEffect(entry.Get());
        // Borrowed: the design keeps it.
        return entry.Get();
    }

    static std::vector<std::string> MarkerNames(const CTileEditorViewWindow& view)
    {
        // Names are copied in marker order, so a comparison checks order as well as content and
        // the result outlives a rebuild of the markers.
        std::vector<std::string> names;
        for (size_t i = 0; i < view.GetEffectMarkerCount(); ++i) {
            names.emplace_back(view.GetEffectMarker(i)->GetName());
        }
        return names;
    }
};

TEST_F(TileEditorViewEffectPreviewTest, OnlyAnEffectSequenceIsPreviewed)
{
    CTileEditorViewWindow& view = MakeView();
    // Neither null nor an ordinary prop may start anything: the handle stays empty and no object
    // becomes active.
    view.StartEffectPreview(nullptr, true);
    EXPECT_EQ(view.GetEffectInstance(), EFFECT_HANDLE_NONE);
    view.StartEffectPreview(FindProp(CRATE), true);
    EXPECT_EQ(view.GetEffectInstance(), EFFECT_HANDLE_NONE);
    EXPECT_EQ(view.IsObjectActive(), 0);

    view.StartEffectPreview(FindSparks(), true);
    // The handle is saved because the view forgets it on a restart or stop, and the effect manager
    // is then asked whether that very effect has ended.
    const EffectHandle first = view.GetEffectInstance();
    ASSERT_NE(first, EFFECT_HANDLE_NONE);
    EXPECT_EQ(view.GetEffectName(), SPARKS);
    EXPECT_EQ(view.IsObjectActive(), 1);
    EXPECT_EQ(view.IsFollowingMouse(), 1);
    EXPECT_TRUE(GetEffectManager()->EffectExists(first));
    // A second preview replaces the first; stopping ends it.
    view.StartEffectPreview(FindSparks(), false);
    EXPECT_FALSE(GetEffectManager()->EffectExists(first));
    // The second argument decides whether the preview follows the mouse: true gave 1 above, false
    // gives 0 here.
    EXPECT_EQ(view.IsFollowingMouse(), 0);
    const EffectHandle second = view.GetEffectInstance();
    view.StopEffectPreview();
    EXPECT_EQ(view.GetEffectInstance(), EFFECT_HANDLE_NONE);
    EXPECT_FALSE(GetEffectManager()->EffectExists(second));
}

TEST_F(TileEditorViewEffectPreviewTest, PlacedEntriesAreNumberedAfterTheEffectAndGetMarkers)
{
    CTileEditorViewWindow& view = MakeView();
    BeginPlacingSparks();
    ASSERT_NE(view.GetEffectInstance(), EFFECT_HANDLE_NONE);
    // Set while the preview runs; the entries placed from now on take this scale.
    view.SetEffectScale(1.5f);
    PlaceAt(10.0f, 0.0f, 5.0f);
    PlaceAt(-20.0f, 1.0f, 0.0f);
    PlaceAt(0.0f, 0.0f, -40.0f);

    const std::vector<CEffectTriggerDef*>& entries = view.GetTileDesign()->GetEffectTriggers();
    ASSERT_EQ(entries.size(), 3u);
    // An entry's name is the effect's name followed by a number that counts up from 0 in the order
    // of placing.
    const char* const names[] = {"Sparks0", "Sparks1", "Sparks2"};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(entries[i]->GetInternalName(), names[i]);
        EXPECT_EQ(entries[i]->GetData().effectName, SPARKS);
        EXPECT_FLOAT_EQ(entries[i]->GetData().scale, 1.5f);
        EXPECT_EQ(entries[i]->GetData().indefiniteRepeat, 1);
        EXPECT_EQ(entries[i]->GetSpawnOnCreation(), 1);
        // The target stays at 0 although the first entry stands at x = 10: placing moves the
        // position alone.
        EXPECT_FLOAT_EQ(entries[i]->GetData().localTarget[0], 0.0f);
    }
    EXPECT_FLOAT_EQ(entries[1]->GetData().localPosition[0], -20.0f);
    EXPECT_FLOAT_EQ(entries[1]->GetData().localPosition[1], 1.0f);
    // Still placing: each click puts down another.
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_PLACING_EFFECT);
    EXPECT_NE(view.GetEffectInstance(), EFFECT_HANDLE_NONE);
    // The entries play, and each has its marker at 2.5 times size.
    EXPECT_EQ(view.GetAttachedEffects().GetEntries().size(), 3u);
    EXPECT_EQ(MarkerNames(view), (std::vector<std::string>{"Sparks0", "Sparks1", "Sparks2"}));
    GFXMatrix world;
    view.GetEffectMarker(0)->GetWorldMatrix(&world);
    // The marker's size does not depend on the entry: with its scale of 1.5 multiplied in, this
    // would be 3.75.
    EXPECT_FLOAT_EQ(world.m[0], 2.5f);
    EXPECT_FLOAT_EQ(world.m[12], 10.0f);
    EXPECT_FLOAT_EQ(world.m[14], 5.0f);
    // The bounding box marks the selected entry, and nothing is selected while placing.
    EXPECT_FALSE(view.GetEffectMarker(0)->GetShowBoundingBox());
}

TEST_F(TileEditorViewEffectPreviewTest, TheOffsetMovesTheSelectedEntryByItsChange)
{
    CTileEditorViewWindow& view = MakeView();
    CEffectTriggerDef* entry = SelectEntryAt(10.0f, 0.0f, 5.0f);
    ASSERT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_EFFECT_SELECTED);
    ASSERT_EQ(view.GetSelectedEffectEntry(), entry);
    ASSERT_NE(view.GetSelectedEffectMarker(), nullptr);
    EXPECT_TRUE(view.GetSelectedEffectMarker()->GetShowBoundingBox());

    struct SStep
    {
        float offsetY;
        float y;
    };
    // The offset is absolute, and the entry moves by the difference from the last one: 0 to 2 adds
    // 2, 2 to 3 adds 1, and 3 to 0 takes 3 away. Adding the whole offset each time would give 2,
    // 5, 5.
    for (const SStep step : {SStep{2.0f, 2.0f}, SStep{3.0f, 3.0f}, SStep{0.0f, 0.0f}}) {
        SCOPED_TRACE(step.offsetY);
        view.SetEffectOffset(0.0f, step.offsetY, 0.0f);
        const float* position = entry->GetData().localPosition;
        EXPECT_FLOAT_EQ(position[0], 10.0f);
        EXPECT_FLOAT_EQ(position[1], step.y);
        EXPECT_FLOAT_EQ(position[2], 5.0f);
        GFXMatrix world;
        // The marker is read without a call to RebuildEffectMarkers, so setting the offset must
        // move it along with the entry. Its size in element 5 has to survive the move.
        view.GetSelectedEffectMarker()->GetWorldMatrix(&world);
        EXPECT_FLOAT_EQ(world.m[5], 2.5f);
        EXPECT_FLOAT_EQ(world.m[12], 10.0f);
        EXPECT_FLOAT_EQ(world.m[13], step.y);
        EXPECT_FLOAT_EQ(world.m[14], 5.0f);
    }
    // The scale goes to the selected entry.
    view.SetEffectScale(0.5f);
    EXPECT_FLOAT_EQ(entry->GetData().scale, 0.5f);
    EXPECT_FLOAT_EQ(view.GetEffectScale(), 0.5f);
    // Three moves and a change of scale must still leave one playing effect, not one more for each
    // change.
    EXPECT_EQ(view.GetAttachedEffects().GetEntries().size(), 1u);
}

TEST_F(TileEditorViewEffectPreviewTest, DeletingTheSelectedEntryRemovesItAndItsMarker)
{
    CTileEditorViewWindow& view = MakeView();
    SelectEntryAt(-10.0f, 0.0f, 0.0f);
    // The second selection replaces the first, so the delete below applies to Sparks1 and must
    // leave Sparks0 alone.
    SelectEntryAt(20.0f, 0.0f, 0.0f);
    ASSERT_EQ(MarkerNames(view), (std::vector<std::string>{"Sparks0", "Sparks1"}));
    ASSERT_STREQ(view.GetSelectedEffectEntry()->GetInternalName(), "Sparks1");

    view.DeleteSelection();
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_IDLE);
    EXPECT_EQ(view.GetSelectedEffectEntry(), nullptr);
    EXPECT_EQ(view.GetSelectedEffectMarker(), nullptr);
    EXPECT_EQ(view.IsObjectActive(), 0);
    ASSERT_EQ(view.GetTileDesign()->GetEffectTriggers().size(), 1u);
    EXPECT_STREQ(view.GetTileDesign()->GetEffectTriggers()[0]->GetInternalName(), "Sparks0");
    EXPECT_EQ(MarkerNames(view), (std::vector<std::string>{"Sparks0"}));
    EXPECT_EQ(view.GetAttachedEffects().GetEntries().size(), 1u);
}

TEST_F(TileEditorViewEffectPreviewTest, PickingUpTheSelectedEntryPlacesItAgain)
{
    CTileEditorViewWindow& view = MakeView();
    SelectEntryAt(-10.0f, 0.0f, 0.0f);
    // Stored in the selected entry. Picking it up removes that entry, so the scale has to be
    // carried over by the view to reach the one placed at the end.
    view.SetEffectScale(1.75f);
    view.PickUpSelection();
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_PLACING_EFFECT);
    EXPECT_TRUE(view.GetTileDesign()->GetEffectTriggers().empty());
    EXPECT_EQ(view.GetEffectMarkerCount(), 0u);
    EXPECT_NE(view.GetEffectInstance(), EFFECT_HANDLE_NONE);
    EXPECT_EQ(view.IsFollowingMouse(), 1);
    ASSERT_NE(view.GetHeldObject(), nullptr);
    // What is held is the marker prop, the same one BeginPlacingSparks uses, so PlaceAt works
    // without any further setup.
    EXPECT_STREQ(view.GetHeldObject()->GetInternalName(), MARKER);

    PlaceAt(30.0f, 0.0f, 30.0f);
    ASSERT_EQ(view.GetTileDesign()->GetEffectTriggers().size(), 1u);
    EXPECT_FLOAT_EQ(view.GetTileDesign()->GetEffectTriggers()[0]->GetData().localPosition[0], 30.0f);
    // Put down again with its own scale.
    EXPECT_FLOAT_EQ(view.GetTileDesign()->GetEffectTriggers()[0]->GetData().scale, 1.75f);
    EXPECT_EQ(view.GetEffectMarkerCount(), 1u);
}

TEST_F(TileEditorViewEffectPreviewTest, AnEntryOfAnUnknownEffectIsNotPickedUp)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesign* design = view.GetTileDesign();
    const float position[3] = {5.0f, 0.0f, 5.0f};
    const float target[3] = {0.0f, 0.0f, 0.0f};
    // The design accepts a name that no effect has, so such an entry can exist and gets a marker;
    // the pick-up is where the lookup matters.
    design->AddEffectTrigger("NoSuchEffect", position, target, 1.0f, 1, 1);
    view.RebuildEffectMarkers();
    SmartPtr<CEffectTriggerDef> entry;
    entry.Attach(design->GetEffectTrigger(0));
    view.SelectEffect(entry.Get());
    view.PickUpSelection();
    // Lifted, it could never be put down again: it stays where it is.
    ASSERT_EQ(design->GetEffectTriggers().size(), 1u);
    EXPECT_EQ(view.GetMode(), CTileEditorViewWindow::MODE_EFFECT_SELECTED);
    EXPECT_EQ(view.GetEffectMarkerCount(), 1u);
}

TEST_F(TileEditorViewEffectPreviewTest, ALoadedDesignPlaysItsEntriesWithTheirMarkers)
{
    CTileEditorViewWindow& view = MakeView();
    // Not registered, and its one reference passes to the view on loading.
    CTileDesign* design = CTileDesignManager::CreateTileDesign("Test_Well", "Well", 0);
    const float target[3] = {0.0f, 0.0f, 0.0f};
    const float first[3] = {1.0f, 0.0f, 1.0f};
    const float second[3] = {-1.0f, 0.0f, -1.0f};
    design->AddEffectTrigger(SPARKS, first, target, 1.0f, 1, 1);
    design->AddEffectTrigger(SPARKS, second, target, 1.0f, 1, 1);
    // No call to RebuildEffectMarkers follows: loading alone must create the markers and start the
    // effects.
    view.LoadTileDesign(design);
    EXPECT_EQ(MarkerNames(view), (std::vector<std::string>{"Sparks0", "Sparks1"}));
    EXPECT_EQ(view.GetAttachedEffects().GetEntries().size(), 2u);
    for (const SAttachedEffect& played : view.GetAttachedEffects().GetEntries()) {
        // The count alone would also be met by entries whose effect failed to start; a real handle
        // shows that each one plays.
        EXPECT_NE(played.handle, EFFECT_HANDLE_NONE);
    }
}
} // namespace

/*
 * Drives the particle editor through its public methods, its messages and its key callback, and
 * compares the edited effect with the frames, rows, blueprints, registry and saved files that
 * should agree with it. The tests mostly follow one path: MakeEditor opens the first effect, a row
 * is picked and edited, and the effect is then saved, cancelled or left for another. Snapshots of
 * an effect's XML taken before and after show whether the registered form was kept or restored.
 * The registry, effect manager and popup queue are shared state that the base fixture sets up for
 * each test, so cases that run in one loop must reselect their effect or empty the queue
 * themselves.
 */
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"
#include "game/Editors/ParticleEditor/ParticleEditorEmitterEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeys.h"
#include "game/Editors/ParticleEditor/ParticleEditorMessageData.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "tests/game/Editors/ParticleEditor/ParticleEditorTestFixture.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Adds the steps that several tests share. An ASSERT in one of these helpers ends only the helper,
// and the calling test carries on with the failure recorded.
class ParticleEditorWndTest : public ParticleEditorTest
{
protected:
    // The row of that index picked in the list, as a click picks it.
    void PickRow(uint32_t index)
    {
        // The list's selection is set first and the editor is then handed the row message
        // directly, so the editor's handler reads a list that already shows the new row. The final
        // check proves that the editor took over the index.
        CCustomListBox* list = m_Editor->GetEmitterList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SelectEntryAt(index, false));
        m_Editor->HandleMessage(m_Editor, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0, 0);
        ASSERT_EQ(m_Editor->GetSelectedItem(), int32_t(index));
    }

    // Null when there is no list, no entry at that index, or an entry of another kind. Tests
    // assert on the result before they use a row.
    CParticleEditorEmitterEntryWnd* Row(uint32_t index) const
    {
        CCustomListBox* list = m_Editor->GetEmitterList();
        return list != nullptr ? dynamic_cast<CParticleEditorEmitterEntryWnd*>(list->GetEntry(index)) : nullptr;
    }

    // Every kind of edit the editor makes to an effect, in one go: a new
    // emitter and beam, a row's times and name typed, a duplicate, a removal.
    void EditEverything()
    {
        // Needs an opened effect with at least two rows. On "GoodieHut_Blue" the two frames become
        // four with the additions, five with the duplicate and four again after the removal.
        m_Editor->AddNewEmitter();
        m_Editor->AddNewBeam();
        ASSERT_NE(Row(0), nullptr);
        Row(0)->SetTriggerTime(0.25f);
        Row(0)->SetDuration(3.0f);
        Row(0)->SetEmitterName("Halo");
        m_Editor->RestartPreview();
        PickRow(1);
        m_Editor->DuplicateSelected();
        // The duplicate is selected once it is made, so the source row has to be picked again.
        // Without this the removal would take away the fresh copy and leave the original in place.
        PickRow(1);
        m_Editor->RemoveSelected();
    }

    // The effect's XML file, or an empty document.
    static pugi::xml_node ReadSequencer(pugi::xml_document& document, const std::filesystem::path& path)
    {
        // The load result isn't checked, because a missing or broken file leads to an empty node
        // whose attributes read as empty strings, and the caller's comparisons then fail. The
        // returned node points into the document, so the caller owns the document and must keep it
        // alive.
        document.load_file(path.string().c_str());
        return document.child("EffectBlueprints").child("EffectSequencer");
    }
};
} // namespace

TEST_F(ParticleEditorWndTest, OpensTheFirstEffectByNameWithOneRowPerFrame)
{
    MakeEditor();
    EXPECT_STREQ(m_Editor->GetCurrentEffectName(), BLUE);
    ASSERT_NE(m_Editor->GetEditedEffect(), nullptr);
    EXPECT_EQ(m_Editor->GetEditedEffect()->GetName(), BLUE);
    ASSERT_NE(m_Editor->GetBackupEffect(), nullptr);
    // The backup has to be a separate object. If it were the edited effect itself, edits would
    // change both and there would be nothing to restore.
    EXPECT_NE(m_Editor->GetBackupEffect(), m_Editor->GetEditedEffect());
    ASSERT_EQ(m_Editor->GetBlueprints().size(), 2u);
    EXPECT_STREQ(m_Editor->GetBlueprints()[0]->GetInternalName(), "Glow");
    EXPECT_STREQ(m_Editor->GetBlueprints()[1]->GetInternalName(), "Ray");
    // -1 stands for no selection: opening an effect picks no row.
    EXPECT_EQ(m_Editor->GetSelectedItem(), -1);
    ASSERT_NE(Row(1), nullptr);
    EXPECT_EQ(Row(1)->GetEmitterName(), "Ray");
    EXPECT_FALSE(m_Editor->IsControlDisabled(CParticleEditorWnd::CONTROL_NEW_EMITTER));
    EXPECT_FLOAT_EQ(Row(1)->GetTriggerTime(), 0.5f);
    EXPECT_FLOAT_EQ(Row(1)->GetDuration(), 0.75f);
}

// The layout's arrows and thumb of the emitter list become the scroll bar's
// own parts, not controls of the window: opening warns of none of them.
TEST_F(ParticleEditorWndTest, TheListsScrollBarOwnsItsArrowsAndThumbWithoutAWarning)
{
    MakeEditor();
    EXPECT_EQ(m_Log.Count("the layout has no control"), 0u) << m_Log.Read();
    const auto* bar = dynamic_cast<const ScrollBar*>(m_Editor->GetControl(CParticleEditorWnd::CONTROL_LIST_SCROLL_BACK));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetLinkedWindow(), m_Editor->GetEmitterList());
    ASSERT_NE(bar->GetFirstArrow(), nullptr);
    ASSERT_NE(bar->GetSecondArrow(), nullptr);
    EXPECT_EQ(bar->GetFirstArrow()->GetName(), "Partical_Emitter_List_Button_Top");
    EXPECT_EQ(bar->GetSecondArrow()->GetName(), "Partical_Emitter_List_Button_Bottom");
    ASSERT_NE(bar->GetSlider(), nullptr);
    EXPECT_GT(bar->GetSlider()->GetThumbSize(), 0);
}

// New names are built from a kind and one counter. On "Sparkle", which has "Emitter0" and "Beam1",
// adding beam, beam, emitter runs as follows: 0 gives "Beam0", 1 is taken by "Beam1", 2 gives
// "Beam2", 3 gives "Emitter3", and the counter ends at 4.
TEST_F(ParticleEditorWndTest, NewNamesSkipUsedOnesAndTheCounterRisesUntilAnotherEffectOpens)
{
    struct SCase
    {
        const char* name;
        const char* effect;
        std::vector<bool> beams;   // what is added, in order
        std::vector<std::string> added;
        // The counter's value after the additions, one past the last number used.
        int32_t counter;
    };
    const SCase cases[] = {
        // "Emitter0" is taken: the counter passes it and keeps rising.
        {"two emitters past a used name", SPARKLE, {false, false}, {"Emitter1", "Emitter2"}, 3},
        // Emitters and beams share the counter; "Beam1" is taken.
        {"beam then emitter", SPARKLE, {true, true, false}, {"Beam0", "Beam2", "Emitter3"}, 4},
        {"a fresh effect starts at 0", BLUE, {false, true}, {"Emitter0", "Beam1"}, 2},
    };
    MakeEditor();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting an effect starts the counter over, even when it is the one already open, as
        // between the first two cases.
        ASSERT_EQ(m_Editor->SelectEffectByName(c.effect), 1);
        EXPECT_EQ(m_Editor->GetNameCounter(), 0);
        // Counted anew for each case, so that only the frames added by this case are compared with
        // its expected names.
        const size_t before = FrameNames().size();
        for (bool beam : c.beams) {
            if (beam) {
                m_Editor->AddNewBeam();
            } else {
                m_Editor->AddNewEmitter();
            }
        }
        const std::vector<std::string> names = FrameNames();
        ASSERT_EQ(names.size(), before + c.added.size());
        EXPECT_EQ(std::vector<std::string>(names.begin() + std::ptrdiff_t(before), names.end()), c.added);
        EXPECT_EQ(m_Editor->GetNameCounter(), c.counter);
        // The last one added is selected and each has a blueprint of its kind.
        EXPECT_EQ(m_Editor->GetSelectedItem(), int32_t(names.size() - 1));
        // Blueprints and frames are parallel lists: index i means the same part in both. The loop
        // below relies on that to match the added names and kinds.
        ASSERT_EQ(m_Editor->GetBlueprints().size(), names.size());
        for (size_t i = before; i < names.size(); ++i) {
            EXPECT_STREQ(m_Editor->GetBlueprints()[i]->GetInternalName(), names[i].c_str());
            EXPECT_EQ(m_Editor->GetBlueprints()[i]->GetKind(), c.beams[i - before] ? 1 : 0);
        }
    }
}

// Follows one beam through copying: what the copy takes over from its source, what it gets of its
// own, and where it ends up in frames, rows and registry.
TEST_F(ParticleEditorWndTest, ADuplicateStartsWithItsSourceIsAppendedAndSelected)
{
    MakeEditor();
    auto* ray = dynamic_cast<CBeamBlueprint*>(m_Editor->GetBlueprints()[1].Get());
    ASSERT_NE(ray, nullptr);
    // Sets two properties on the source so that the copy can be checked for the beam's own
    // settings, beyond name, time and lifetime.
    ray->SetRenderTechnique("BeamAdditive");
    ray->SetMaxDivisions(7);
    PickRow(1);
    m_Editor->DuplicateSelected();

    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Glow", "Ray", "Beam0"}));
    // The copy starts at 0.5 s together with "Ray", not after it has ended. Only its place in the
    // frame list is last.
    EXPECT_FLOAT_EQ(m_Editor->GetEditedEffect()->GetFrameTime(2), 0.5f);
    EXPECT_EQ(m_Editor->GetSelectedItem(), 2);
    auto* copy = dynamic_cast<CBeamBlueprint*>(m_Editor->GetBlueprints()[2].Get());
    ASSERT_NE(copy, nullptr);
    // It must be a second object. With a shared blueprint, a later edit to the copy would change
    // the source as well.
    EXPECT_NE(copy, ray);
    EXPECT_STREQ(copy->GetInternalName(), "Beam0");
    EXPECT_EQ(copy->GetDisplayName(), "Beam0");
    EXPECT_EQ(copy->GetRenderTechnique(), "BeamAdditive");
    EXPECT_EQ(copy->GetMaxDivisions(), 7);
    EXPECT_FLOAT_EQ(copy->GetEmitterLifetime(), 0.75f);
    ASSERT_NE(Row(2), nullptr);
    EXPECT_FLOAT_EQ(Row(2)->GetTriggerTime(), 0.5f);
    // The registry plays the effect with the duplicate.
    SmartPtr<CEffectSequencerBlueprint> registered;
    registered.Attach(FindEffectSequencer(BLUE));
    EXPECT_EQ(registered.Get(), m_Editor->GetEditedEffect());

    // Without a selection there is nothing to duplicate; removing still
    // refreshes the list.
    m_Editor->RemoveSelected();
    EXPECT_EQ(m_Editor->GetSelectedItem(), -1);
    m_Editor->DuplicateSelected();
    m_Editor->RemoveSelected();
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Glow", "Ray"}));
    ASSERT_NE(m_Editor->GetEmitterList(), nullptr);
    EXPECT_EQ(m_Editor->GetEmitterList()->GetEntryCount(), 2u);
}

// Plays the preview past its end and reads the numbers back from the text as a user would see
// them.
TEST_F(ParticleEditorWndTest, TheTimeTextNeverShowsMoreThanTheDuration)
{
    MakeEditor();
    m_Editor->RestartPreview();
    ASSERT_NE(m_Editor->GetPreviewHandle(), EFFECT_HANDLE_NONE);
    IEffectManager* effects = GetEffectManager();
    const float duration = effects->GetEffectDuration(m_Editor->GetPreviewHandle());
    ASSERT_GT(duration, 0.0f);
    float played = 0.0f;
    // The stops are running totals, not separate runs: played carries over from one to the next.
    // With a duration of 1.5 s the last stop is 3.75 s, well past the end, where the elapsed time
    // has to be held at the duration.
    for (float until : {0.0f, 0.3f, duration, duration * 2.5f}) {
        SCOPED_TRACE(until);
        while (played < until) {
            effects->Update(0.1f);
            played += 0.1f;
        }
        m_Editor->UpdateTimeDisplay();
        // Starting at -1 keeps a value that was never parsed from looking like a valid time of 0.
        float elapsed = -1.0f;
        float shownDuration = -1.0f;
        ASSERT_EQ(std::sscanf(m_Editor->GetTimeText().c_str(), "%f / %f", &elapsed, &shownDuration), 2);
        EXPECT_NEAR(shownDuration, duration, 0.005f);
        EXPECT_GE(elapsed, 0.0f);
        // Compared with the duration read from the same text, not with the exact one. Both numbers
        // have been rounded for display, so an elapsed time at the end can't fail over a rounding
        // difference.
        EXPECT_LE(elapsed, shownDuration);
    }
}

// Each way of leaving must put the registered effect back as it was first opened. Saving under the
// same name makes no difference to that: the edits stay in the file, the registry goes back.
TEST_F(ParticleEditorWndTest, LeavingAnEffectRestoresItsRegisteredFormExactly)
{
    struct SCase
    {
        const char* name;
        bool saveFirst;
        // The way out of the editor that the case tests, run once the effect has been edited and,
        // if asked for, saved.
        std::function<void(CParticleEditorWnd&)> leave;
    };
    const SCase cases[] = {
        {"cancel", false, [](CParticleEditorWnd& editor) { editor.CancelEditor(); }},
        {"another effect", false, [](CParticleEditorWnd& editor) { editor.SelectEffectByName(SPARKLE); }},
        {"a new effect", false, [](CParticleEditorWnd& editor) { editor.CreateNewEffect(); }},
        {"cancel after saving", true, [](CParticleEditorWnd& editor) { editor.CancelEditor(); }},
        {"another effect after saving", true,
         [](CParticleEditorWnd& editor) { editor.SelectEffectByName(SPARKLE); }},
    };
    MakeEditor();
    // Taken once, before the first edit. The later cases are held to this same text, so a change
    // left behind by one case would show up in the next.
    const std::string opened = Snapshot(BLUE);
    ASSERT_FALSE(opened.empty());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the editor without an effect or on another one, so the effect is
        // opened again first.
        ASSERT_EQ(m_Editor->SelectEffectByName(BLUE), 1);
        EditEverything();
        const std::string edited = Snapshot(BLUE);
        // Makes sure the edits reached the registered effect. If they hadn't, the comparison after
        // leaving would succeed without anything having been restored.
        ASSERT_NE(edited, opened);
        if (c.saveFirst) {
            ASSERT_EQ(m_Editor->SaveEffectAs(BLUE), 1);
        }
        c.leave(*m_Editor);
        EXPECT_EQ(Snapshot(BLUE), opened);
        if (c.saveFirst) {
            // The file keeps the edits.
            pugi::xml_document document;
            const pugi::xml_node sequencer = ReadSequencer(document, SavedFile(BLUE));
            EXPECT_STREQ(sequencer.attribute("InternalName").as_string(), BLUE);
            EXPECT_NE(ReadFile(SavedFile(BLUE)).find("Halo"), std::string::npos);
            // Removed so that the next saving case has to write its own file and can't pass on the
            // one left here.
            std::filesystem::remove(SavedFile(BLUE));
        }
    }
}

// The message that opens the editor carries both the effect to show and the screen to return to.
// Cancel turns that target into a popup request, or into none if the target is unknown.
TEST_F(ParticleEditorWndTest, CancelReturnsToTheScreenThatOpenedTheEditor)
{
    struct SCase
    {
        const char* name;
        int32_t returnTarget;
        int32_t popup;   // -1: none, the editor stays
    };
    const SCase cases[] = {
        {"workshop", CParticleEditorWnd::RETURN_TO_WORKSHOP, 12},
        {"tile editor", CParticleEditorWnd::RETURN_TO_TILE_EDITOR, 32},
        {"unknown target", 9, -1},
    };
    MakeEditor();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMessageData> open(new CParticleEditorMessageData(c.returnTarget, SPARKLE));
        m_Editor->SetMessageData(open.Get());
        EXPECT_STREQ(m_Editor->GetCurrentEffectName(), SPARKLE);
        // Emptied so that the count after Cancel covers only what Cancel itself requested.
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
        m_Editor->CancelEditor();
        if (c.popup < 0) {
            EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
        } else {
            ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
            EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, c.popup);
        }
        // The next showing opens the registered effect afresh, with a new
        // backup copy.
        EXPECT_EQ(m_Editor->GetEditedEffect(), nullptr);
        m_Editor->Refresh();
        SmartPtr<CEffectSequencerBlueprint> registered;
        registered.Attach(FindEffectSequencer(SPARKLE));
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered.Get(), m_Editor->GetEditedEffect());
        EXPECT_NE(m_Editor->GetBackupEffect(), nullptr);
        // Both of the effect's parts, "Emitter0" and "Beam1", are loaded again.
        EXPECT_EQ(m_Editor->GetBlueprints().size(), 2u);
    }
    // The workshop's plain payload keeps the effect and the return target.
    SmartPtr<CMessageData> plain(new CMessageData());
    m_Editor->SetMessageData(plain.Get());
    EXPECT_STREQ(m_Editor->GetCurrentEffectName(), SPARKLE);
    // 9 is the target set by the last case above, so this value depends on the order of the cases.
    EXPECT_EQ(m_Editor->GetReturnTarget(), 9);
}

// Saving under another name moves the edited effect to that name and gives the old name its
// backup. The test checks registry, file and editor after the save and again after a later cancel.
TEST_F(ParticleEditorWndTest, SavingUnderANewNameRenamesRegistryInternalAndDisplayNameTogether)
{
    MakeEditor();
    const std::string opened = Snapshot(BLUE);
    EditEverything();
    // The answer of the save dialog arrives through SetMessageData, the same entry that takes the
    // opening message. The editor has to tell the two apart by the kind of data.
    SmartPtr<CLoadWndReturnMessage> answer(
        new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_SAVE, nullptr, "GoodieHut_Green"));
    m_Editor->SetMessageData(answer.Get());

    CEffectSequencerBlueprint* effect = m_Editor->GetEditedEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "GoodieHut_Green");
    EXPECT_STREQ(effect->GetInternalName(), "GoodieHut_Green");
    EXPECT_EQ(effect->GetDisplayName(), "GoodieHut_Green");
    EXPECT_STREQ(m_Editor->GetCurrentEffectName(), "GoodieHut_Green");
    SmartPtr<CEffectSequencerBlueprint> green;
    green.Attach(FindEffectSequencer("GoodieHut_Green"));
    EXPECT_EQ(green.Get(), effect);
    // The old name has its effect back as it was opened.
    EXPECT_EQ(Snapshot(BLUE), opened);

    pugi::xml_document document;
    const pugi::xml_node sequencer = ReadSequencer(document, SavedFile("GoodieHut_Green"));
    EXPECT_STREQ(sequencer.attribute("InternalName").as_string(), "GoodieHut_Green");
    EXPECT_STREQ(sequencer.child_value("DisplayName"), "GoodieHut_Green");
    EXPECT_NE(ReadFile(SavedFile("GoodieHut_Green")).find("Halo"), std::string::npos);
    // Only the new name is written. The old name gets its effect back in the registry, not as a
    // file.
    EXPECT_FALSE(std::filesystem::exists(SavedFile(BLUE)));

    // Cancel now keeps the saved effect under its new name, and the editor
    // goes on with it.
    const std::string saved = Snapshot("GoodieHut_Green");
    m_Editor->AddNewEmitter();
    m_Editor->CancelEditor();
    EXPECT_EQ(Snapshot("GoodieHut_Green"), saved);
    EXPECT_EQ(Snapshot(BLUE), opened);
    m_Editor->Refresh();
    ASSERT_NE(m_Editor->GetEditedEffect(), nullptr);
    EXPECT_EQ(m_Editor->GetEditedEffect()->GetName(), "GoodieHut_Green");
}

// A save that fails must leave no half-done rename: edited effect, current name, registry and
// files are all checked after each refusal.
TEST_F(ParticleEditorWndTest, ARefusedNameOrAnUnwritableFolderSavesAndRenamesNothing)
{
    struct SCase
    {
        const char* name;
        const char* saveAs;
        bool unwritable;
        // The text the log must contain, or null where the case makes no claim about the log.
        const char* logged;
    };
    const SCase cases[] = {
        {"parent folder", "../Outside", false, "WARNING: "},
        {"separator", "Effects/Inner", false, "WARNING: "},
        {"backslash", "a\\b", false, "WARNING: "},
        {"empty", "", false, nullptr},
        {"folder is a file", "GoodieHut_Green", true, "ERROR: "},
    };
    MakeEditor();
    // One unsaved edit makes the snapshot differ from the opened effect, so the comparison in the
    // loop also shows that a failed save doesn't discard edits.
    m_Editor->AddNewEmitter();
    const std::string edited = Snapshot(BLUE);
    // An ordinary file where a folder is needed. A folder can't be created beneath it whatever
    // rights the test runs with, which makes the write fail dependably.
    const std::filesystem::path blocker = m_UserFolder / "blocker";
    { std::ofstream(blocker) << "not a folder"; }
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = c.unwritable ? blocker / "Effects" : m_UserFolder / "Effects";
        SetUserEffectsFolder(folder.string() + "/");
        EXPECT_EQ(m_Editor->SaveEffectAs(c.saveAs), 0);
        if (c.logged != nullptr) {
            EXPECT_NE(m_Log.Read().find(c.logged), std::string::npos);
        }
        EXPECT_EQ(m_Editor->GetEditedEffect()->GetName(), BLUE);
        EXPECT_STREQ(m_Editor->GetCurrentEffectName(), BLUE);
        EXPECT_FALSE(EffectSequencerExists("GoodieHut_Green"));
        EXPECT_EQ(Snapshot(BLUE), edited);
        // This is where "../Outside" would end up, one level above the effects folder.
        // "Effects/Inner" would create the nested folder checked next.
        EXPECT_FALSE(std::filesystem::exists(m_UserFolder / "Outside.xml"));
        EXPECT_FALSE(std::filesystem::exists(m_UserFolder / "Effects" / "Effects"));
    }
}

// A frame refers to its blueprint by name, so a frame can exist without one. Opening drops it from
// the edited effect to keep frames, rows and blueprints in step, and Cancel restores the effect
// with that frame included.
TEST_F(ParticleEditorWndTest, AFrameWithoutItsBlueprintIsDroppedAndCancelBringsItBack)
{
    {
        SmartPtr<CEffectSequencerBlueprint> blue;
        blue.Attach(FindEffectSequencer(BLUE));
        // The frame is appended, so it has index 2 although its time of 0.1 s comes before that of
        // "Ray". This is the number the warning names.
        blue->AddFrame("Missing", 0.1f);
    }
    // Taken after the frame is added and before the editor opens, so it includes the frame that
    // opening will drop.
    const std::string opened = Snapshot(BLUE);
    MakeEditor();
    EXPECT_NE(m_Log.Read().find("WARNING: CParticleEditorWnd: effect 'GoodieHut_Blue' frame 2"), std::string::npos);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Glow", "Ray"}));
    ASSERT_EQ(m_Editor->GetBlueprints().size(), 2u);
    // Rows and frames stay in step: the last row is the last frame.
    PickRow(1);
    m_Editor->DuplicateSelected();
    // Had the dropped frame stayed in the list, index 2 would still be "Missing" at 0.1 s and the
    // duplicate would be at index 3.
    EXPECT_FLOAT_EQ(m_Editor->GetEditedEffect()->GetFrameTime(2), 0.5f);
    m_Editor->CancelEditor();
    EXPECT_EQ(Snapshot(BLUE), opened);
}

TEST_F(ParticleEditorWndTest, WithoutAnyRegisteredEffectTheEditorOpensEmptyAndEditsDoNothing)
{
    // Must come before MakeEditor, which opens the first registered effect it finds.
    ClearEffectSequencers();
    MakeEditor();
    EXPECT_EQ(m_Editor->GetEditedEffect(), nullptr);
    EXPECT_TRUE(m_Editor->GetEffectNames().empty());
    EXPECT_STREQ(m_Editor->GetCurrentEffectName(), "");
    for (uint32_t button : {CParticleEditorWnd::CONTROL_NEW_EMITTER, CParticleEditorWnd::CONTROL_NEW_BEAM,
                            CParticleEditorWnd::CONTROL_SAVE, CParticleEditorWnd::CONTROL_REMOVE}) {
        EXPECT_TRUE(m_Editor->IsControlDisabled(button)) << button;
    }
    // These calls go straight to the editor, past its disabled buttons, so each method has to cope
    // with there being no effect.
    m_Editor->AddNewEmitter();
    m_Editor->AddNewBeam();
    m_Editor->DuplicateSelected();
    m_Editor->RemoveSelected();
    m_Editor->RestartPreview();
    m_Editor->CreateNewEffect();
    EXPECT_EQ(m_Editor->SaveEffect(), 0);
    EXPECT_EQ(m_Editor->SaveEffectAs("Anything"), 0);
    EXPECT_EQ(m_Editor->SelectEffectByName("GoodieHut_Blue"), 0);
    m_Editor->CancelEditor();
    // Shows that neither CreateNewEffect nor the save under a new name registered anything.
    EXPECT_EQ(GetEffectSequencerCount(), 0u);
    EXPECT_EQ(m_Editor->GetPreviewHandle(), EFFECT_HANDLE_NONE);
}

// The template is "GoodieHut_Blue". The copy is named "ParticleEffect_" with the lowest number not
// yet registered.
TEST_F(ParticleEditorWndTest, ANewEffectIsACopyOfTheTemplateUnderTheFirstFreeNumber)
{
    MakeEditor();
    // Takes number 1 so that the new effect has to move on to 2. It has a single part, which lets
    // the blueprint count below tell a copy of the two-part template from a copy of this one.
    RegisterEffect("ParticleEffect_1", {{"Spark", false, 0.0f, 1.0f}});
    m_Editor->CreateNewEffect();
    EXPECT_STREQ(m_Editor->GetCurrentEffectName(), "ParticleEffect_2");
    ASSERT_NE(m_Editor->GetEditedEffect(), nullptr);
    EXPECT_EQ(m_Editor->GetEditedEffect()->GetName(), "ParticleEffect_2");
    EXPECT_EQ(m_Editor->GetBlueprints().size(), 2u);
    // Without the template nothing happens.
    UnregisterEffectSequencer(BLUE);
    m_Editor->CreateNewEffect();
    EXPECT_STREQ(m_Editor->GetCurrentEffectName(), "ParticleEffect_2");
    EXPECT_FALSE(EffectSequencerExists("ParticleEffect_3"));
}

// The callback returns 1 when it has acted on a key and 0 when it has ignored it. The test goes
// from hidden to shown to closed, and each step builds on the one before.
TEST_F(ParticleEditorWndTest, TheKeysActOnlyOnTheShownEditor)
{
    MakeEditor();
    // With a row selected, duplicate and remove would have something to act on, so the unchanged
    // frame count proves that being hidden is what stops them.
    PickRow(1);
    // Hidden, the editor is another screen's background: no key reaches it.
    for (int32_t command : {ParticleEditorKeyCommand::DUPLICATE_SELECTED, ParticleEditorKeyCommand::REMOVE_SELECTED}) {
        EXPECT_EQ(ParticleEditorKeyCallback(nullptr, command, 1), 0);
    }
    EXPECT_EQ(FrameNames().size(), 2u);

    m_Editor->Show();
    ASSERT_FALSE(m_Editor->IsHidden(false));
    // A release (state 0) does nothing either.
    EXPECT_EQ(ParticleEditorKeyCallback(nullptr, ParticleEditorKeyCommand::DUPLICATE_SELECTED, 0), 0);
    EXPECT_EQ(ParticleEditorKeyCallback(nullptr, ParticleEditorKeyCommand::DUPLICATE_SELECTED, 1), 1);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Glow", "Ray", "Beam0"}));
    // Removes "Beam0", because duplicating left the copy selected. The two original frames remain.
    EXPECT_EQ(ParticleEditorKeyCallback(nullptr, ParticleEditorKeyCommand::REMOVE_SELECTED, 1), 1);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Glow", "Ray"}));
    IEffectManager* effects = GetEffectManager();
    EXPECT_EQ(ParticleEditorKeyCallback(nullptr, ParticleEditorKeyCommand::TOGGLE_PAUSE, 1), 1);
    EXPECT_NE(effects->IsPaused(), 0);
    // Play resumes a paused preview, then restarts a running one.
    EXPECT_EQ(ParticleEditorKeyCallback(nullptr, ParticleEditorKeyCommand::PLAY, 1), 1);
    EXPECT_EQ(effects->IsPaused(), 0);
    // A command the editor doesn't know is reported as not handled, even while the editor is
    // shown.
    EXPECT_EQ(ParticleEditorKeyCallback(nullptr, 99, 1), 0);
    // Escape leaves as Cancel does.
    EXPECT_EQ(m_Editor->OnCancel(m_Editor, 0, 0), 1);
    EXPECT_TRUE(m_Editor->IsHidden(false));
    // The queue isn't emptied in this test, so only the newest request is looked at. No return
    // target was set either, and the popup is the one the workshop target gives.
    ASSERT_GE(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(m_Manager.GetQueueLength() - 1).m_PopupId, 12);
}

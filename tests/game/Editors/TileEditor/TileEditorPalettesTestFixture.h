#pragma once

#include "engine/Data/GenericXMLLoader.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/TileEditor/TileEditorListGridEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorSimpleListEntryWnd.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "tests/game/Editors/TileEditor/TileEditorScreenTestFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// The tile editor window made from the install's layout over the view
// fixture's definitions (the view is the window's control 1), with four
// more prop models for the palettes' filters:
//   Test_Vault     Structure, Dungeon
//   Test_Mossrock  Landscape, Plant, Rock
//   Test_Stump     Landscape (neither plant nor rock), a "Thumb"
//   Test_Walker    Pedestrian
class TileEditorPalettesTest : public TileEditorScreenTest
{
protected:
    TileEditorPalettesTest() : TileEditorScreenTest({"TileEditorWnd", "General"})
    {
        LoadMoreProps();
        MakeEditor();
    }

    CCustomListBox* Palette() const { return m_Editor->GetPaletteList(); }
    CCustomListGrid* Grid() const { return m_Editor->GetComponentGrid(); }

    void Press(uint32_t control)
    {
        m_Editor->HandleMessage(nullptr, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
    // The list's notice of a chosen row, as the palette list and the grid
    // send it.
    void NotifyListSelection()
    {
        m_Editor->HandleMessage(nullptr, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0, 0);
    }

    // What each palette row stands for, in list order: a list-grid row's
    // title, a simple row's effect sequence name.
    std::vector<std::string> PaletteTitles() const
    {
        std::vector<std::string> titles;
        const CCustomListBox* list = Palette();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* row = list->GetEntry(i);
            if (const auto* gridRow = dynamic_cast<const CTileEditorListGridEntryWnd*>(row)) {
                titles.push_back(gridRow->GetTitle());
            } else if (const auto* simpleRow = dynamic_cast<const CTileEditorSimpleListEntryWnd*>(row)) {
                const auto* sequence =
                    dynamic_cast<const CEffectSequencerBlueprint*>(simpleRow->PeekDefinition());
                titles.push_back(sequence != nullptr ? sequence->GetName() : "(no sequence)");
            } else {
                titles.push_back("(not a palette row)");
            }
        }
        return titles;
    }

    // A palette row by its title; null when none shows it.
    CCustomListBoxEntry* FindPaletteRow(const std::string& title) const
    {
        const CCustomListBox* list = Palette();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const CTileEditorListGridEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && row->GetTitle() == title) {
                return list->GetEntry(i);
            }
        }
        return nullptr;
    }

    static void RegisterSequence(const char* name)
    {
        CEffectSequencerBlueprint* sequence = GetOrCreateEffectSequencer(name);
        ASSERT_NE(sequence, nullptr);
        sequence->Release();
    }

    // A definition of the test's own, outside every registry: unlike a
    // registered one it goes with its last reference.
    template <class T>
    static SmartPtr<T> MakeLoose()
    {
        T* object = new T();
        object->SetKeepAlive(0);
        return SmartPtr<T>(object);
    }

private:
    static void LoadMoreProps()
    {
        const std::string text =
            "<PropModelTypes>"
            "<PropModelType InternalName='Test_Vault'><DisplayName>Vault</DisplayName>"
            "<Model>Gfx/Models/Hut.hkb</Model><Tag>Structure</Tag><Tag>Dungeon</Tag></PropModelType>"
            "<PropModelType InternalName='Test_Mossrock'><DisplayName>Mossrock</DisplayName>"
            "<Model>Gfx/Models/Boulder.hkb</Model><Tag>Landscape</Tag><Tag>Plant</Tag><Tag>Rock</Tag>"
            "</PropModelType>"
            "<PropModelType InternalName='Test_Stump'><DisplayName>Stump</DisplayName>"
            "<Thumb>Gfx/Thumbs/Stump.png</Thumb><Model>Gfx/Models/Boulder.hkb</Model><Tag>Landscape</Tag>"
            "</PropModelType>"
            "<PropModelType InternalName='Test_Walker'><DisplayName>Walker</DisplayName>"
            "<Model>Gfx/Models/Hut.hkb</Model><Tag>Pedestrian</Tag></PropModelType>"
            "</PropModelTypes>";
        const char* source = "tileeditorpaletteprops.xml";
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), source, nullptr, nullptr, 0), S_OK);
    }
};

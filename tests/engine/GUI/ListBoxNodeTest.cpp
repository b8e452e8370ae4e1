/*
 * Checks how the two kinds of list box turn into draw nodes: which rows get one, where a highlight
 * lies and how many draw calls a frame costs. Each test builds a window tree under an anchor on
 * the stack, calculates the rectangles, lets UpdateNodeTree build nodes under a root from
 * TakeNode, inspects them and then renders that root. The painters name entries of one small
 * atlas, and a texture that isn't loaded gets a blank one, so the quads have something to draw and
 * can share a batch.
 */
#include "engine/GUI/ListBoxNode.h"

#include "engine/Core/MemManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/ListBoxItemNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const LIST_NODE_PACK = "Screens/ListNodeTest.zudedo";
// Both names lie in the same Atlas.png; the single draw call expected below depends on that.
const char* const LIST_NODE_ATLAS = "Selected.png Atlas.png 0 0 32 16 64 64 0.0 0.0 0 0.5 0.25\n"
                                    "Current.png Atlas.png 0 0 32 16 64 64 0.5 0.0 0 0.5 0.25\n";

class ListBoxNodeTest : public GuiDrawTest
{
protected:
    ListBoxNodeTest() : pool("ListBoxNodeTest")
    {
        // Loaded under the pack name that the painters pass to SetImageFile, so their state names
        // can be found in this description.
        CResourceManager::GetGlobal()->LoadTextureAtlas(LIST_NODE_PACK, LIST_NODE_ATLAS,
                                                        std::strlen(LIST_NODE_ATLAS));
    }

    // The highlight painter as a layout's entry record gives it: state 2
    // under selected items, 3 under the current one.
    SmartPtr<CTexturePainter> MakeEntryPainter()
    {
        SmartPtr<CTexturePainter> painter(new CTexturePainter());
        painter->SetName("Entry");
        painter->SetImageFile(LIST_NODE_PACK);
        painter->AddState("Selected.png", 2, 0xFFFFFFFFu);
        painter->AddState("Current.png", 3, 0xFFFFFFFFu);
        // A state whose texture isn't loaded borrows the texture object of a blank one. Attach
        // takes over the reference the getter hands out, so nothing here needs an explicit
        // Release.
        for (uint32_t state : {2u, 3u}) {
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(painter->GetStateTexture(state));
            if (texture && !texture->IsLoaded()) {
                SmartPtr<CTextureWrapper> blank = MakeTexture();
                SmartPtr<IGFXTexture> object;
                object.Attach(blank->GetTexture());
                texture->SetTexture(object.Get());
                texture->SetImageSize(64, 64);
            }
        }
        return painter;
    }

    // A fixture member, so it outlives the anchor and the list that a test body creates.
    MemManager pool;
};
} // namespace

TEST_F(ListBoxNodeTest, ShownItemsDrawTheirHighlightsThroughTheStrips)
{
    MWin anchor;
    anchor.SetSize(400, 300);
    auto* list = new ListBox(&anchor, &pool, NextControlId());
    list->SetPosition(20, 30);
    list->SetSize(100, 70);   // five lines of 14
    for (int index = 0; index < 10; ++index) {
        list->AddItem(std::to_string(index).c_str(), index, ListBox::PLACE_END, 0, 0);
    }
    SmartPtr<CTexturePainter> painter = MakeEntryPainter();
    list->SetEntryPainter(painter.Get());
    list->SelectItemAt(1, false);
    list->SetCurrentItemByValue(2, false);
    list->SelectItemAt(1, false);   // selection makes it current again
    list->SetCurrentItemByValue(3, false);
    anchor.RecalculateRects();

    CDrawManagerNode* root = TakeNode();
    anchor.UpdateNodeTree(root, false);
    SmartPtr<CMWinNode> held;
    held.Attach(list->GetNode());
    // The check on the cast also guards the item accesses below, which use static_cast.
    CListBoxNode* node = dynamic_cast<CListBoxNode*>(held.Get());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetItemCount(), 5u);
    const auto* selected = static_cast<const CListBoxItemNode*>(node->GetItem(1));
    EXPECT_TRUE(selected->HasHighlight());
    // Item 1 lies one line of 14 below the list's top at 30, and its right edge is the list's 20 +
    // 100.
    EXPECT_EQ(selected->GetPendingState().screenRect.top, 30 + 14);
    EXPECT_EQ(selected->GetPendingState().screenRect.right, 120);
    EXPECT_TRUE(static_cast<const CListBoxItemNode*>(node->GetItem(3))->HasHighlight());
    EXPECT_FALSE(static_cast<const CListBoxItemNode*>(node->GetItem(0))->HasHighlight());

    // Clears the counts from setup, so DrawCalls covers just the frame rendered here.
    device->ResetCallRecords();
    drawManager.SetNextRootNode(root);
    renderer->EndScene();
    drawManager.Render();
    renderer->BeginScene();
    // Two quads of one atlas texture in one batch.
    EXPECT_EQ(DrawCalls(), 1u);
    // Two highlight quads of four vertices each make the eight.
    EXPECT_GE(strips->GetMaxUsed(), 8u);

    // Scrolled, the walk starts at the first shown item.
    list->SetFirstShown(8);
    root = TakeNode();
    anchor.UpdateNodeTree(root, false);
    held.Attach(list->GetNode());
    node = dynamic_cast<CListBoxNode*>(held.Get());
    ASSERT_NE(node, nullptr);
    // With ten items and the first shown at 8, items 8 and 9 remain, though the page has room for
    // five.
    EXPECT_EQ(node->GetItemCount(), 2u);
    // This second root isn't passed to SetNextRootNode, so the test gives up its reference itself.
    root->Release();
    anchor.DeleteAllChildren();
}

TEST_F(ListBoxNodeTest, CustomListRowsDrawUnderTheListInOneBatch)
{
    MWin anchor;
    anchor.SetSize(400, 300);
    auto* list = new CCustomListBox(&anchor, NextControlId());
    list->SetPosition(20, 30);
    // A height of 60 holds three of the rows of 20 added below, which leaves rows 3 and 4 out of
    // view.
    list->SetSize(100, 60);
    std::vector<SmartPtr<CTexturePainter>> painters;
    for (int index = 0; index < 5; ++index) {
        auto* row = new CCustomListBoxEntry(list);
        row->SetSize(90, 20);
        SmartPtr<CTexturePainter> painter(new CTexturePainter());
        painter->SetName("Row");
        painter->SetImageFile(LIST_NODE_PACK);
        row->SetPainter(painter.Get());
        list->AddEntry(row, 0, true);
        row->RecalculateRects();
        painter->AddState("Selected.png", 1, 0xFFFFFFFFu);
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(painter->GetStateTexture(1));
        ASSERT_TRUE(texture);
        if (!texture->IsLoaded()) {
            SmartPtr<CTextureWrapper> blank = MakeTexture();
            SmartPtr<IGFXTexture> object;
            object.Attach(blank->GetTexture());
            texture->SetTexture(object.Get());
            texture->SetImageSize(64, 64);
        }
        painters.push_back(painter);
    }
    // Runs the work queued on the draw manager before the rows are laid out and drawn.
    drawManager.RunTaskPass();
    anchor.RecalculateRects();
    EXPECT_EQ(list->GetVisibleCount(), 3u);

    CDrawManagerNode* root = TakeNode();
    anchor.UpdateNodeTree(root, false);
    ASSERT_EQ(root->GetChildCount(), 1u);
    CDrawManagerNode* anchorNode = root->GetChild(0);
    ASSERT_EQ(anchorNode->GetChildCount(), 1u);
    // The list's node holds the three shown rows, none of the others.
    EXPECT_EQ(anchorNode->GetChild(0)->GetChildCount(), 3u);
    // Row 3 is the first one out of view; it was passed over by the update, so its node is still
    // marked for building.
    EXPECT_TRUE(list->GetEntry(3)->IsNodeDirty());

    device->ResetCallRecords();
    drawManager.SetNextRootNode(root);
    renderer->EndScene();
    drawManager.Render();
    renderer->BeginScene();
    // Rows are no dialogs: their tiles share one batch.
    EXPECT_EQ(DrawCalls(), 1u);
    anchor.DeleteAllChildren();
}

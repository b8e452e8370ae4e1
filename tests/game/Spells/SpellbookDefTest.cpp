/*
 * Checks that spellbooks keep their nodes, links and numbers through XML loading and a save and
 * load of all definitions. A second test feeds a hand-written node record without links to the
 * loader, and a third offers a bare book right and wrong children. Node numbers come from a
 * counter shared by all nodes, so the tests compare them with each other and not with fixed
 * values.
 */
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellbookDefNode.h"
#include "game/Spells/SpellDefEffect.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SpellbookDefTest : public CSpellDefinitionsTest
{
protected:
    // The pointer takes over the reference from the lookup; callers test it before use.
    static SmartPtr<CSpellbookDef> Book(const char* name)
    {
        SmartPtr<CSpellbookDef> book;
        book.Attach(GetSpellRepository()->FindSpellbook(name));
        return book;
    }
};

const char* const SPELLBOOK_TEST_XML =
    "<Spellbook InternalName='Book'><displayname>Lower Case</displayname><Cost>3</Cost>"
    "<SpellbookNode InternalName='A'><SpellDef>Spell_A</SpellDef><NodeLink>3</NodeLink>"
    "<NodeLink>7</NodeLink></SpellbookNode>"
    "<SpellbookNode InternalName='B'><SpellDef>Spell_B</SpellDef><LearningCost>40.5</LearningCost>"
    "</SpellbookNode></Spellbook>";
} // namespace

TEST_F(SpellbookDefTest, NodeLinksAndNumbersRoundTripThroughTheImage)
{
    LoadSpells(SPELLBOOK_TEST_XML);
    // Asks in lower case for a book defined as Book, so the lookup must ignore case.
    SmartPtr<CSpellbookDef> book = Book("book");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->GetDisplayName(), "Lower Case");
    ASSERT_EQ(book->GetNodeCount(), 2);
    const CSpellbookDefNode* first = book->GetNodes()[0];
    EXPECT_EQ(first->GetNodeLinks(), (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(book->GetNodes()[1]->GetNodeNumber(), first->GetNodeNumber() + 1);

    const std::vector<uint8_t> before = CaptureAllDefinitions();
    // Saving, loading and capturing again must give the same bytes. The checks further down read
    // single fields from the book looked up anew, since the first pointer dates from before the
    // load.
    auto reader = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    EXPECT_EQ(CaptureAllDefinitions(), before);
    SmartPtr<CSpellbookDef> reloaded = Book("Book");
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(reloaded->GetNodeCount(), 2);
    EXPECT_EQ(reloaded->GetNodes()[0]->GetNodeLinks(), (std::vector<int32_t>{3, 7}));
    EXPECT_FLOAT_EQ(reloaded->GetNodes()[1]->GetLearningCost(), 40.5f);
}

TEST_F(SpellbookDefTest, OlderNodeRecordHasNoLinksAndRaisesTheCounter)
{
    // A gap of 40 above the counter makes the effect visible: unless loading raises the counter,
    // the next node could not get number + 1.
    const uint32_t number = CSpellbookDefNode::GetNextNodeNumber() + 40;
    auto reader = MakeReadableStream(
        [number](CSaveArchive& archive) {
            CSpellbookDefNode base;
            base.SetTagName(CSpellbookDefNode::TAG);
            base.SetTypeID(CSpellbookDefNode::TYPE_ID);
            // The qualified call writes the base part alone; the node's own fields follow by hand
            // in the order the loader reads them, with no link list.
            base.CDataDefObject::Save(&archive);
            archive.WriteString("Spell_Old");
            archive.WriteString("Old node");
            archive.WriteFloat(12.0f);
            archive.WriteInt32(1);
            archive.WriteInt32(0);
            archive.WriteInt32(int32_t(number));
        },
        229);
    CSpellbookDefNode node;
    ASSERT_EQ(node.Load(reader.get()), 1);
    // Nothing may be left over, so the loader consumed exactly this record.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    EXPECT_EQ(node.GetSpellDefName(), "Spell_Old");
    EXPECT_TRUE(node.GetNodeLinks().empty());
    EXPECT_EQ(node.IsStartingResearch(), 1);
    CSpellbookDefNode next;
    EXPECT_EQ(uint32_t(next.GetNodeNumber()), number + 1);
}

TEST_F(SpellbookDefTest, TakesOnlyItsNodesAsChildren)
{
    CSpellbookDef book;
    SmartPtr<CDataDefObject> node;
    node.Attach(book.CreateChild("spellbooknode", "N"));
    ASSERT_TRUE(node);
    node->SetTypeID(CSpellbookDefNode::TYPE_ID);
    EXPECT_EQ(book.AddChild(node.Get()), 1);
    EXPECT_EQ(book.CreateChild("SpellDefEffect", "E"), nullptr);
    SmartPtr<CSpellDefEffect> effect(new CSpellDefEffect());
    effect->SetKeepAlive(0);
    effect->SetTypeID(CSpellbookDefNode::TYPE_ID);   // a node's type, another class
    // The type id alone is not enough: the effect claims a node's id, yet the book refuses it by
    // its class.
    EXPECT_EQ(book.AddChild(effect.Get()), 0);
    EXPECT_EQ(book.AddChild(nullptr), 0);
    EXPECT_EQ(book.GetNodeCount(), 1);
}

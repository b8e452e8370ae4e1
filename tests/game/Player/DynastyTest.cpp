/*
 * Checks the succession numbers of a small dynasty, then saves it and loads it into a second one.
 * The family links are all set before the members join, and the numbers are read after the last
 * has joined.
 */
#include "../World/WorldTestSupport.h"

#include "engine/Core/SaveArchive.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"

#include <gtest/gtest.h>

namespace
{
using DynastyTest = WorldTest;
}

TEST_F(DynastyTest, SuccessionRunsFromTheHeadThroughSpouseAndChildren)
{
    CDynastyMember* head = m_World->CreateDynastyMember("Head", 1);
    CDynastyMember* spouse = m_World->CreateDynastyMember("Spouse", 1);
    CDynastyMember* first = m_World->CreateDynastyMember("First", 1);
    CDynastyMember* second = m_World->CreateDynastyMember("Second", 1);
    head->SetHead(1);
    head->SetSpouse(spouse);
    spouse->SetSpouse(head);
    head->AddChildID(first->GetDynastyID());
    head->AddChildID(second->GetDynastyID());
    // The first child now lists its own parent as a child. Numbering has to end all the same and
    // leave the head at 0.
    first->AddChildID(head->GetDynastyID());   // a damaged loop
    CDynasty* dynasty = new CDynasty(1);
    dynasty->AddRef();
    for (CDynastyMember* member : {head, spouse, first, second}) {
        dynasty->AddMember(*m_World, member);
    }
    EXPECT_EQ(head->GetSuccessionNumber(), 0);
    // The spouse shares the head's 0 and uses up no number, so the children start at 1 in the
    // order their ids were added.
    EXPECT_EQ(spouse->GetSuccessionNumber(), 0);
    EXPECT_EQ(first->GetSuccessionNumber(), 1);
    EXPECT_EQ(second->GetSuccessionNumber(), 2);

    // Saved and read back into a fresh dynasty: the same bytes.
    CSaveArchive writer("dynasty", 230, 1983, 1);
    ASSERT_EQ(dynasty->Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    CSaveArchive reader("dynasty", 230, 1983, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
    CDynasty* copy = new CDynasty(-1);
    copy->AddRef();
    ASSERT_EQ(copy->Load(&reader), 1);
    copy->ResolveMembers(*m_World);
    // Compared by pointer: the copy has to find the very members still alive in the world, so
    // these are released last.
    EXPECT_EQ(copy->GetHead(), head);
    EXPECT_EQ(copy->GetMembers().size(), 4u);
    copy->Release();
    dynasty->Release();
    for (CDynastyMember* member : {head, spouse, first, second}) {
        member->Release();
    }
}

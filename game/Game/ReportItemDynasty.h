#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Game/ReportItem.h"

class CDynastyMember;

// The notices of a dynasty's children: grown up and born. Each holds the
// member it tells of with a reference. Texts come from the string table
// "ReportItem", formatted with the names of the member, its parent and the
// players; a table text that does not fit its arguments is logged and our
// own wording used. Nothing is set without a member or a world.
class CReportItem_ChildGrown : public CReportItem
{
public:
    explicit CReportItem_ChildGrown(CDynastyMember* member);
    CDynastyMember* GetMember() const { return m_Member.Get(); }

private:
    SmartPtr<CDynastyMember> m_Member;
};

class CReportItem_ChildBorn : public CReportItem
{
public:
    explicit CReportItem_ChildBorn(CDynastyMember* member);
    CDynastyMember* GetMember() const { return m_Member.Get(); }

private:
    SmartPtr<CDynastyMember> m_Member;
};

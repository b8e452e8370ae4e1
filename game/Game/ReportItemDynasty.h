#pragma once

#include "game/Game/ReportItem.h"

class CDynastyMember;
class CPlayer;

// The notices of a dynasty's children: born and grown up. Their texts come
// from the string table "DynastyMember", formatted with the child's name
// and the short name of the child's player; a table text that does not fit
// is logged and our own wording used. The picture is the child's medallion
// as given. Nothing is set without a child.
class CReportItem_ChildBorn : public CReportItem
{
public:
    CReportItem_ChildBorn(const CDynastyMember* child, const CPlayer* player, const std::string& medallion);
};

class CReportItem_ChildGrown : public CReportItem
{
public:
    CReportItem_ChildGrown(const CDynastyMember* child, const CPlayer* player, const std::string& medallion);
};

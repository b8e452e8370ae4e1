#pragma once

class CDynastyMember;
class CMedallionBox;

// The member's portrait in the medallion (CMedallionBox::SetDynastyMember).
// A member with no portrait to show (a unit whose type has no picture and
// none could be made) writes "WARNING: <owner>: dynasty member '<name>' has
// no portrait; the medallion stays empty" and empties the box; a null member
// empties it silently. Nothing without a box.
void ShowDynastyPortrait(CMedallionBox* box, const CDynastyMember* member, const char* owner);

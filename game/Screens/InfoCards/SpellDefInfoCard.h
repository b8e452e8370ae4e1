#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CSpellDef;
class CUnit;

// The card of a spell definition: its name, cast time, range and cooldown,
// its upkeep, its description (the numbers of its effects filled in for a
// caster when one is given), its one-time costs with mana, and a note.
// Keyed by the spell's internal name, so two cards of a spell are the same
// tooltip whatever their note or caster.
//
// The spell is looked up by name each time the card is written; the caster
// is held by reference (copies take their own).
//
// Threads: main thread.
class CSpellDefInfoCard : public CInfoCardToolTipBase
{
public:
    // note and unit may be null.
    CSpellDefInfoCard(const char* spellName, const char* note, CUnit* unit);
    CSpellDefInfoCard(const CSpellDefInfoCard& other);
    ~CSpellDefInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // Forgets the spell and the note, lets go of the caster; the key stays.
    void Clear() override;
    // An unknown spell writes nothing (a "WARNING: " line; the grid keeps
    // what it had).
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    const std::string& GetSpellName() const { return m_SpellName; }
    const std::string& GetNote() const { return m_Note; }
    // Borrowed; may be null.
    CUnit* GetUnit() const { return m_Unit.Get(); }

    // The description the card shows: the plain Description without a
    // caster or formatted text; else the FormattedDescription with the
    // numbers of its marked modifiers for the caster (1 to 5 of them; none
    // or more than 5 leave it as it stands). A text whose conversions do not
    // take the numbers is shown as it stands, with one "WARNING: " line.
    static std::string BuildDescription(const CSpellDef& spell, CUnit* unit);
    // The description's numbers put into the format: only whole-number
    // conversions, at most as many as numbers, 1 to 5 numbers; anything
    // else gives the format unchanged.
    static std::string FormatDescriptionNumbers(const char* spellName, const std::string& format,
                                                const std::vector<int64_t>& numbers);

private:
    std::string m_SpellName;
    std::string m_Note;
    SmartPtr<CUnit> m_Unit;
};

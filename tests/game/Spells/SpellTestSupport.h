#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <string>

// The definitions test with a spell repository, as the game makes one
// before the definitions load.
class CSpellDefinitionsTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        CreateSpellRepository();
    }

    void TearDown() override
    {
        CDefinitionsTest::TearDown();
        DestroySpellRepository();
    }

    // Reads the elements inside a root and runs the end-of-load steps.
    static void LoadSpells(const std::string& elements)
    {
        ReadXml("<Spells>" + elements + "</Spells>");
        FinishLoadingAllDefinitions();
    }

    static SmartPtr<CSpellDef> Spell(const char* name)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        return spell;
    }
};

// A "SpellDef" element of that name holding the given elements.
inline std::string SpellXml(const char* name, const std::string& fields)
{
    return std::string("<SpellDef InternalName='") + name + "'>" + fields + "</SpellDef>";
}

// A "GameModifier" element with the given fields.
inline std::string ModifierXml(const std::string& fields)
{
    return "<GameModifier>" + fields + "</GameModifier>";
}

inline std::string CostXml(const char* resource, const char* amount, bool perTurn = false)
{
    return std::string("<SpellResourceCost><Resource>") + resource + "</Resource><Amount>" + amount +
           "</Amount>" + (perTurn ? "<PerTurn>1</PerTurn>" : "") + "</SpellResourceCost>";
}

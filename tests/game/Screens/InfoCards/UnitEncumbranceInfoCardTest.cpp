// The unit load card over the install's layouts and its table: the load
// text (whole numbers taken up, the percentage truncated), the band the
// load is in, and the table of every band, the open top band too.
#include "game/Screens/InfoCards/UnitEncumbranceInfoCard.h"

#include "engine/GUI/StringTableManager.h"
#include "game/Defs/EncumbranceEffectDef.h"
#include "game/Defs/OrvaneDefs.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/TypeInfoCardTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class UnitEncumbranceInfoCardTest : public TypeInfoCardTest
{
protected:
    void SetUp() override
    {
        TypeInfoCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/UnitEncumbranceInfoCard.str").c_str());
    }

    // A band of the global record, in the order added.
    void AddBand(const char* name, const char* range, const std::vector<const char*>& effects)
    {
        CDataDefObject* band = m_Defs->CreateChild("EncumbranceEffect", name);
        ASSERT_NE(band, nullptr);
        band->SetTagName("EncumbranceEffect");
        band->SetInternalName(name, 0);
        band->SetField("DisplayName", name);
        band->SetField("Color", "255,128,0");
        band->SetField("Range", range);
        for (const char* effect : effects) {
            band->SetField("StatEffect", effect);
        }
        m_Defs->AddChild(band);
        band->Release();
    }

    void AddSampleBands()
    {
        AddBand("Light", "0, 0.5", {});
        AddBand("Burdened", "0.5, 1", {"UnitStat_Moves, 0, -1", "UnitStat_Attack, -0.25"});
        AddBand("Overloaded", "1, 0", {"UnitStat_Moves, -0.5, -2", "UnitStat_NoSuchStat, -1, -1"});
    }

    // A band line's texts: name, range and effects (spacers left out).
    static std::string BandLine(const CInfoCardEntryWnd* row)
    {
        std::string line;
        const auto* grid = dynamic_cast<const CInfoCardListGridEntryWnd*>(row);
        const CCustomListGrid* inner = grid != nullptr ? grid->GetInnerGrid() : nullptr;
        for (uint32_t index = 0; inner != nullptr && index < inner->GetEntryCount(); ++index) {
            const SCardRow cell = ReadCardRow(inner->GetEntry(index));
            if (cell.type == SingleLine) {
                line += line.empty() ? cell.first : " | " + cell.first;
            }
        }
        return line;
    }
};
} // namespace

TEST(UnitEncumbranceTexts, LoadTextTakesWholeNumbersUpAndTruncatesThePercentage)
{
    struct SCase
    {
        float weight;
        float capacity;
        const char* text;
    };
    const SCase cases[] = {
        {45.0f, 60.0f, "45/60 (75%)"},
        {10.2f, 30.0f, "11/30 (34%)"},
        {12.0f, 0.0f, "12/0 (0%)"},
        {90.0f, 60.0f, "90/60 (150%)"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CUnitEncumbranceInfoCard::FormatLoadText(c.weight, c.capacity), c.text) << c.weight << "/"
                                                                                          << c.capacity;
    }
}

TEST_F(UnitEncumbranceInfoCardTest, CardShowsTheLoadItsBandAndEveryBand)
{
    AddSampleBands();
    CUnitEncumbranceInfoCard card(45.0f, 60.0f);
    EXPECT_EQ(card.GetText(), "45_60");
    const std::vector<CInfoCardEntryWnd*> rows = Build(card);
    ASSERT_EQ(rows.size(), 7u);
    const SCardRow weight = ReadCardRow(rows[0]);
    EXPECT_EQ(weight.type, LargeSingleStat);
    EXPECT_EQ(weight.second, "45/60 (75%)");
    EXPECT_EQ(ReadCardRow(rows[1]).second, "Burdened");
    EXPECT_EQ(rows[2]->GetLineType(), DividerLine);
    EXPECT_EQ(rows[3]->GetLineType(), Text);
    const std::vector<std::string> bands = {BandLine(rows[4]), BandLine(rows[5]), BandLine(rows[6])};
    const std::vector<std::string> expected = {
        "Light | <50% | No effects",
        "Burdened | 50-100% | -1 Moves, -25% Attack",
        // The open top band is listed; a stat no type has is left out.
        "Overloaded | >100% | -2 Moves, -50% Moves",
    };
    EXPECT_EQ(bands, expected);
    for (const CInfoCardEntryWnd* row : rows) {
        EXPECT_GE(row->GetWidth(), CUnitEncumbranceInfoCard::MIN_WIDTH);
    }
}

// A load no band covers: a warning, no band row, the table still there.
TEST_F(UnitEncumbranceInfoCardTest, LoadWithoutABandLeavesItsRowOut)
{
    AddBand("Light", "0, 0.5", {});
    CTestLog log;
    CUnitEncumbranceInfoCard card(50.0f, 60.0f);
    const std::vector<CInfoCardEntryWnd*> rows = Build(card);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(ReadCardRow(rows[0]).second, "50/60 (83%)");
    EXPECT_EQ(rows[1]->GetLineType(), DividerLine);
    EXPECT_EQ(BandLine(rows[3]), "Light | <50% | No effects");
    EXPECT_EQ(log.Count("WARNING: CUnitEncumbranceInfoCard::SetupInfoCard can't find an encumbrance def for 83% "
                        "encumbrance"),
              1u);
}

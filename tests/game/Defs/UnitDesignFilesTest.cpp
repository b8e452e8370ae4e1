// A player's unit design files: the values written as the reader takes
// them, texts that survive the round trip, names made into file names
// (long ones too), a hand-edited file with unknown items, and retiring a
// design: its files go, nothing else does.
#include "game/Defs/UnitDesignRetire.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// GoogleTest builds a new fixture object for each test, so m_User is constructed anew each time
// and a test must itself write the files it expects to find there.
class UnitDesignFilesTest : public CDefinitionsTest
{
protected:
    // The base SetUp runs first, then one item and one perk are read. The hand-edited design below
    // names both; were they not registered, its known entries would be unknown too, and the test
    // could not tell keeping from dropping.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml("<GameItemTypes><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1"
                "</CanBeEquipped></GameItemType></GameItemTypes>"
                "<AbilityBonuses><AbilityBonus InternalName='Bonus_Courage'><AbilityBonusOption "
                "InternalName='Option_Brave'><Cost>1</Cost></AbilityBonusOption></AbilityBonus></AbilityBonuses>");
    }

    // Attach adopts the pointer that the lookup returns. An unknown name leaves the result empty,
    // so callers assert it before use.
    static SmartPtr<CUnitType> Find(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }

    // Builds the type from the file, not from the registry, so that later checks see what was
    // written and not the registered object it was written from.
    static SmartPtr<CUnitType> ReadBack(const std::string& path)
    {
        SmartPtr<CUnitType> type;
        type.Attach(CUnitType::ReadDesignFile(path.c_str()));
        return type;
    }

    // A player's design of that internal name, registered, whose medallion
    // names the picture (none for "").
    SmartPtr<CUnitType> MakeDesign(const char* name, const std::string& picture)
    {
        // The name and picture are pasted in without escaping, so callers must pass texts free of
        // XML markup characters. UserDesigned is what sets this type apart from a built-in one
        // when it is retired.
        std::string xml = std::string("<UnitTypes><UnitType InternalName='") + name +
                          "'><DisplayName>Design</DisplayName><UserDesigned>1</UserDesigned>";
        // For an empty picture the whole Medallions element is left out, which is not the same as
        // a medallion with an empty Default.
        if (!picture.empty()) {
            xml += "<Medallions InternalName='" + std::string(name) + "_Medallions'><Default>" + picture +
                   "</Default></Medallions>";
        }
        ReadXml(xml + "</UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        return Find(name);
    }

    CScratchFolder m_User;
};

bool DesignFileExists(const std::string& path)
{
    // With an error_code, exists() reports a failure as false instead of throwing, so a path that
    // cannot be examined counts as missing.
    std::error_code error;
    return fs::exists(path, error);
}
} // namespace

TEST_F(UnitDesignFilesTest, WrittenValuesTakeTheReadersForms)
{
    // A colour component of 0.5 is 128, an alpha of 0 is written 255; a
    // tactical scale of -1 stands for the model scale; a design without
    // essence stays without it.
    ReadXml("<UnitTypes><UnitType InternalName='Tint'><ModelScale>1.25</ModelScale>"
            "<TacticalModelScale>-1</TacticalModelScale><HasEssence>false</HasEssence></UnitType></UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> tint = Find("Tint");
    ASSERT_TRUE(tint);
    // The last component is alpha. 0.25 of 255 is 63.75 and is written 64.
    const float skin[4] = {0.5f, 0.25f, 1.0f, 0.0f};
    // Values outside 0 to 1 are clamped: 1.5 becomes 255 and -0.5 becomes 0. The alpha of 0.5 is
    // written 128, which shows that an alpha other than zero is kept.
    const float crest[4] = {1.5f, -0.5f, 0.999f, 0.5f};
    tint->SetColor(CUnitType::MATERIAL_SLOT_FIRST, skin);
    tint->SetColor(CUnitType::MATERIAL_SLOT_LAST, crest);
    ASSERT_EQ(tint->WriteDesignFile(m_User.Path().c_str(), "Tint", 0), S_OK);
    const std::string text = m_User.Read("Units/Tint.xml");
    // Each form includes the closing "<", so a value with further digits would not match. The
    // opening "<" keeps the ModelScale form from matching inside the TacticalModelScale element.
    for (const char* form : {"<Color_Skin>128,64,255,255<", "<Color_Crest>255,0,255,128<",
                             "<TacticalModelScale>1.2500<", "<ModelScale>1.2500<", "<HasEssence>false<",
                             "encoding=\"ISO-8859-1\"", "standalone=\"yes\""}) {
        EXPECT_NE(text.find(form), std::string::npos) << form << " in\n" << text;
    }
    SmartPtr<CUnitType> back = ReadBack(m_User.File("Units/Tint.xml"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->HasEssence(), 0);
    // The -1 does not come back: the file carries the model scale in its place, so the type read
    // back has 1.25 as its own tactical scale.
    EXPECT_FLOAT_EQ(back->GetTacticalModelScale(), 1.25f);
    float read[4] = {};
    ASSERT_TRUE(back->GetColor(CUnitType::MATERIAL_SLOT_FIRST, read));
    // A colour passes through one byte, so 0.5 returns as 128 / 255, about 0.502. Comparing with
    // 0.5 at this tolerance would fail.
    EXPECT_NEAR(read[0], 128.0f / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(read[3], 1.0f);
}

TEST_F(UnitDesignFilesTest, TextsSurviveTheRoundTrip)
{
    ReadXml("<UnitTypes><UnitType InternalName='Ash'><UserDesigned>1</UserDesigned></UnitType></UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> ash = Find("Ash");
    ASSERT_TRUE(ash);
    // UTF-8 in memory: the two bytes C3 A9 are one character, which Latin-1 holds as the single
    // byte E9. The ampersand, angle brackets and quotes need escaping in XML.
    const std::string name = "Ash & Ember \xC3\xA9 <the> \"first\"";
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "a" of "and" would be read as part of \x94.
    const std::string quote = "Fire\xE2\x80\x94" "and ash";   // an em dash: no Latin-1 character
    ash->SetField("DisplayName", name.c_str());
    ash->SetField("Quote", quote.c_str());
    ASSERT_EQ(ash->WriteDesignFile(m_User.Path().c_str(), ash->GetInternalName(), 0), S_OK);
    const std::string bytes = m_User.Read("Units/Ash.xml");
    // The declared encoding holds "é" as one byte; what it lacks is a reference.
    EXPECT_NE(bytes.find("Ash &amp; Ember \xE9 &lt;the&gt;"), std::string::npos) << bytes;
    // The bytes E2 80 94 are U+2014, which is 8212 in decimal.
    EXPECT_NE(bytes.find("Fire&#8212;and ash"), std::string::npos) << bytes;
    SmartPtr<CUnitType> back = ReadBack(m_User.File("Units/Ash.xml"));
    ASSERT_TRUE(back);
    // Both texts must return as UTF-8, so the reader has to undo the byte encoding as well as the
    // references.
    EXPECT_EQ(back->GetDisplayName(), name);
    EXPECT_EQ(back->GetQuote(), quote);
}

TEST_F(UnitDesignFilesTest, NamesBecomeSafeFileNamesOfBoundedLength)
{
    ReadXml("<UnitTypes><UnitType InternalName='Pike'><DisplayName>Pike</DisplayName></UnitType></UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> pike = Find("Pike");
    ASSERT_TRUE(pike);
    const std::string longA(300, 'a');
    // Differs from longA in its last character only, so merely cutting both to the same length
    // would give one file name for two designs.
    const std::string longB = std::string(299, 'a') + "b";
    // 150 characters of two bytes each make 300 bytes, so the limit is met in bytes well before
    // 204 characters are reached.
    std::string accents;
    for (int i = 0; i < 150; ++i) {
        accents += "\xC3\xA9";
    }
    struct SCase
    {
        std::string name;
        std::string file;   // under Units; "" when only its length and form are checked
    };
    // A dot becomes an underscore and a colon becomes a space and a dash. In "Lord: Ash" the space
    // after the colon stays, giving "Lord - Ash"; "v1.2:beta" has none there, giving "v1_2 -beta".
    const SCase cases[] = {
        {"Ash.Ember", "Ash_Ember.xml"},
        {"Lord: Ash", "Lord - Ash.xml"},
        {"v1.2:beta", "v1_2 -beta.xml"},
        {longA, ""},
        {longB, ""},
        {accents, ""},
    };
    std::vector<std::string> paths;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // The path is worked out apart from the write below, and the existence check then proves
        // that WriteDesignFile uses the same rule.
        const std::string path = CUnitType::MakeDesignFilePath(m_User.Path().c_str(), c.name.c_str());
        const std::string file = fs::path(path).filename().string();
        if (!c.file.empty()) {
            EXPECT_EQ(file, c.file);
        } else {
            // A shortened name is the kept part, an underscore, eight characters and ".xml". Those
            // last 13 bytes leave at most 204 - 13 = 191 for the kept part; as 191 is odd, a blunt
            // cut there would split a two-byte character.
            EXPECT_LE(file.size(), 204u);
            EXPECT_EQ(file.substr(file.size() - 4), ".xml");
            // Never cut inside a character: the kept part ends with a whole one.
            EXPECT_EQ(file[file.size() - 13], '_');
            // In UTF-8 a byte whose top two bits are both set starts a longer character. As the
            // last kept byte it would have lost the rest: C3 fails this test, while A9 passes.
            EXPECT_NE(static_cast<unsigned char>(file[file.size() - 14]) & 0xC0u, 0xC0u);
        }
        // The same type is written under each name, so the name argument and not the type's
        // internal name decides the file.
        EXPECT_EQ(pike->WriteDesignFile(m_User.Path().c_str(), c.name.c_str(), 0), S_OK);
        EXPECT_TRUE(DesignFileExists(path));
        paths.push_back(path);
    }
    // Two long names alike for 299 characters still get two files.
    EXPECT_NE(paths[3], paths[4]);
    // Counting the folder shows that no case overwrote another's file and that the writer left no
    // additional file behind.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_User.File("Units"))) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, std::size(cases));
}

TEST_F(UnitDesignFilesTest, HandEditedFileDropsWhatIsUnknown)
{
    // Known items stay; an unknown item, perk or element is dropped with a
    // warning naming it, and the rest of the design is read.
    m_User.Write("Units/Edited.xml",
                 "<?xml version='1.0' encoding='ISO-8859-1'?><UnitTypes><UnitType InternalName='Edited'>"
                 "<DisplayName>Edited</DisplayName><UserDesigned>true</UserDesigned>"
                 "<Equipment>Blade</Equipment><Equipment>Item_Nowhere</Equipment>"
                 "<SelectedAbilityBonusOption>Option_Brave</SelectedAbilityBonusOption>"
                 "<SelectedAbilityBonusOption>Option_Nowhere</SelectedAbilityBonusOption>"
                 "<Bogus>1</Bogus></UnitType></UnitTypes>");
    // The log has to exist before the load, because the warnings are given while the file is read.
    CTestLog log;
    // The result is not the number of designs read: it is 0 here although one design gets
    // registered.
    EXPECT_EQ(LoadUserUnitDesigns(m_User.Path()), 0u);
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> edited = Find("Edited");
    ASSERT_TRUE(edited);
    // This file says "true" where the other tests say "1"; both mark a player's design.
    EXPECT_EQ(edited->IsUserDesigned(), 1);
    ASSERT_EQ(edited->GetEquipmentCount(), 1);
    EXPECT_EQ(edited->GetAbilityBonusOptionCount(), 1);
    EXPECT_TRUE(edited->HasSelectedAbilityBonusOption("Option_Brave"));
    for (const char* dropped : {"Item_Nowhere", "Option_Nowhere", "Bogus"}) {
        EXPECT_GE(log.Count(dropped), 1u) << dropped << " in\n" << log.Read();
    }
    // Dropped entries must be reported below error level, since one stale name does not make the
    // design unusable.
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

TEST_F(UnitDesignFilesTest, RetiringDeletesTheDesignsOwnFilesOnly)
{
    // The design's picture, and pictures it must not touch: a shipped one,
    // one another type names too, names that climb out or are absolute.
    const std::string outside = m_User.Write("Outside.png", "png");
    struct SCase
    {
        const char* name;
        std::string picture;           // the medallion's name
        std::string madeAt;            // the file made for it under the user folder ("" none)
        bool deleted;
    };
    // The first three rows spell one file in three ways. The shipped row puts a player's file of
    // the same name in Units/Icons, which must stay because the medallion refers to the gfx
    // folder.
    const SCase cases[] = {
        {"own bare name", "Mine.png", "Units/Icons/Mine.png", true},
        {"own folder form", "Units\\Icons\\Mine.png", "Units/Icons/Mine.png", true},
        {"own Icons form", "icons/Mine.png", "Units/Icons/Mine.png", true},
        {"shipped", "gfx/Medallions/Mine.png", "Units/Icons/Mine.png", false},
        {"shared with a built-in type", "Shared.png", "Units/Icons/Shared.png", false},
        {"climbs out", "../../Outside.png", "", false},
        {"absolute", outside, "", false},
        {"none", "", "", false},
    };
    // This type names gfx/Medallions/Shared.png while the design names just "Shared.png". The
    // equal file name is enough to keep the player's picture.
    const char* const BUILTIN = "<UnitTypes><UnitType InternalName='Builtin'><Medallions "
                                "InternalName='Builtin_Medallions'><Default>gfx/Medallions/Shared.png</Default>"
                                "</Medallions></UnitType></UnitTypes>";
    ReadXml(BUILTIN);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends the design's reference before ResetDefinitions clears the
            // registries.
            SmartPtr<CUnitType> design = MakeDesign("Design_Retired", c.picture);
            ASSERT_TRUE(design);
            ASSERT_EQ(design->WriteDesignFile(m_User.Path().c_str(), design->GetInternalName(), 1), S_OK);
            const std::string file = m_User.File("Units/Design_Retired.xml");
            // The picture must be on disk before the design is retired, otherwise the result could
            // not report its deletion.
            const std::string made = c.madeAt.empty() ? std::string() : m_User.Write(c.madeAt, "png");
            const int32_t result = RetireUnitDesign(*design, m_User.Path());
            EXPECT_EQ(design->GetPendingDeletion(), 1);
            EXPECT_FALSE(DesignFileExists(file));
            // The result is a set of bits: one for the design file, one for the picture. A picture
            // that is kept does not stop the design file from going.
            EXPECT_EQ(result, c.deleted ? RETIRED_DESIGN_FILE | RETIRED_DESIGN_PICTURE : RETIRED_DESIGN_FILE);
            if (!made.empty()) {
                EXPECT_EQ(DesignFileExists(made), !c.deleted);
            }
            EXPECT_TRUE(DesignFileExists(outside));
        }
        // Each case on its own registry: the design and the built-in type anew.
        ResetDefinitions();
        ReadXml(BUILTIN);
    }
}

TEST_F(UnitDesignFilesTest, RetiringWithoutItsFileKeepsThePicture)
{
    // MakeDesign registers the design but writes no file. Retiring then finds nothing to delete,
    // returns 0 and leaves the picture alone, yet still marks the design for deletion.
    SmartPtr<CUnitType> design = MakeDesign("Design_Lost", "Lost.png");
    ASSERT_TRUE(design);
    const std::string picture = m_User.Write("Units/Icons/Lost.png", "png");
    EXPECT_EQ(RetireUnitDesign(*design, m_User.Path()), 0);
    EXPECT_EQ(design->GetPendingDeletion(), 1);
    EXPECT_TRUE(DesignFileExists(picture));

    // A built-in type is never retired here, whatever files match its name.
    ReadXml("<UnitTypes><UnitType InternalName='Militia'><DisplayName>Militia</DisplayName></UnitType></UnitTypes>");
    // Militia has no UserDesigned element. Its file sits exactly where a design of that name would
    // be, so only the missing mark protects it, and here the pending flag stays 0 as well.
    SmartPtr<CUnitType> militia = Find("Militia");
    ASSERT_TRUE(militia);
    ASSERT_EQ(militia->WriteDesignFile(m_User.Path().c_str(), "Militia", 0), S_OK);
    EXPECT_EQ(RetireUnitDesign(*militia, m_User.Path()), 0);
    EXPECT_EQ(militia->GetPendingDeletion(), 0);
    EXPECT_TRUE(DesignFileExists(m_User.File("Units/Militia.xml")));
}

TEST_F(UnitDesignFilesTest, RetiringADesignReadAtStartDeletesTheFileItCameFrom)
{
    // A file renamed by hand: the design is read from it, so it goes too.
    m_User.Write("Units/My Old Name.xml", "<UnitTypes><UnitType InternalName='Design_Renamed'>"
                                          "<UserDesigned>1</UserDesigned></UnitType></UnitTypes>");
    ASSERT_EQ(LoadUserUnitDesigns(m_User.Path()), 0u);
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> design = Find("Design_Renamed");
    ASSERT_TRUE(design);
    // A path built from the internal name would be Units/Design_Renamed.xml and miss this file.
    // The design has no medallion, so only the file bit is set.
    EXPECT_EQ(RetireUnitDesign(*design, m_User.Path()), RETIRED_DESIGN_FILE);
    EXPECT_FALSE(DesignFileExists(m_User.File("Units/My Old Name.xml")));
}

TEST_F(UnitDesignFilesTest, OnlyPlainFilesOfTheIconsFolderArePictures)
{
    m_User.Write("Units/Icons/Mine.png", "png");
    m_User.Write("Elsewhere/Mine.png", "png");
    std::error_code error;
    // Creating a link may be refused, on Windows for want of a privilege; the error is then
    // ignored and Link.png is just missing, which gives the same expected result. Where the link
    // is made, its target exists, so following it would wrongly find a picture.
    fs::create_symlink(m_User.File("Elsewhere/Mine.png"), m_User.File("Units/Icons/Link.png"), error);
    struct SCase
    {
        const char* picture;
        bool found;
    };
    // The folder prefix may be left out, shortened to Icons, written in either case and with
    // either slash. Dot segments are refused, not resolved: "./Mine.png" fails although Mine.png
    // is there. "Units/Icons/" leaves no file name.
    const SCase cases[] = {
        {"Mine.png", true},        {"UNITS/icons/Mine.png", true}, {"Icons\\Mine.png", true},
        {"Elsewhere/Mine.png", false}, {"Units/Icons/../Mine.png", false}, {"./Mine.png", false},
        {"/Mine.png", false},      {"C:Mine.png", false},          {"Missing.png", false},
        {"Link.png", false},       {"", false},                    {"Units/Icons/", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string found = FindDesignPicturePath(m_User.Path(), c.picture);
        EXPECT_EQ(!found.empty(), c.found) << found;
    }
    // Without a user folder there is no picture, rather than a search relative to the current
    // directory.
    EXPECT_EQ(FindDesignPicturePath("", "Mine.png"), "");
}

/*
 * Checks an effect trigger definition in three ways: text fields set by name and read back, a
 * binary record saved and loaded through a CSaveArchive, and an XML file written to disk. The
 * tests fill a trigger through SetField and then look at its getters, its saved bytes or its XML
 * text. They share no state, so they can run in any order.
 */
#include "engine/EffectTriggerDef.h"

#include "engine/Core/SaveArchive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Returns a copy of the bytes, so the result does not depend on the local writer, which is gone
// when the function returns.
std::vector<uint8_t> SaveRecord(CEffectTriggerDef& trigger)
{
    CSaveArchive writer("trigger", 1, 0, 1);
    EXPECT_EQ(trigger.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST(EffectTriggerDef, ReadsItsFieldsInAnyLetterCase)
{
    CEffectTriggerDef trigger;
    EXPECT_EQ(trigger.SetField("internalname", "Glow"), 1);
    EXPECT_EQ(trigger.SetField("EFFECTNAME", "Fx_Glow"), 1);
    EXPECT_EQ(trigger.SetField("LocalPosition", "1.5,2,-3"), 1);
    // Only the first 30 characters count; a missing number reads 0.
    EXPECT_EQ(trigger.SetField("LocalTarget", "4,                            5"), 1);
    EXPECT_EQ(trigger.SetField("Scale", "0.25"), 1);
    EXPECT_EQ(trigger.SetField("SpawnOnCreation", "1"), 1);
    // A name the trigger does not know is answered with 0, so a caller can tell it from a field
    // that was taken.
    EXPECT_EQ(trigger.SetField("Colour", "red"), 0);
    const SEffectTriggerData& data = trigger.GetData();
    EXPECT_EQ(data.name, "Glow");
    EXPECT_STREQ(trigger.GetInternalName(), "Glow");
    EXPECT_EQ(data.effectName, "Fx_Glow");
    EXPECT_FLOAT_EQ(data.localPosition[0], 1.5f);
    EXPECT_FLOAT_EQ(data.localPosition[1], 2.0f);
    EXPECT_FLOAT_EQ(data.localPosition[2], -3.0f);
    EXPECT_FLOAT_EQ(data.localTarget[0], 4.0f);
    EXPECT_FLOAT_EQ(data.localTarget[1], 0.0f);
    EXPECT_FLOAT_EQ(data.scale, 0.25f);
    EXPECT_EQ(trigger.GetSpawnOnCreation(), 1);
}

TEST(EffectTriggerDef, ArchiveRecordRoundTripsAndAShortOneFails)
{
    CEffectTriggerDef trigger;
    trigger.SetInternalName("Sparks", 1);
    trigger.SetField("InternalName", "Sparks");
    trigger.SetField("EffectName", "Fx_Sparks");
    trigger.SetField("LocalPosition", "1,2,3");
    trigger.SetField("LocalTarget", "4,5,6");
    trigger.SetField("Scale", "2");
    trigger.SetField("IndefiniteRepeat", "1");
    trigger.SetField("SpawnOnCreation", "1");
    const std::vector<uint8_t> bytes = SaveRecord(trigger);

    CSaveArchive reader("trigger", 1, 0, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    CEffectTriggerDef read;
    ASSERT_EQ(read.Load(&reader), 1);
    // Saving the loaded trigger again and comparing bytes covers each field that Save writes, with
    // no need to list them here.
    EXPECT_EQ(SaveRecord(read), bytes);

    CSaveArchive shortReader("trigger", 1, 0, 0);
    // Dropping the last 3 bytes leaves the start of the record intact, so Load has to notice the
    // end while it reads.
    ASSERT_EQ(shortReader.OpenFromMemory(bytes.data(), bytes.size() - 3, 0, 1), 1);
    CEffectTriggerDef cut;
    EXPECT_EQ(cut.Load(&shortReader), 0);
    EXPECT_EQ(cut.Load(nullptr), 0);
}

TEST(EffectTriggerDef, WritesItsOwnFileOnlyWhenAllowed)
{
    // The process id in the name keeps test runs going on at the same time from meeting the same
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("effect_trigger_" + std::to_string(::getpid()) + ".xml");
    CEffectTriggerDef trigger;
    trigger.SetField("InternalName", "Mist");
    trigger.SetField("EffectName", "Fx_Mist");
    trigger.SetField("LocalTarget", "0,1,0");
    ASSERT_EQ(trigger.WriteXML(path.c_str(), 0), S_OK);
    // The same call now finds the file made by the first one, and with 0 as second argument it
    // refuses to replace it.
    EXPECT_EQ(trigger.WriteXML(path.c_str(), 0), E_FAIL);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<EffectTriggers>"), std::string::npos);
    EXPECT_NE(text.str().find("<EffectTrigger InternalName=\"Mist\">"), std::string::npos);
    EXPECT_NE(text.str().find("<LocalTarget>0.000000,1.000000,0.000000</LocalTarget>"), std::string::npos);
    std::filesystem::remove(path);
}

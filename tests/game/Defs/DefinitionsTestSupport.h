#pragma once

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/multiplayer/MapManager.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The registry with its factory installed and every list empty, for one
// test; whatever the test loaded is unloaded again afterwards.
class CDefinitionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        ResetDefinitions();
    }

    void TearDown() override
    {
        ResetDefinitions();
        SetDataDefFactory(m_PreviousFactory);
    }

    static void ResetDefinitions()
    {
        UnloadAllDefinitions();
        // The one type without a destroy pass besides the global record.
        if (IDataDefTypeList* wildlands = GetDataDefTypeListByTag("WildlandsType")) {
            wildlands->DestroyPass();
        }
        // The map manager keeps its records over an unload, as in a run.
        if (MapManager* maps = GetMapManager()) {
            maps->ReleaseMaps();
        }
        ReleaseGlobalDefs();
        SetDataDefCreationCounters({});
    }

    static void ReadXml(const std::string& text, const char* source = "test.xml")
    {
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), source, nullptr, nullptr, 0), S_OK);
    }

    static size_t CountOf(const char* tag)
    {
        IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
        return list != nullptr ? list->GetCount() : 0;
    }

    // The listed definitions of a tag, borrowed.
    static std::vector<CDataDefObject*> ListOf(const char* tag)
    {
        std::vector<CDataDefObject*> definitions;
        if (IDataDefTypeList* list = GetDataDefTypeListByTag(tag)) {
            list->CollectDefinitions(definitions);
        }
        return definitions;
    }

    static CGenericDataDef* FindGeneric(const char* tag, const char* name)
    {
        for (CDataDefObject* definition : ListOf(tag)) {
            if (definition->GetNameHash() == HashDefName(name)) {
                return dynamic_cast<CGenericDataDef*>(definition);
            }
        }
        return nullptr;
    }

private:
    DataDefFactoryFn m_PreviousFactory = nullptr;
};

// As CDefinitionsTest, with "AnimationPack" given generic definitions in a
// list of the registry's own for the test, as a listed tag without a class
// gets: the tests of generic definitions and of what the registry and the
// loaders do with any listed type use that tag. The pack list is put back
// afterwards.
class CGenericListedDefinitionsTest : public CDefinitionsTest
{
protected:
    static constexpr const char* GENERIC_LISTED_TAG = "AnimationPack";

    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        RegisterDataDefClass(GENERIC_LISTED_TAG, &CreateGenericDataDef, &ReleaseGenericDataDefChildren);
    }

    void TearDown() override
    {
        CDefinitionsTest::TearDown();
        RegisterDataDefTypeList(GENERIC_LISTED_TAG, CreateAnimationPackDefList());
    }
};

// A file of the installed data folder, Data/<name>; empty when it cannot be
// read, which the caller's own checks then report.
inline std::string ReadDataFile(const char* name)
{
    std::ifstream file(std::string(GetTestDataDir()) + "/Data/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A stream of the definition version written by the callback, opened for
// reading as the image loader opens one.
template <class Writer>
std::unique_ptr<CSaveArchive> MakeReadableStream(Writer write, int32_t version = DEFINITION_STREAM_VERSION)
{
    CSaveArchive writer("test stream", version, DEFINITION_STREAM_BUILD_NUMBER, 1);
    write(writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(writer.GetBuffer(&bytes, &length), 1);
    auto reader = std::make_unique<CSaveArchive>("test stream", DEFINITION_STREAM_VERSION,
                                                 DEFINITION_STREAM_BUILD_NUMBER, 0);
    EXPECT_EQ(reader->OpenFromMemory(bytes, length, 0, 1), 1);
    return reader;
}

// Everything a definition shows to the rest of the game, children included:
// what a round trip must keep.
// The source file may be left out, for definitions read from another file.
inline std::string DescribeDefinition(const CDataDefObject& definition, bool withSource = true)
{
    std::string text = std::string(definition.GetTagName()) + "|" + std::to_string(definition.GetTypeID());
    text += "|" + std::to_string(definition.GetSequenceNumber()) + "|" + definition.GetInternalName();
    text += "|" + std::to_string(definition.GetNameHash()) + "|" + (withSource ? definition.GetSourceFile() : "");
    text += "{";
    if (const auto* generic = dynamic_cast<const CGenericDataDef*>(&definition)) {
        for (const CGenericDataDef::SEntry& entry : generic->GetEntries()) {
            text += entry.child != nullptr ? DescribeDefinition(*entry.child, withSource)
                                           : entry.name + "=" + entry.value;
            text += ";";
        }
    }
    return text + "}";
}

// Every listed definition in registry and list order.
inline std::vector<std::string> DescribeAllDefinitions()
{
    std::vector<std::string> lines;
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        std::vector<CDataDefObject*> definitions;
        if (IDataDefTypeList* list = GetDataDefTypeList(rows[i].typeID)) {
            list->CollectDefinitions(definitions);
        }
        for (CDataDefObject* definition : definitions) {
            lines.push_back(DescribeDefinition(*definition));
        }
    }
    return lines;
}

// The all-definitions stream of what is loaded now.
inline std::vector<uint8_t> CaptureAllDefinitions()
{
    CSaveArchive archive("capture", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(SaveAllDefinitions(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

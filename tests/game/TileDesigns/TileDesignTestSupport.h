#pragma once

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Definitions loaded with the four sample prop models, and the design
// manager's linking of what XML staged.
class CTileDesignTest : public CDefinitionsTest
{
protected:
    static void LoadSampleProps()
    {
        ReadXml("<PropModelTypes>"
                "<PropModelType InternalName='Prop_Boulder'><DisplayName>Boulder</DisplayName>"
                "<Thumb>boulder.png</Thumb></PropModelType>"
                "<PropModelType InternalName='Prop_Lantern'><DisplayName>Lantern</DisplayName></PropModelType>"
                "<PropModelType InternalName='Prop_Shrine_Lantern'><DisplayName>Shrine Lantern</DisplayName>"
                "</PropModelType>"
                "<PropModelType InternalName='Prop_Crate'><DisplayName>Crate</DisplayName></PropModelType>"
                "</PropModelTypes>",
                "props.xml");
    }

    // The manager's linking of what XML staged.
    static void LinkStaged() { CTileDesignManager::LinkStagedElements(); }

    // Borrowed from the registry; null when no design of that name is loaded.
    static CTileDesign* FindDesign(const char* name)
    {
        CTileDesign* design = FindTileDesign(name);
        if (design != nullptr) {
            design->Release();
        }
        return design;
    }

    // The design's element as the writer prints it.
    static std::string WriteElement(CTileDesign& design)
    {
        CXMLFileCreator writer("TileDesigns");
        design.WriteXMLElement(writer, writer.AddElement(pugi::xml_node(), CTileDesign::TAG));
        std::string text;
        EXPECT_EQ(writer.WriteToText(text), S_OK);
        return text;
    }

    static std::vector<uint8_t> SaveRecord(CDataDefObject& definition)
    {
        CSaveArchive writer("design", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
        EXPECT_EQ(definition.Save(&writer), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // A reader over the bytes (header included), as the image loader opens one.
    static std::unique_ptr<CSaveArchive> OpenRecord(const std::vector<uint8_t>& bytes)
    {
        auto reader = std::make_unique<CSaveArchive>("design", DEFINITION_STREAM_VERSION,
                                                     DEFINITION_STREAM_BUILD_NUMBER, 0);
        EXPECT_EQ(reader->OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        return reader;
    }
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/*
 * Feeds cut scene XML and binary records through the definition loaders and checks both the
 * definitions and the engine objects made from them. ReadXml fills the definition lists, a Find
 * function hands a definition back by name, and CreateCutScene or CreateObject turns it into a
 * runtime scene or object. The record tests go the other way: they write a definition to a memory
 * archive, read it into a fresh object and compare bytes or fields. The lists are shared state, so
 * a definition can be found after ReadXml until UnloadAllDefinitions empties them.
 */
#include "game/Defs/CutScene/CutSceneCameraData.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/CutScene/CutSceneDataPack.h"
#include "game/Defs/CutScene/CutSceneObjectData.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutScene.h"
#include "engine/CutSceneCamera.h"
#include "engine/CutSceneObject.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Adds a loader for a single cut scene to the common definitions fixture.
class CutSceneDataTest : public CDefinitionsTest
{
protected:
    // Wraps the elements in one CutScene, loads it and looks it up again by its name. The result
    // is empty when the lookup finds nothing, so callers assert it before use. A test that loads a
    // second cut scene passes another name, because the first one is still listed and the lookup
    // goes by name alone.
    static SmartPtr<CCutSceneData> LoadOne(const std::string& elements, const char* name = "Stage")
    {
        ReadXml(std::string("<CutScenes><CutScene InternalName='") + name + "'>" + elements +
                "</CutScene></CutScenes>");
        SmartPtr<CCutSceneData> data;
        data.Attach(FindCutSceneDataByName(name));
        return data;
    }
};

// The record of one definition as written at a stream version.
template <class T>
std::vector<uint8_t> WriteCutSceneRecord(T& definition, int32_t version)
{
    // The last argument selects the direction: 1 here to write, 0 in the archives that are read.
    CSaveArchive writer("record", version, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(definition.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    // The bytes are copied while the writer still exists, so the result does not depend on the
    // archive's own buffer.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Loads a record into a definition and returns the result of Load, or 0 when the archive does not
// accept the bytes, so both failures look the same to a caller. The version has to be the one the
// record was written at, because the archive is told it rather than finding it here.
template <class T>
int ReadCutSceneRecord(T& definition, const std::vector<uint8_t>& bytes, int32_t version)
{
    CSaveArchive reader("record", version, DEFINITION_STREAM_BUILD_NUMBER, 0);
    if (reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0) {
        return 0;
    }
    return definition.Load(&reader);
}

// One stage with an object and two cameras, and one pack with two sub-packs. Letter case varies
// between the places that refer to each other: the active camera is "close" while the camera is
// "Close", and the type MOUNTED is later asked for as "mounted". "Ride" names no cut scene in this
// text, which does no harm to a pack lookup, since that returns just the name.
const char* const CUTSCENE_TEST_FILE =
    "<CutScenes>"
    "<CutScene InternalName='Stage'><ActiveCamera>close</ActiveCamera>"
    "<CutSceneObject InternalName='Hero'><Type>Character</Type><Model>Knight.x</Model><Scale>2,2,2</Scale>"
    "</CutSceneObject>"
    "<CutSceneCamera InternalName='Wide'><FOV>1</FOV></CutSceneCamera>"
    "<CutSceneCamera InternalName='Close'><NearPlane>2</NearPlane></CutSceneCamera>"
    "</CutScene>"
    "<CutSceneDataPack InternalName='Pack'>"
    "<CutSceneDataSubPack InternalName='A'><Type>Infantry</Type><CutSceneName>Stage</CutSceneName>"
    "</CutSceneDataSubPack>"
    "<CutSceneDataSubPack InternalName='B'><Type>MOUNTED</Type><CutSceneName>Ride</CutSceneName>"
    "</CutSceneDataSubPack>"
    "</CutSceneDataPack>"
    "</CutScenes>";
} // namespace

// The expected counts, names and numbers mirror CutScenes.xml, so an edit to that file needs the
// matching edit here. Definitions come from the Find functions and runtime scenes from
// CreateCutSceneByName; both give null for a name that is not there.
TEST_F(CutSceneDataTest, SampleFileBuildsItsCutScenes)
{
    ReadXml(ReadDataFile("CutScenes.xml"), "CutScenes.xml");
    // The unit window's, the walker's, the sovereign choice's, the unit
    // views', the design page's and the designs list's, the level-up
    // window's, the message window's, the diplomacy screen's two halls, the
    // research popup's study, the dynasty page's table and member view, the
    // trade window's shop and the sovereign creator's four stages.
    ASSERT_EQ(CountOf("CutScene"), 18u);
    ASSERT_EQ(CountOf("CutSceneDataPack"), 2u);
    SmartPtr<CCutSceneData> data;
    // The stage is asked for in small letters here and as CutScene_UnitStage further down; both
    // spellings have to reach it.
    data.Attach(FindCutSceneDataByName("cutscene_unitstage"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetObjects().size(), 2u);
    ASSERT_EQ(data->GetCameras().size(), 1u);
    EXPECT_FLOAT_EQ(data->GetAmbientLight().r, 96.0f / 255.0f);
    EXPECT_FLOAT_EQ(data->GetLightDirection().z, 0.6f);
    EXPECT_FLOAT_EQ(data->GetCameras()[0]->GetFieldOfView(), 0.6f);

    // The walker's meadow: a backdrop, the walker, a tree, smoke; the side
    // camera of two starts active.
    SmartPtr<CCutScene> walker;
    walker.Attach(CreateCutSceneByName("WalkerScene"));
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->GetActiveCamera(), 1);
    ASSERT_EQ(walker->GetCameras().size(), 2u);
    EXPECT_EQ(walker->GetCameras()[0]->GetName(), "Front");
    EXPECT_FLOAT_EQ(walker->GetCameras()[1]->GetPosition().x, -7.0f);
    EXPECT_FLOAT_EQ(walker->GetDiffuseLight().g, 244.0f / 255.0f);
    const auto& objects = walker->GetObjects();
    ASSERT_EQ(objects.size(), 4u);
    const int32_t types[] = {CUTSCENE_OBJECT_BACKGROUND, CUTSCENE_OBJECT_CHARACTER, CUTSCENE_OBJECT_STATIC_MODEL,
                             CUTSCENE_OBJECT_PARTICLES};
    // Objects are compared by position, so their order in the scene matters as well as their
    // kinds. The size check above keeps the index inside types.
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->GetType(), types[i]) << i;
    }
    const auto* figure = dynamic_cast<const CCutSceneObjectCharacter*>(objects[1]);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetModelName(), "Gfx/Models/Walker.hkb");
    EXPECT_FLOAT_EQ(figure->GetWorldMatrix().m[14], 2.0f);
    EXPECT_EQ(CreateCutSceneByName("NoSuchScene"), nullptr);

    SmartPtr<CCutSceneDataPack> pack;
    pack.Attach(FindCutSceneDataPackByName("CutScenePack_Units"));
    ASSERT_TRUE(pack);
    struct SCase { const char* type; const char* cutScene; };
    // A sub-pack is found by its type without regard to letter case. A type that no sub-pack has,
    // such as Flying, gives null, and so does a null type.
    const SCase cases[] = {
        {"Mounted", "CutScene_UnitStage"}, {"MOUNTED", "CutScene_UnitStage"}, {"infantry", "CutScene_UnitStage"},
        {"Flying", nullptr}, {nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type != nullptr ? c.type : "null");
        const char* found = pack->GetCutSceneNameByType(c.type);
        // EXPECT_STREQ takes null on either side: two nulls are equal, and null differs from any
        // string, even an empty one. The rows that expect nothing therefore need no branch.
        EXPECT_STREQ(found, c.cutScene);
    }
    // The unit views' default pack names a stage for each kind of view; the
    // info card's has a camera for riders.
    SmartPtr<CCutSceneDataPack> views;
    views.Attach(FindCutSceneDataPackByName("DefaultUnitCutscenePack"));
    ASSERT_TRUE(views);
    EXPECT_STREQ(views->GetCutSceneNameByType("InfoCardCutScene"), "InfoCardCutScene");
    EXPECT_STREQ(views->GetCutSceneNameByType("ChooseSovereignScene"), "ChooseSovereignScene");
    SmartPtr<CCutScene> card;
    card.Attach(CreateCutSceneByName("InfoCardCutScene"));
    ASSERT_TRUE(card);
    // The scene starts on camera 0, so the step to index 1 shows that the name was matched. Had
    // the starting camera been the riders' one already, the switch would prove nothing.
    EXPECT_EQ(card->GetActiveCamera(), 0);
    card->SetActiveCameraByName("MountedCamera");
    EXPECT_EQ(card->GetActiveCamera(), 1);
    // The dynasty page's table is light only (the page's own camera frames
    // the tree); its member view has a camera for riders as the card has.
    SmartPtr<CCutScene> table;
    table.Attach(CreateCutSceneByName("FamilyTree_Table"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->GetCameras().empty());
    EXPECT_TRUE(table->GetObjects().empty());
    SmartPtr<CCutScene> member;
    member.Attach(CreateCutSceneByName("DynastyCutScene"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->GetActiveCamera(), 0);
    member->SetActiveCameraByName("MountedCamera");
    EXPECT_EQ(member->GetActiveCamera(), 1);
    EXPECT_EQ(FindCutSceneDataPackByName("NoSuchPack"), nullptr);
    EXPECT_EQ(FindCutSceneDataByName(nullptr), nullptr);
}

// What the sample stages name is in the install (found as the resource
// index finds files, by path without regard to case): a stage that names a
// missing backdrop, model or effect shows a hole where its object stands.
TEST_F(CutSceneDataTest, EveryFileTheSampleStagesNameIsInTheInstall)
{
    ReadXml(ReadDataFile("CutScenes.xml"), "CutScenes.xml");
    std::set<std::string> installed;
    const std::filesystem::path root(GetTestDataDir());
    std::error_code error;
    // With an error code passed in, a root that cannot be opened yields an end iterator instead of
    // an exception. The set then stays empty, and the expectations below fail with the stage and
    // file they were looking for.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        std::string relative = entry.path().lexically_relative(root).generic_string();
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        std::transform(relative.begin(), relative.end(), relative.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        installed.insert(relative);
    }
    // Brings the name to the same form as the set's keys before looking it up: small letters and
    // forward slashes, so Gfx\Models\Walker.hkb is looked up as gfx/models/walker.hkb. The
    // installed side needs no slash replacement, because generic_string already gives forward
    // slashes.
    const auto expectInstalled = [&installed](const std::string& stage, const std::string& file) {
        std::string key = file;
        std::replace(key.begin(), key.end(), '\\', '/');
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        EXPECT_EQ(installed.count(key), 1u) << stage << " names " << file;
    };
    for (const char* name :
         {"CutScene_UnitStage", "WalkerScene", "ChooseSovereignScene", "ResearchWnd_LevelUp", "ItemShop_K_LowLevel"}) {
        SCOPED_TRACE(name);
        SmartPtr<CCutScene> stage;
        stage.Attach(CreateCutSceneByName(name));
        ASSERT_TRUE(stage);
        for (const CCutSceneObject* object : stage->GetObjects()) {
            // The class decides which getters name files. A tile design also passes as a static
            // model, but its model name is the name of a design rather than a path, so it is
            // excluded by its type.
            if (const auto* backdrop = dynamic_cast<const CCutSceneObjectBackground*>(object)) {
                expectInstalled(name, backdrop->GetImageName());
            } else if (const auto* model = dynamic_cast<const CCutSceneObjectStaticModel*>(object);
                       model != nullptr && object->GetType() != CUTSCENE_OBJECT_TILE_DESIGN) {
                expectInstalled(name, model->GetModelName());
                expectInstalled(name, model->GetEffectName());
            }
        }
    }
}

// Covers loose and missing input in one stage: an element the loader does not know, type words in
// other letter case or outside the vocabulary, and fields left out so that their defaults show.
TEST_F(CutSceneDataTest, FieldsAreReadAsTheDataMeansThem)
{
    SmartPtr<CCutSceneData> data = LoadOne(
        "<DefaultLightAmbient>255, 128, 0</DefaultLightAmbient>"
        "<Ignored>1</Ignored>"
        "<CutSceneObject InternalName='A'><Type>character</Type></CutSceneObject>"
        "<CutSceneObject InternalName='B'><Type>Sculpture</Type><Image>b.png</Image></CutSceneObject>"
        "<CutSceneObject InternalName='C'><Type>TileDesign</Type><TileDesignName>Hut</TileDesignName></CutSceneObject>"
        "<CutSceneObject InternalName='D'><Type>Particles</Type><Effect>Sparks</Effect></CutSceneObject>"
        "<CutSceneCamera InternalName='Plain'><Position>0, 10, -20</Position></CutSceneCamera>");
    ASSERT_TRUE(data);
    // Colour text runs from 0 to 255 and is stored divided by 255, so 128 becomes 0.50196. The
    // text has three components; alpha is then 1.
    const SCutSceneColor& ambient = data->GetAmbientLight();
    EXPECT_FLOAT_EQ(ambient.r, 1.0f);
    EXPECT_NEAR(ambient.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(ambient.b, 0.0f);
    EXPECT_FLOAT_EQ(ambient.a, 1.0f);

    struct SCase { const char* name; int32_t type; const char* resource; };
    // The rows stand in the order of the CutSceneObject elements above and are matched to them by
    // index. The first object has no Model element, hence its empty resource.
    const SCase cases[] = {
        {"word in small letters", CUTSCENE_OBJECT_CHARACTER, ""},
        {"unknown word stays a background", CUTSCENE_OBJECT_BACKGROUND, "b.png"},
        {"tile design", CUTSCENE_OBJECT_TILE_DESIGN, "Hut"},
        {"particles without a scale", CUTSCENE_OBJECT_PARTICLES, "Sparks"},
    };
    ASSERT_EQ(data->GetObjects().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        SmartPtr<CCutSceneObject> object;
        object.Attach(data->GetObjects()[i]->CreateObject());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetType(), cases[i].type);
        // The type has been compared already; the casts choose which getter holds the resource
        // text. The last branch asserts its cast, so an object of some unforeseen class fails the
        // test instead of passing unchecked.
        if (const auto* model = dynamic_cast<const CCutSceneObjectStaticModel*>(object.Get())) {
            EXPECT_EQ(model->GetModelName(), cases[i].resource);
            EXPECT_FLOAT_EQ(model->GetScale().x, 0.0f);   // no "Scale": a model is made with scale 0
        } else if (const auto* particles = dynamic_cast<const CCutSceneObjectParticles*>(object.Get())) {
            EXPECT_EQ(particles->GetEffectName(), cases[i].resource);
            // Unlike a model, a particle object without a "Scale" gets scale 1.
            EXPECT_FLOAT_EQ(particles->GetScale(), 1.0f);
        } else {
            const auto* background = dynamic_cast<const CCutSceneObjectBackground*>(object.Get());
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(background->GetImageName(), cases[i].resource);
        }
    }
    // Made afresh from the definition, since each object of the loop is let go at the end of its
    // pass. Index 2 is the TileDesign element.
    SmartPtr<CCutSceneObject> design;
    design.Attach(data->GetObjects()[2]->CreateObject());
    const auto* tileDesign = dynamic_cast<const CCutSceneObjectTileDesign*>(design.Get());
    ASSERT_NE(tileDesign, nullptr);
    EXPECT_FLOAT_EQ(tileDesign->GetColor(0)->r, 0.0f);
    EXPECT_FLOAT_EQ(tileDesign->GetColor(14)->r, 1.0f);
    // Slot 15 still holds a colour, while 18 is past the end and gives null. Code that takes its
    // index from elsewhere has to check the pointer before reading through it.
    EXPECT_FLOAT_EQ(tileDesign->GetColor(15)->a, 0.0f);
    EXPECT_EQ(tileDesign->GetColor(18), nullptr);

    // This camera sets nothing but its position, so the field of view and both planes checked here
    // are the defaults.
    const CCutSceneCameraData& camera = *data->GetCameras()[0];
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 0.78539819f);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 10.0f);
    EXPECT_FLOAT_EQ(camera.GetFarPlane(), 2000.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().z, -20.0f);
}

// Two rules about building a scene: the active camera is chosen by name with a fallback, and a
// definition whose type stands for no object makes none.
TEST_F(CutSceneDataTest, ActiveCameraAndObjectsWithoutAKindOfTheirOwn)
{
    SmartPtr<CCutSceneData> data = LoadOne(
        "<ActiveCamera>TOP</ActiveCamera>"
        "<CutSceneObject InternalName='Hero'><Type>Character</Type><Model>Knight.x</Model></CutSceneObject>"
        "<CutSceneCamera InternalName='Wide'><FOV>1</FOV></CutSceneCamera>"
        "<CutSceneCamera InternalName='Top'><FOV>1</FOV></CutSceneCamera>");
    ASSERT_TRUE(data);
    // Stored types 4 and 7 come only from a record; neither makes an object.
    for (int32_t type : {4, 7}) {
        std::unique_ptr<CCutSceneObjectData> named(new CCutSceneObjectData());
        named->SetTagName(CCutSceneObjectData::TAG);
        CPropertyBucket bucket;
        bucket.SetIntValue("Type", type);
        CSaveArchive writer("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
        // The qualified call writes just the base part and bypasses the class's own Save. The
        // bucket that follows carries the type under test, which makes a record that the loader
        // reads like a regular one.
        named->CDataDefObject::Save(&writer);
        bucket.Save(&writer);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        const std::vector<uint8_t> record(bytes, bytes + length);
        std::unique_ptr<CCutSceneObjectData> odd(new CCutSceneObjectData());
        // Loading accepts the odd type and keeps it as it is; the refusal comes later, when
        // CreateObject returns null. Whoever calls CreateObject must therefore be ready for null
        // even after a successful load.
        ASSERT_EQ(ReadCutSceneRecord(*odd, record, DEFINITION_STREAM_VERSION), 1);
        EXPECT_EQ(odd->GetObjectType(), type);
        EXPECT_EQ(odd->CreateObject(), nullptr) << type;
    }
    SmartPtr<CCutScene> scene;
    scene.Attach(data->CreateCutScene());
    ASSERT_TRUE(scene);
    // TOP matches the camera named Top without regard to case. It is the second camera, so its
    // index is 1.
    EXPECT_EQ(scene->GetActiveCamera(), 1);
    EXPECT_EQ(scene->GetCameras().size(), 2u);

    SmartPtr<CCutSceneData> unmatched = LoadOne("<ActiveCamera>Nowhere</ActiveCamera>"
                                                "<CutSceneCamera InternalName='Wide'><FOV>1</FOV></CutSceneCamera>",
                                                "Other");
    ASSERT_TRUE(unmatched);
    SmartPtr<CCutScene> other;
    other.Attach(unmatched->CreateCutScene());
    // No camera is called Nowhere, so the scene falls back to its first camera.
    EXPECT_EQ(other->GetActiveCamera(), 0);
}

// A round trip of the whole set: capture, unload, load the capture, capture again. Comparing the
// two captures byte for byte covers whatever is saved without naming the fields one by one.
TEST_F(CutSceneDataTest, ImageReloadsToTheSameDefinitions)
{
    ReadXml(CUTSCENE_TEST_FILE);
    FinishLoadingAllDefinitions();
    const std::vector<uint8_t> before = CaptureAllDefinitions();
    // Unloading comes before the load so that what is found afterwards can come from the image
    // alone and not from the XML read.
    UnloadAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(before.data(), before.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    EXPECT_EQ(CaptureAllDefinitions(), before);
    SmartPtr<CCutSceneDataPack> pack;
    pack.Attach(FindCutSceneDataPackByName("Pack"));
    ASSERT_TRUE(pack);
    EXPECT_STREQ(pack->GetCutSceneNameByType("mounted"), "Ride");
}

// The records carry no field gated by the stream version: a record written
// at an older version reads back whole.
TEST_F(CutSceneDataTest, OlderArchiveReadsEveryRecordWhole)
{
    ReadXml(CUTSCENE_TEST_FILE);
    constexpr int32_t OLDER_VERSION = 150;
    SmartPtr<CCutSceneData> data;
    data.Attach(FindCutSceneDataByName("Stage"));
    SmartPtr<CCutSceneDataPack> pack;
    pack.Attach(FindCutSceneDataPackByName("Pack"));
    ASSERT_TRUE(data && pack);

    std::unique_ptr<CCutSceneData> dataCopy(new CCutSceneData());
    const std::vector<uint8_t> dataBytes = WriteCutSceneRecord(*data, OLDER_VERSION);
    ASSERT_EQ(ReadCutSceneRecord(*dataCopy, dataBytes, OLDER_VERSION), 1);
    // Writing the copy again and comparing bytes catches a field that was saved but not restored,
    // even one with no check of its own here.
    EXPECT_EQ(WriteCutSceneRecord(*dataCopy, OLDER_VERSION), dataBytes);
    EXPECT_EQ(dataCopy->GetCameras().size(), 2u);
    // The definition keeps the camera's name as it was written, not an index and not the spelling
    // of the camera it refers to. The index appears when a scene is made.
    EXPECT_EQ(dataCopy->GetActiveCamera(), "close");

    std::unique_ptr<CCutSceneDataPack> packCopy(new CCutSceneDataPack());
    const std::vector<uint8_t> packBytes = WriteCutSceneRecord(*pack, OLDER_VERSION);
    ASSERT_EQ(ReadCutSceneRecord(*packCopy, packBytes, OLDER_VERSION), 1);
    EXPECT_STREQ(packCopy->GetCutSceneNameByType("INFANTRY"), "Stage");

    std::unique_ptr<CMiniCutSceneData> mini(new CMiniCutSceneData());
    // Field names are matched without regard to case, as the second call shows: its small letters
    // still reach the text tag. Mood is read back through the general values, and the record has
    // to carry it along with the fields that have getters.
    mini->SetField("FirstTimeEncounterCutscene_Kingdom", "Meet_Kingdom");
    mini->SetField("firsttimeencountercutscene_texttag", "Meet_Text");
    mini->SetField("Mood", "Grim");
    std::unique_ptr<CMiniCutSceneData> miniCopy(new CMiniCutSceneData());
    ASSERT_EQ(ReadCutSceneRecord(*miniCopy, WriteCutSceneRecord(*mini, OLDER_VERSION), OLDER_VERSION), 1);
    EXPECT_EQ(miniCopy->GetKingdomCutScene(), "Meet_Kingdom");
    EXPECT_EQ(miniCopy->GetTextTag(), "Meet_Text");
    // The empty default would differ from "Grim", so a value lost on the way fails the comparison.
    EXPECT_STREQ(miniCopy->GetValues().GetTextValue("Mood", ""), "Grim");
}

// A load that fails must return 0 and leave the definition without children, rather than with
// those it had read before the failure.
TEST_F(CutSceneDataTest, HostileOrShortRecordsAreRefusedWhole)
{
    ReadXml(CUTSCENE_TEST_FILE);
    SmartPtr<CCutSceneData> data;
    data.Attach(FindCutSceneDataByName("Stage"));
    SmartPtr<CCutSceneDataPack> pack;
    pack.Attach(FindCutSceneDataPackByName("Pack"));
    ASSERT_TRUE(data && pack);
    const std::vector<uint8_t> dataBytes = WriteCutSceneRecord(*data, DEFINITION_STREAM_VERSION);
    const std::vector<uint8_t> packBytes = WriteCutSceneRecord(*pack, DEFINITION_STREAM_VERSION);

    // The sub-pack count sits right after the pack's base record.
    std::unique_ptr<CCutSceneDataPack> probe(new CCutSceneDataPack());
    const size_t packCountAt = WriteCutSceneRecord(*probe, DEFINITION_STREAM_VERSION).size() - 4;
    std::vector<uint8_t> hostilePack = packBytes;
    const int32_t hostile = 0x7FFFFFFF;
    std::memcpy(hostilePack.data() + packCountAt, &hostile, 4);

    // Set up before the refused reads so that their errors can be counted at the end.
    CTestLog log;
    std::unique_ptr<CCutSceneDataPack> packCopy(new CCutSceneDataPack());
    EXPECT_EQ(ReadCutSceneRecord(*packCopy, hostilePack, DEFINITION_STREAM_VERSION), 0);
    EXPECT_TRUE(packCopy->GetSubPacks().empty());

    // Cut anywhere inside the children, the cut scene keeps none of them.
    for (size_t cut : {dataBytes.size() - 1, dataBytes.size() - 40, dataBytes.size() / 2}) {
        SCOPED_TRACE(cut);
        std::unique_ptr<CCutSceneData> copy(new CCutSceneData());
        const std::vector<uint8_t> shortRecord(dataBytes.begin(), dataBytes.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(ReadCutSceneRecord(*copy, shortRecord, DEFINITION_STREAM_VERSION), 0);
        EXPECT_TRUE(copy->GetObjects().empty());
        EXPECT_TRUE(copy->GetCameras().empty());
    }
    // Four reads are refused above and at least two error lines are asked for, so the test does
    // not fix which of them logs or how often.
    EXPECT_GE(log.Count("ERROR: "), 2u);
}

TEST_F(CutSceneDataTest, DefinitionAWindowHoldsOutlivesTheUnloadingOfAll)
{
    ReadXml(CUTSCENE_TEST_FILE);
    SmartPtr<CCutSceneData> held;
    held.Attach(FindCutSceneDataByName("Stage"));
    ASSERT_TRUE(held);
    // Taken while the definition is still listed, so it includes the reference of the lists
    // besides the holder's. Unloading has to lower it by exactly one.
    const int32_t listed = held->GetRefCount();
    UnloadAllDefinitions();
    // The lists let go of it; the holder's reference keeps it whole.
    EXPECT_EQ(FindCutSceneDataByName("Stage"), nullptr);
    EXPECT_EQ(held->GetRefCount(), listed - 1);
    EXPECT_STREQ(held->GetInternalName(), "Stage");
    SmartPtr<CCutScene> scene;
    scene.Attach(held->CreateCutScene());
    EXPECT_TRUE(scene);
}

/*
 * Checks two kinds of attachment definition from XML text through typed fields to a saved image
 * and back, and for effects on to a node in the scene. XML cases install a temporary definition
 * factory, run the real loader on a text held in memory and take over the one object it yields,
 * which the test must release. Image cases save to a byte vector, load into a fresh object and
 * compare both fields and bytes. The two kinds differ on unknown tags: effect attachments accept
 * them, gfx attachments refuse them. The scene case swaps in a recording sink and compares its
 * call log with an exact list.
 */
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/GfxAttachment.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Makes the two attachment classes for top-level elements of their tags,
// for one scope; the loader hands them back with the factory's reference.
class CScopedAttachmentFactory
{
public:
    // The member initializer reads the current factory before the body replaces it. In the other
    // order the destructor would put Create back instead of the factory that was there before.
    CScopedAttachmentFactory() : m_Previous(GetDataDefFactory()) { SetDataDefFactory(&Create); }
    ~CScopedAttachmentFactory() { SetDataDefFactory(m_Previous); }
    // A copy would restore the saved factory a second time when it dies, possibly over one
    // installed since, so copying is ruled out.
    CScopedAttachmentFactory(const CScopedAttachmentFactory&) = delete;
    CScopedAttachmentFactory& operator=(const CScopedAttachmentFactory&) = delete;

private:
    // Static, so that its address can serve as the plain function pointer the factory hook takes.
    // The tag match is case-sensitive, unlike the field tags inside an element, and any other tag
    // yields nullptr.
    static CDataDefObject* Create(const char* tag, const char* name, CDataDefObject*)
    {
        CDataDefObject* def = nullptr;
        if (std::strcmp(tag, CEffectAttachment::TAG) == 0) {
            def = new CEffectAttachment();
        } else if (std::strcmp(tag, CGfxAttachment::TAG) == 0) {
            def = new CGfxAttachment();
        } else {
            return nullptr;
        }
        // Not kept alive: the test's last release frees it.
        def->SetKeepAlive(0);
        def->SetTagName(tag);
        def->SetInternalName(name, 0);
        // This is the reference that travels through the loader into the result vector and ends
        // with the Release in the test.
        def->AddRef();
        return def;
    }

    DataDefFactoryFn m_Previous;
};

// The one definition an XML text holds, with the loader's reference.
template <class T>
T* ReadAttachmentXml(const std::string& text)
{
    // Lives until the function returns, so the whole load runs with the test factory and the
    // previous one is back before the caller looks at the result.
    CScopedAttachmentFactory factory;
    std::vector<CDataDefObject*> read;
    EXPECT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "test.xml", nullptr, &read, 0), S_OK);
    EXPECT_EQ(read.size(), 1u);
    // The caller gets just the first definition. If the count check above failed because there
    // were more, the extra ones are released here, since nobody else would hold them.
    for (size_t i = 1; i < read.size(); ++i) {
        read[i]->Release();
    }
    // The cast is unchecked: T has to be the class the factory makes for the root tag of the text.
    // An empty result gives nullptr, which callers catch with ASSERT_NE before using it.
    return read.empty() ? nullptr : static_cast<T*>(read[0]);
}

// Compares with a tolerance of a few float steps, as the values come from parsed decimal text.
void ExpectAttachmentVector(const SDefVector3& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

// Compares floats exactly, not within a tolerance: an image should carry the stored values over
// unchanged, so any difference is an error.
void ExpectSameEffectAttachment(const CEffectAttachment& a, const CEffectAttachment& b)
{
    EXPECT_STREQ(a.GetInternalName(), b.GetInternalName());
    EXPECT_EQ(a.GetAttachmentPoint(), b.GetAttachmentPoint());
    EXPECT_EQ(a.GetEffectName(), b.GetEffectName());
    EXPECT_EQ(a.GetEffectPosition(), b.GetEffectPosition());
    EXPECT_EQ(a.GetEffectScale(), b.GetEffectScale());
    EXPECT_EQ(a.GetEffectRotation(), b.GetEffectRotation());
    EXPECT_EQ(a.GetEffectLODLevel(), b.GetEffectLODLevel());
    EXPECT_EQ(a.GetDetailedViewOnly(), b.GetDetailedViewOnly());
}
} // namespace

// Every key, any letter case; degrees become radians; an unknown key is
// taken and changes nothing.
TEST(EffectAttachment, XmlFillsEveryField)
{
    // Pins the values of an untouched object first. The XML below sets scale, level and detailed
    // view to something else, so a key that was ignored would show up as a default.
    CEffectAttachment defaults;
    EXPECT_EQ(defaults.GetEffectScale(), 1.0f);
    EXPECT_EQ(defaults.GetEffectLODLevel(), -1);
    EXPECT_EQ(defaults.GetDetailedViewOnly(), 1);
    EXPECT_FALSE(defaults.HasEffect());

    // The effectscale tag is in lower case to prove that letter case does not matter, and Shimmer
    // is a tag the class does not know.
    CEffectAttachment* glow = ReadAttachmentXml<CEffectAttachment>(
        "<EffectAttachment InternalName='Glow'><Attachment>RightHand</Attachment>"
        "<EffectName>Sparks</EffectName><EffectPosition>1.5, -2</EffectPosition><effectscale>0.5</effectscale>"
        "<EffectRotationDeg>90, 0, 180</EffectRotationDeg><EffectLODLevel>2</EffectLODLevel>"
        "<DetailedViewOnly>0</DetailedViewOnly><Shimmer>3</Shimmer></EffectAttachment>");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetAttachmentPoint(), "RightHand");
    EXPECT_EQ(glow->GetEffectName(), "Sparks");
    // The text "1.5, -2" has just two numbers, so z stays 0.
    ExpectAttachmentVector(glow->GetEffectPosition(), 1.5f, -2.0f, 0.0f);
    EXPECT_FLOAT_EQ(glow->GetEffectScale(), 0.5f);
    // 90 degrees times pi / 180 is 1.5707963 and 180 degrees is 3.1415926. The conversion rounds,
    // hence the tolerance, while 0 degrees must give exactly 0.
    EXPECT_NEAR(glow->GetEffectRotation().x, 1.5707963f, 1e-6f);
    EXPECT_EQ(glow->GetEffectRotation().y, 0.0f);
    EXPECT_NEAR(glow->GetEffectRotation().z, 3.1415926f, 1e-6f);
    EXPECT_EQ(glow->GetEffectLODLevel(), 2);
    EXPECT_EQ(glow->GetDetailedViewOnly(), 0);
    // Unknown and null tags both answer 1, which a caller cannot tell from a field that was set.
    // The gfx attachment answers 0 in the same two cases.
    EXPECT_EQ(glow->SetField("Shimmer", "3"), 1);
    EXPECT_EQ(glow->SetField(nullptr, "3"), 1);
    // Radians are kept as given.
    EXPECT_EQ(glow->SetField("EffectRotation", "0.25,,1"), 1);
    // The empty part between the two commas keeps its place: 1 lands in z, not in y.
    ExpectAttachmentVector(glow->GetEffectRotation(), 0.25f, 0.0f, 1.0f);
    glow->Release();
}

// The image keeps every field and writes the same bytes again; an image
// older than the detailed-view word loads with it at 1; a record cut short
// changes nothing.
TEST(EffectAttachment, ImageRoundTripAndOldImages)
{
    // Every field gets a value other than its default, so a field left out of the image would come
    // back different from the source.
    CEffectAttachment source;
    source.SetInternalName("Glow", 0);
    source.SetField("Attachment", "Head");
    source.SetField("EffectName", "Halo");
    source.SetEffectPosition(SDefVector3{0.5f, 1.0f, -3.0f});
    source.SetField("EffectScale", "2.5");
    source.SetEffectRotation(SDefVector3{0.1f, 0.2f, 0.3f});
    source.SetField("EffectLODLevel", "3");
    source.SetField("DetailedViewOnly", "0");
    const std::vector<uint8_t> bytes = SaveToBytes(source, TEST_ARCHIVE_VERSION);
    CEffectAttachment loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    ExpectSameEffectAttachment(loaded, source);
    // Saving the loaded object again also catches differences the getters do not show, such as a
    // change in the order or number of words written.
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), bytes);

    // The last word is the detailed-view word: gone in a version-77 image.
    std::vector<uint8_t> old = SaveToBytes(source, CEffectAttachment::VERSION_DETAILED_VIEW_ONLY - 1);
    // Saving under the version before the word was added still writes the word, so its 4 bytes are
    // cut off by hand to get the older layout.
    old.resize(old.size() - 4);
    CEffectAttachment fromOld;
    ASSERT_EQ(LoadFromBytes(fromOld, old), 1);
    // The source holds 0 here, so the 1 cannot have come from the image. The level of 3, the field
    // checked next, shows that the words before the missing one were still read.
    EXPECT_EQ(fromOld.GetDetailedViewOnly(), 1);
    EXPECT_EQ(fromOld.GetEffectLODLevel(), 3);

    CEffectAttachment refused;
    // With one byte missing, the data before the last word is still complete. The fields keep
    // their defaults all the same, so a failed load must not leave a half-filled object.
    EXPECT_EQ(LoadFromBytes(refused, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), 0);
    EXPECT_EQ(refused.GetEffectName(), "");
    EXPECT_EQ(refused.GetEffectLODLevel(), -1);
    EXPECT_EQ(refused.Load(nullptr), 0);
}

// An attachment with an effect hangs a particle node on the model through
// the scene sink, placed at its offset; without an effect name none is made.
TEST(EffectAttachment, EffectNodeGoesThroughTheSceneSink)
{
    // Takes the place of the scene sink for this scope and writes each call down as text.
    CScopedRecordingSceneSink scene;
    CEffectAttachment bare;
    bare.SetField("Attachment", "Head");
    // An attachment point alone is not enough. The empty call log shows that the sink was not even
    // asked, rather than asked and refused.
    EXPECT_EQ(bare.CreateEffectNode(nullptr), nullptr);
    EXPECT_TRUE(scene.m_Sink.m_Calls.empty());

    CEffectAttachment sparks;
    sparks.SetField("Attachment", "RightHand");
    sparks.SetField("EffectName", "Sparks");
    sparks.SetField("EffectScale", "0.5");
    sparks.SetField("EffectPosition", "1, 2, 3");
    sparks.SetField("EffectRotationDeg", "0, 90, 0");
    SSceneNodeRequest modelRequest;
    modelRequest.kind = SCENE_NODE_CHARACTER;
    modelRequest.name = "Model";
    modelRequest.resource = "Hero.x";
    // The model comes from the same sink, so its own creation is logged too. The log is cleared
    // afterwards to leave just the calls that the effect makes.
    CSceneNode* model = scene.m_Sink.CreateNode(modelRequest);
    scene.m_Sink.m_Calls.clear();
    CSceneNode* node = sparks.CreateEffectNode(model);
    ASSERT_NE(node, nullptr);
    // The order counts: create, place, then attach. The node is named after the attachment point,
    // takes the effect name as its resource and carries the scale of 0.5, while the offset goes
    // into the placing call.
    const std::vector<std::string> expected = {"Create PARTICLES RightHand|Sparks||0.5", "Place RightHand|1,2,3",
                                               "Attach Model|RightHand"};
    EXPECT_EQ(scene.m_Sink.m_Calls, expected);
    // A quarter turn about y takes x to -z (row vectors).
    const float* matrix = static_cast<CSinkTestNode*>(node)->m_Matrix;
    // With row vectors, the first row is where the x axis ends up: (cos 90, 0, -sin 90) = (0, 0,
    // -1). Element 8 starts the third row, where z turns to +x. A matrix built for column vectors
    // would have both signs swapped.
    EXPECT_NEAR(matrix[0], 0.0f, 1e-6f);
    EXPECT_NEAR(matrix[2], -1.0f, 1e-6f);
    EXPECT_NEAR(matrix[8], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(matrix[15], 1.0f);
    // The test owns both nodes and gives back the attached one before its model. A live count of 0
    // then shows that creating the effect left no further node behind.
    scene.m_Sink.ReleaseNode(node);
    scene.m_Sink.ReleaseNode(model);
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0);
}

// Every key, any letter case; an unknown key is refused so the reader can
// report it.
TEST(GfxAttachment, XmlFillsEveryFieldAndRefusesUnknownKeys)
{
    CGfxAttachment defaults;
    EXPECT_EQ(defaults.GetScale(), 1.0f);
    EXPECT_EQ(defaults.GetAnimationSpeedModifier(), 1.0f);
    EXPECT_EQ(defaults.GetOffsetX(), 0.0f);

    // The lightmap tag is in lower case to show that letter case is ignored here too. Numbers
    // differ from the defaults, and the three offsets differ from each other, so swapped axes
    // would be noticed.
    CGfxAttachment* wings = ReadAttachmentXml<CGfxAttachment>(
        "<GfxAttachment InternalName='Wings'><ModelPath>Gfx/Wings.x</ModelPath>"
        "<SkeletonPath>Gfx/Wings.skel</SkeletonPath><EyeTexture>Eyes.png</EyeTexture>"
        "<AnimationPack>Anim_Wings</AnimationPack><lightmap>Wings_LM.png</lightmap><Scale>1.25</Scale>"
        "<OffsetX>1</OffsetX><OffsetY>-2.5</OffsetY><OffsetZ>3</OffsetZ>"
        "<AnimationSpeedModifier>0.75</AnimationSpeedModifier></GfxAttachment>");
    ASSERT_NE(wings, nullptr);
    EXPECT_STREQ(wings->GetInternalName(), "Wings");
    EXPECT_EQ(wings->GetModelPath(), "Gfx/Wings.x");
    EXPECT_EQ(wings->GetSkeletonPath(), "Gfx/Wings.skel");
    EXPECT_EQ(wings->GetEyeTexture(), "Eyes.png");
    EXPECT_EQ(wings->GetAnimationPack(), "Anim_Wings");
    EXPECT_EQ(wings->GetLightMap(), "Wings_LM.png");
    EXPECT_FLOAT_EQ(wings->GetScale(), 1.25f);
    EXPECT_FLOAT_EQ(wings->GetOffsetX(), 1.0f);
    EXPECT_FLOAT_EQ(wings->GetOffsetY(), -2.5f);
    EXPECT_FLOAT_EQ(wings->GetOffsetZ(), 3.0f);
    EXPECT_FLOAT_EQ(wings->GetAnimationSpeedModifier(), 0.75f);
    // The return value of 0 is what tells the reader that the tag is unknown. The model path is
    // checked again afterwards to show that a refused call leaves the object alone.
    EXPECT_EQ(wings->SetField("Feathers", "3"), 0);
    EXPECT_EQ(wings->SetField(nullptr, "3"), 0);
    EXPECT_EQ(wings->GetModelPath(), "Gfx/Wings.x");

    // The image keeps every field and writes the same bytes again.
    const std::vector<uint8_t> bytes = SaveToBytes(*wings, TEST_ARCHIVE_VERSION);
    CGfxAttachment loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_STREQ(loaded.GetInternalName(), "Wings");
    EXPECT_EQ(loaded.GetModelPath(), wings->GetModelPath());
    EXPECT_EQ(loaded.GetSkeletonPath(), wings->GetSkeletonPath());
    EXPECT_EQ(loaded.GetEyeTexture(), wings->GetEyeTexture());
    EXPECT_EQ(loaded.GetAnimationPack(), wings->GetAnimationPack());
    EXPECT_EQ(loaded.GetLightMap(), wings->GetLightMap());
    EXPECT_EQ(loaded.GetScale(), wings->GetScale());
    EXPECT_EQ(loaded.GetOffsetX(), wings->GetOffsetX());
    EXPECT_EQ(loaded.GetOffsetY(), wings->GetOffsetY());
    EXPECT_EQ(loaded.GetOffsetZ(), wings->GetOffsetZ());
    EXPECT_EQ(loaded.GetAnimationSpeedModifier(), wings->GetAnimationSpeedModifier());
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), bytes);

    // A record cut short changes nothing.
    CGfxAttachment refused;
    // One byte short is enough to refuse the record, and the path and scale still hold their
    // defaults although their data was complete.
    EXPECT_EQ(LoadFromBytes(refused, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), 0);
    EXPECT_EQ(refused.GetModelPath(), "");
    EXPECT_EQ(refused.GetScale(), 1.0f);
    // Held until here because the round trip above compares against this object.
    wings->Release();
}

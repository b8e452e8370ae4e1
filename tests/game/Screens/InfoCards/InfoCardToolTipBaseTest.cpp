// The card base: what makes two cards the same card, the numbers that stand
// for objects in card keys, the colours of four floats, and the copy a map
// view keeps of a card it built on the stack.
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include "engine/Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Gives the abstract card base the smallest concrete form, so that the tests below see the base's
// own behaviour: comparing keys, default placement, copying, and the helpers for object serials
// and colours. The key given to the constructor becomes the tooltip text, and that text is what
// IsSameToolTip compares. Building rows does nothing here, so no window is needed.
class CKeyedTestCard : public CInfoCardToolTipBase
{
public:
    explicit CKeyedTestCard(const char* key) : CInfoCardToolTipBase(INFO_CARD_UNIT) { SetText(key); }
    void SetupInfoCard(CInfoCardWnd* /*window*/) override {}
    bool HasTitleTint() const override { return false; }
};
} // namespace

TEST(InfoCardToolTipBase, KeysCompareWithoutRegardToCase)
{
    struct SCase
    {
        const char* a;
        const char* b;
        bool same;
    };
    const SCase cases[] = {
        {"12_Sovereign", "12_sovereign", true},
        {"12_Sovereign", "12_Sovereign", true},
        {"12_Sovereign", "13_Sovereign", false},
        {"12_Sovereign", "12_Sovereign_", false},
        {"", "", true},
        {"", "12", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        SmartPtr<CKeyedTestCard> a(new CKeyedTestCard(c.a));
        SmartPtr<CKeyedTestCard> b(new CKeyedTestCard(c.b));
        // Asked from both sides, since the answer must not depend on which card does the
        // comparing.
        EXPECT_EQ(a->IsSameToolTip(b.Get()), c.same);
        EXPECT_EQ(b->IsSameToolTip(a.Get()), c.same);
        // A plain record of the same text compares by text too.
        SmartPtr<CToolTipData> plain(CToolTipData::CToolTipDataWithText(c.b, 1));
        EXPECT_EQ(a->IsSameToolTip(plain.Get()), c.same);
    }
    SmartPtr<CKeyedTestCard> card(new CKeyedTestCard("x"));
    // No record at all counts as a different one, so a caller may ask without a check for null.
    EXPECT_FALSE(card->IsSameToolTip(nullptr));
}

TEST(InfoCardToolTipBase, ACardIsShownByTheCardWindowAndPlacesItself)
{
    SmartPtr<CKeyedTestCard> card(new CKeyedTestCard("k"));
    EXPECT_EQ(card->GetWindowKind(), TOOLTIP_WINDOW_INFO_CARD);
    EXPECT_TRUE(card->HasExactPlacement()) << "the manager must not move the point";
    EXPECT_EQ(card->GetRefresh(), 0);
    EXPECT_EQ(card->GetPlacement(), INFO_CARD_AT_MOUSE);
    EXPECT_FALSE(card->HasExplicitPosition());
    EXPECT_FALSE(card->IsAnchoredToTile());
    // The base leaves a tile it is asked for alone.
    int32_t x = -1;
    int32_t y = -1;
    int32_t tactical = 0;
    card->GetAnchorTile(x, y, tactical);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // The start value is neither 0 nor 1 so that a channel left alone would show: 0.5 becomes
    // 0x80. The expected 0xFF000000 proves that all four floats were written, as opaque black.
    float colour[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    card->GetTitleTintColor(colour);
    EXPECT_EQ(InfoCardColourToARGB(colour[0], colour[1], colour[2], colour[3]), 0xFF000000u);
}

TEST(InfoCardToolTipBase, ACopyStartsUnheldWithThePlacementFields)
{
    CKeyedTestCard stackCard("7_Tobin");
    stackCard.SetPlacement(INFO_CARD_RIGHT);
    stackCard.SetAnchorToTile(true);
    stackCard.SetExplicitPosition(10, 20);
    // Position and size use four different numbers, so a copy that mixed up two of the fields
    // would be caught below.
    stackCard.SetFixedSize(200, 100);
    // The SmartPtr adds its one reference after the copy is made, so a count of 1 means that the
    // copy's own count began at zero.
    SmartPtr<CKeyedTestCard> copy(new CKeyedTestCard(stackCard));
    EXPECT_EQ(copy->GetRefCount(), 1) << "only the holder's reference";
    EXPECT_TRUE(copy->IsSameToolTip(&stackCard));
    EXPECT_EQ(copy->GetPlacement(), INFO_CARD_RIGHT);
    EXPECT_TRUE(copy->IsAnchoredToTile());
    EXPECT_EQ(copy->GetExplicitX(), 10);
    EXPECT_EQ(copy->GetExplicitY(), 20);
    EXPECT_EQ(copy->GetFixedWidth(), 200);
    EXPECT_EQ(copy->GetFixedHeight(), 100);
    EXPECT_EQ(copy->GetCardKind(), INFO_CARD_UNIT);
}

TEST(InfoCardToolTipBase, AnObjectKeepsItsSerialAndTwoObjectsDiffer)
{
    // Both objects hold 0, so their serials can differ only through the objects' identity and not
    // through their content.
    int first = 0;
    int second = 0;
    const uint32_t a = GetInfoCardObjectSerial(&first);
    const uint32_t b = GetInfoCardObjectSerial(&second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Asked again after second has received its number, so a serial that merely counted the calls
    // would fail.
    EXPECT_EQ(GetInfoCardObjectSerial(&first), a);
    // Zero is kept for null, which is why the serials of real objects must not be 0.
    EXPECT_EQ(GetInfoCardObjectSerial(nullptr), 0u);
}

TEST(InfoCardToolTipBase, FourFloatsBecomeARGB)
{
    struct SCase
    {
        // Each channel is clamped, scaled and cut to a whole number. 0.2 gives 51.5 and so 51,
        // which is 0x33. In the last case 2.0 is held at 0xFF, -1.0 at 0, and 0.999 gives 255.2
        // and so 0xFF, while alpha 0 leaves the top byte empty.
        float r, g, b, a;
        uint32_t argb;
    };
    const SCase cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {0.0f, 1.0f, 0.0f, 1.0f, 0xFF00FF00u},   // the cards' better value
        {1.0f, 0.0f, 0.0f, 1.0f, 0xFFFF0000u},   // and worse
        {0.5f, 0.2f, 0.0f, 1.0f, 0xFF803300u},   // x 255 + 0.5, truncated
        {2.0f, -1.0f, 0.999f, 0.0f, 0x00FF00FFu},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.argb);
        EXPECT_EQ(InfoCardColourToARGB(c.r, c.g, c.b, c.a), c.argb);
    }
}

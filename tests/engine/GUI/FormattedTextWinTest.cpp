#include "engine/GUI/FormattedTextWin.h"

#include "engine/Core/KVLinkedList.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ScrollBar.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// n lines "line 1" .. "line n" (a break after the last would count as a
// further, empty line).
std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    }
    return text;
}

// The fake fonts: 10 pixels a character, a space 5, lines 16 high. The
// text window is 200 x 160 (ten lines) at the top left of its parent.
class FormattedTextWinTest : public ::testing::Test
{
protected:
    FormattedTextWinTest()
    {
        SetDrawManager(&drawManager);
        EXPECT_EQ(drawManager.GetFontManager()->AddFont(font, "Sans", -13, false, false, true, true, false), S_OK);
        text.SetFontName(font.c_str());
        text.SetSize(200, 160);
    }
    ~FormattedTextWinTest() override
    {
        text.SetScrollBar(nullptr);
        // As the window tree deletes it: its arrows and slider first.
        if (bar != nullptr) {
            bar->DeleteAllChildren();
        }
        delete bar;
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
    }

    // A vertical bar at the text's right edge, as a layout places it.
    ScrollBar* AttachBar()
    {
        bar = new ScrollBar(&top, 77);
        bar->SetSize(16, 160);
        bar->SetPosition(184, 0);
        text.SetScrollBar(bar);
        return bar;
    }

    CFakeFontDrawManager drawManager;
    std::string font;
    MWin top;
    FormattedTextWin text{&top, 5};
    ScrollBar* bar = nullptr;
};

// A parent that records what its children tell it.
struct SHeard
{
    static std::vector<uint32_t>& Messages()
    {
        static std::vector<uint32_t> messages;
        return messages;
    }
    static intptr_t Callback(MWin*, uint32_t message, uintptr_t, uintptr_t)
    {
        Messages().push_back(message);
        return 1;
    }
};
} // namespace

TEST_F(FormattedTextWinTest, CountsWrappedLinesAndCentresShortTexts)
{
    struct SCase
    {
        std::string text;
        int32_t format;
        int32_t lines;
        size_t breaksInFront;
    };
    const SCase cases[] = {
        // 215 pixels of words in 200: two lines.
        {"alpha bravo", 0x111, 1, 0},
        {"alpha bravo gamma delta", 0x111, 2, 0},
        {"alpha bravo charlie delta echoes foxtrot golf", 0x111, 3, 0},
        // Two lines of ten centred: (10 - 2) / 2 breaks before them.
        {"one\ntwo", 0x115, 2, 4},
        // More lines than fit: nothing is put in front.
        {Lines(14), 0x115, 14, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        text.SetTextFormatFlags(c.format);
        text.SetText(nullptr);
        text.SetText(c.text.c_str());
        EXPECT_EQ(text.GetLineHeight(), 16);
        EXPECT_EQ(text.GetVisibleLines(), 10);
        EXPECT_EQ(text.GetLineCount(), c.lines);
        const std::string& wrapped = text.GetWrappedText();
        EXPECT_EQ(wrapped.find_first_not_of('\n'), c.breaksInFront);
    }
}

TEST_F(FormattedTextWinTest, WithoutFontOrTextThereAreNoLines)
{
    text.SetFontName("");
    text.SetText("words that would wrap");
    EXPECT_EQ(text.GetLineCount(), 0);
    EXPECT_EQ(text.FormatText(drawManager.GetFontManager()), E_FAIL);
    // No font measures no line height: no visible lines rather than a
    // division by zero.
    text.ComputeVisibleLines();
    EXPECT_EQ(text.GetVisibleLines(), 0);
    text.SetFontName(font.c_str());
    text.SetText(nullptr);
    EXPECT_EQ(text.FormatText(drawManager.GetFontManager()), E_FAIL);
    EXPECT_TRUE(text.GetVisibleText().empty());
}

TEST_F(FormattedTextWinTest, ScrollBarPagesThroughTheLines)
{
    AttachBar();
    text.SetText(Lines(30).c_str());
    EXPECT_EQ(text.GetLineCount(), 30);
    EXPECT_EQ(text.GetScrollRange(), 20);
    EXPECT_EQ(bar->GetMaximum(), 20);
    EXPECT_FALSE(bar->IsHidden(false));
    EXPECT_EQ(text.GetVisibleText(), Lines(10) + "\n");

    // The bar reports a move: the view starts at its value.
    bar->SetScrollBarValue(5);
    EXPECT_EQ(FormattedTextWinCallback(&text, MakeMWinMessage(MWIN_VALUE_CHANGED, 77), 0, 5), 1);
    EXPECT_EQ(text.GetFirstLine(), 5);
    EXPECT_EQ(text.GetVisibleText().substr(0, 7), "line 6\n");

    // The same text again: the bar goes back to 0, the text is not laid out
    // again (the view stays where it was until the bar reports).
    text.SetText(Lines(30).c_str());
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(text.GetFirstLine(), 5);

    // Hidden with the text, back with it.
    text.Hide(false);
    EXPECT_TRUE(bar->IsHidden(false));
    text.Show();
    EXPECT_FALSE(bar->IsHidden(false));

    // A text that fits hides the bar.
    text.SetText("short");
    EXPECT_TRUE(bar->IsHidden(false));
    EXPECT_EQ(text.GetScrollRange(), 0);
}

TEST_F(FormattedTextWinTest, AppendFollowsTheEnd)
{
    AttachBar();
    text.SetText(Lines(30).c_str());
    text.SetScrollValue(10);
    EXPECT_EQ(text.AppendText("a\nb\nc", true), 3);
    EXPECT_EQ(bar->GetValue(), 14);
    EXPECT_EQ(text.GetFirstLine(), 14);
    EXPECT_EQ(text.GetVisibleText().substr(0, 8), "line 15\n");
    EXPECT_EQ(text.AppendText(nullptr, true), 0);
}

TEST_F(FormattedTextWinTest, AutoSizeStopsAtTheMaximumAndShowsTheBar)
{
    AttachBar();
    text.SetAutoSize(true, 100);
    // 250 pixels of text: more than the limit.
    text.SetText(Lines(16).c_str());
    EXPECT_EQ(text.GetHeight(), 100);
    EXPECT_FALSE(bar->IsHidden(false));
    EXPECT_EQ(text.GetTextRect().bottom, text.GetLayoutRect().bottom);
    // A short text shrinks it to its own height.
    text.SetText("one\ntwo");
    EXPECT_EQ(text.GetHeight(), 32);
    EXPECT_TRUE(bar->IsHidden(false));
    // A limit beyond what a window can be: the tallest window, once.
    text.SetAutoSize(true, 1 << 20);
    text.SetText(Lines(2100).c_str());
    EXPECT_EQ(text.GetHeight(), INT16_MAX);
}

TEST_F(FormattedTextWinTest, CrawlMovesLinesUpAndStartsAgain)
{
    KVLinkedList* crawling = nullptr;
    text.StartCrawl(60, &crawling);
    ASSERT_NE(crawling, nullptr);
    EXPECT_EQ(static_cast<MWinList*>(crawling)->GetWindow(), &text);
    text.SetText("first\nsecond\nthird");
    ASSERT_EQ(text.GetCrawlLines().size(), 3u);
    EXPECT_EQ(text.GetCrawlLines()[0], "first\n");
    EXPECT_EQ(text.GetCrawlLines()[2], "third");
    text.ResetCrawl();
    const float waiting = float(text.GetTextRect().bottom + 1);
    EXPECT_FLOAT_EQ(text.GetCrawlPositions()[0].top, waiting);

    // Two seconds move as half a second: 30 pixels; the next line waits
    // right under the first.
    text.CrawlStep(2.0f);
    EXPECT_FLOAT_EQ(text.GetCrawlPositions()[0].top, waiting - 30.0f);
    EXPECT_FLOAT_EQ(text.GetCrawlPositions()[1].top, text.GetCrawlPositions()[0].bottom);

    // Once the last line has passed the top, all start again below.
    for (int i = 0; i < 40; ++i) {
        text.CrawlStep(0.5f);
    }
    EXPECT_LT(text.GetCrawlPositions().back().bottom, float(text.GetTextRect().top) + 31.0f);
    bool restarted = false;
    for (int i = 0; i < 40 && !restarted; ++i) {
        text.CrawlStep(0.5f);
        restarted = text.GetCrawlPositions()[0].top >= waiting - 30.0f;
    }
    EXPECT_TRUE(restarted);

    // A new text with fewer lines: the positions follow the lines.
    text.SetText("only");
    text.CrawlStep(0.1f);
    EXPECT_EQ(text.GetCrawlPositions().size(), text.GetCrawlLines().size());

    text.StopCrawl();
    EXPECT_EQ(crawling, nullptr);
    EXPECT_EQ(text.GetCrawlSpeed(), 0);

    // A crawl started on a text already set cuts it into lines at once.
    FormattedTextWin credits(&top, 9);
    credits.SetFontName(font.c_str());
    credits.SetSize(200, 160);
    credits.SetText("one\ntwo");
    credits.StartCrawl(45, nullptr);
    EXPECT_EQ(credits.GetCrawlLines().size(), 2u);
    credits.CrawlStep(0.1f);
    EXPECT_EQ(credits.GetCrawlPositions().size(), 2u);
    EXPECT_LT(credits.GetCrawlPositions()[0].top, float(credits.GetTextRect().bottom + 1));
}

TEST_F(FormattedTextWinTest, CrawlingNodeDrawsOnlyTheLinesInView)
{
    text.StartCrawl(60, nullptr);
    text.SetText("first\nsecond\nthird");
    text.ResetCrawl();
    // The first line 10 pixels into view, the second still below it.
    text.CrawlStep(10.0f / 60.0f);
    CDrawManagerNode* none = nullptr;
    text.UpdateNodeTree(none, true);
    SmartPtr<CMWinNode> node;
    node.Attach(text.GetNode());
    auto* textNode = dynamic_cast<CFormattedTextWinNode*>(node.Get());
    ASSERT_NE(textNode, nullptr);
    ASSERT_EQ(textNode->GetPendingLines().size(), 1u);
    EXPECT_EQ(textNode->GetPendingLines()[0].text, "first\n");
    // Clipped to the text rectangle.
    EXPECT_EQ(textNode->GetPendingLines()[0].rect.bottom, text.GetTextRect().bottom);
}

TEST_F(FormattedTextWinTest, CallbackHandlesItsMessages)
{
    top.SetMessageCallback(&SHeard::Callback);
    SHeard::Messages().clear();
    const uint32_t hover = MakeMWinMessage(MWIN_HOVER, text.GetId());
    SetGuiToolTipsEnabled(false);
    EXPECT_EQ(FormattedTextWinCallback(&text, hover, 0, 0), 1);
    EXPECT_TRUE(SHeard::Messages().empty());
    SetGuiToolTipsEnabled(true);
    EXPECT_EQ(FormattedTextWinCallback(&text, hover, 0, 0), 1);
    EXPECT_EQ(SHeard::Messages(), std::vector<uint32_t>{hover});

    EXPECT_EQ(FormattedTextWinCallback(&text, MakeMWinMessage(MWIN_LEFT_DOWN, 5), 0, 0), 1);
    // Without a bar the wheel is not the text's.
    EXPECT_EQ(FormattedTextWinCallback(&text, MakeMWinMessage(MWIN_WHEEL, 5), uintptr_t(120) << 16, 0), 0);
    EXPECT_EQ(FormattedTextWinCallback(&text, MakeMWinMessage(FormattedTextWin::MSG_START_CRAWL, 5), 0, 0), 1);
    EXPECT_EQ(text.GetCrawlSpeed(), 60);
    EXPECT_EQ(FormattedTextWinCallback(&text, MakeMWinMessage(MWIN_RIGHT_CLICK, 5), 0, 0), 0);
    top.SetMessageCallback(nullptr);
}

TEST_F(FormattedTextWinTest, AppendingLaysOutAsTheWholeTextWould)
{
    AttachBar();
    // Lines that wrap, lines that end without a break, and breaks alone.
    const char* pieces[] = {"first words", "a much longer line that has to wrap over the width", "", "tail",
                            " continued", "x"};
    FormattedTextWin whole(&top, 6);
    whole.SetFontName(font.c_str());
    whole.SetSize(200, 160);
    ScrollBar wholeBar(&top, 78);
    wholeBar.SetSize(16, 160);
    wholeBar.SetPosition(184, 0);
    whole.SetScrollBar(&wholeBar);
    for (int i = 0; i < 60; ++i) {
        // A log keeps growing while it is hidden.
        if (i == 20) {
            text.Hide(false);
            whole.Hide(false);
        } else if (i == 30) {
            text.Show();
            whole.Show();
        }
        const char* piece = pieces[i % 6];
        const bool newLine = i % 4 != 3;
        const int32_t before = text.GetLineCount();
        const int added = text.AppendText(piece, newLine);
        whole.SetText(text.GetText());
        SCOPED_TRACE(i);
        ASSERT_EQ(text.GetLineCount(), whole.GetLineCount());
        EXPECT_EQ(added, whole.GetLineCount() - before);
        EXPECT_EQ(text.GetWrappedText(), whole.GetWrappedText());
        EXPECT_EQ(text.GetScrollRange(), whole.GetScrollRange());
        EXPECT_EQ(bar->IsHidden(false), wholeBar.IsHidden(false));
        // The view follows the end; the same first line shows the same lines.
        whole.SetFirstLine(text.GetFirstLine());
        whole.UpdateVisibleText();
        EXPECT_EQ(text.GetVisibleText(), whole.GetVisibleText());
    }
    whole.SetScrollBar(nullptr);
    wholeBar.DeleteAllChildren();
}

TEST_F(FormattedTextWinTest, ATextLaidOutBeforeItsFontIsMadeIsLaidOutAgainOnceItIs)
{
    // Queued as on the graphics thread: the font is made after the text.
    std::string later;
    drawManager.SetGraphicsThreadEnabled(true);
    ASSERT_EQ(drawManager.GetFontManager()->AddFont(later, "Serif", -13, false, false, true, true, false), S_OK);
    drawManager.SetGraphicsThreadEnabled(false);
    text.SetFontName(later.c_str());
    text.SetText(Lines(3).c_str());
    ASSERT_EQ(text.GetLineCount(), 0);

    drawManager.RunTaskPass();
    text.UpdateNodeTree(nullptr, true);
    EXPECT_EQ(text.GetLineCount(), 3);
    EXPECT_EQ(text.GetLineHeight(), 16);
    EXPECT_EQ(text.GetVisibleText(), Lines(3));
}

/*
 * Describes the lore book and the help window as text lines for the print command. Run picks one
 * of two printers, which find their window, report a missing one as an error and a hidden one as a
 * short line, and otherwise list titles, grids and state. Both pass their grids to
 * DescribeShellLoreGrid, which gathers each row's texts through the window tree; the book's
 * history goes through DescribeShellLoreRequest. Nothing is kept between commands.
 */
#include "ShellLoreBook.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/BasicGameObject.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/LoreBook/HelpListEntryWnd.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"

#include <cstdint>

namespace
{
// Longer texts are cut here, so a row of running text stays one line.
constexpr size_t SHELL_LORE_TEXT_LIMIT = 60;

// Keeps a text on one output line. Line breaks become spaces one for one before the length is
// tested, so a text of 60 characters stays whole and one of 61 ends up as 63, the first 60 and
// three dots.
std::string ShellLoreCut(std::string text)
{
    for (char& letter : text) {
        if (letter == '\n' || letter == '\r') {
            letter = ' ';
        }
    }
    if (text.size() > SHELL_LORE_TEXT_LIMIT) {
        text.resize(SHELL_LORE_TEXT_LIMIT);
        text += "...";
    }
    return text;
}

// The shown texts of a row, depth first, joined by " | "; a text its
// window's parent shows too (a row and its text field) counts once.
void CollectShellLoreTexts(const MWin* window, std::string& out, const char* parentText = nullptr)
{
    // Returning here drops the window together with its children, so nothing below a hidden window
    // is collected.
    if (window == nullptr || window->IsHidden(false)) {
        return;
    }
    const char* text = window->GetText();
    // Compares the characters, not the pointers, and only with the direct parent: a row "Temple"
    // with the children "Temple" and "12" gives "Temple | 12", while two children with equal texts
    // are both listed.
    const bool repeated = text != nullptr && parentText != nullptr && std::string(text) == parentText;
    if (text != nullptr && text[0] != '\0' && !repeated) {
        out += (out.empty() ? "" : " | ") + std::string(text);
    }
    for (uint32_t index = 0; index < window->GetChildCount(); ++index) {
        // Passes this window's own text on, even when it is null or was left out as repeated, so
        // each level is compared with the one right above it.
        CollectShellLoreTexts(window->GetChildAt(index), out, text);
    }
}

std::string ShellLoreControlText(const classEditFieldWin& window, uint32_t control)
{
    // A control without a static text gives an empty string, which shows as a pair of empty quotes
    // in the title lines.
    const char* text = window.GetStaticText(control);
    return text != nullptr ? ShellLoreCut(text) : std::string();
}

std::string ShellLoreShown(const MWin* window)
{
    // A missing control reads as hidden, so the arrow buttons can be passed in without a null
    // check.
    return window != nullptr && !window->IsHidden(true) ? "shown" : "hidden";
}

// "  NAME: N rows", then each row's texts.
void DescribeShellLoreGrid(const char* name, const CCustomListBox* grid, std::vector<std::string>& linesOut)
{
    if (grid == nullptr) {
        linesOut.push_back(std::string("  ") + name + ": none");
        return;
    }
    const uint32_t count = grid->GetEntryCount();
    // The row lines are held back because the heading, which comes first, needs the number of rows
    // without text. Five rows of which two are silent give "5 rows, 2 without text" and three
    // lines below it.
    std::vector<std::string> rows;
    uint32_t silent = 0;
    for (uint32_t index = 0; index < count; ++index) {
        std::string texts;
        CollectShellLoreTexts(grid->GetEntry(index), texts);
        if (texts.empty()) {
            ++silent;
        } else {
            // The cut is made after the texts are joined, so the limit holds for the row as a
            // whole and not for each text in it.
            rows.push_back("    " + ShellLoreCut(texts));
        }
    }
    // Rows that show no text (pictures, spacers, rows hidden for a later
    // page) are counted, not listed.
    linesOut.push_back(std::string("  ") + name + ": " + std::to_string(count) + " rows" +
                       (silent != 0 ? ", " + std::to_string(silent) + " without text" : std::string()) +
                       (grid->IsHidden(true) ? ", hidden" : ""));
    linesOut.insert(linesOut.end(), rows.begin(), rows.end());
}

std::string DescribeShellLoreRequest(CLoreBookMessages* request)
{
    // The kind of request is found by trying one class after another. A null request is allowed:
    // every dynamic_cast then gives null, and the last line answers "(none)".
    if (auto* city = dynamic_cast<CLoreBookWndMessageData_City*>(request)) {
        SmartPtr<CCity> subject;
        // The subject is held in a local SmartPtr while its name is read, here and in the cases
        // below. It can be null, which prints as a word in brackets instead of a name.
        subject.Attach(city->GetSubject());
        return "city " + std::string(subject ? subject->GetName() : "(gone)");
    }
    if (auto* resource = dynamic_cast<CLoreBookWndMessageData_CityResource*>(request)) {
        SmartPtr<CCity> subject;
        subject.Attach(resource->GetSubject());
        SmartPtr<CResourceType> type;
        type.Attach(resource->GetResourceType());
        return "city resource " + std::string(type ? type->GetInternalName() : "(none)") + " of " +
               (subject ? subject->GetName() : "(gone)");
    }
    if (auto* object = dynamic_cast<CLoreBookWndMessageData_BasicGameObject*>(request)) {
        SmartPtr<CBasicGameObject> subject;
        subject.Attach(object->GetSubject());
        return "object " + (subject ? subject->GetName() : std::string("(gone)"));
    }
    if (auto* definition = dynamic_cast<CLoreBookWndMessageData_DataDefObject*>(request)) {
        SmartPtr<CDataDefObject> subject;
        subject.Attach(definition->GetSubject());
        return "definition " + std::string(subject ? subject->GetInternalName() : "(none)");
    }
    if (auto* index = dynamic_cast<CLoreBookWndMessageData_IndexMode*>(request)) {
        return "chapter " + std::to_string(index->GetChapter());
    }
    if (auto* text = dynamic_cast<CLoreBookWndMessageData_StringMode*>(request)) {
        // The number of double pages is the number of left pages.
        return "text \"" + ShellLoreCut(text->GetTitle()) + "\", " + std::to_string(text->GetLeftPages().size()) +
               " double pages";
    }
    // Only the type matters here, as the name is read from the request itself; other kinds fall
    // through to "named".
    if (dynamic_cast<CLoreBookWndMessageData_Tutorial*>(request) != nullptr) {
        return "tutorial " + request->GetName();
    }
    return request != nullptr ? "named " + request->GetName() : std::string("(none)");
}

// The popup's book, or with report the kingdom report's (its quest pages
// and the campaign log).
bool PrintShellLoreBook(bool report, std::vector<std::string>& linesOut, std::string& errorOut)
{
    const MWin* host = nullptr;
    const CLoreBookWnd* book = nullptr;
    if (report) {
        const CKingdomReportSubWnd* kingdom = GetKingdomReportSubWnd();
        host = kingdom;
        book = kingdom != nullptr ? kingdom->GetLoreBook() : nullptr;
    } else {
        const CLoreBookPopupWnd* popup = GetLoreBookPopupWnd();
        host = popup;
        book = popup != nullptr ? popup->GetBook() : nullptr;
    }
    // The book is looked up through its host, so a missing host also leaves it null. Past this
    // test both pointers are set, and the host can be used below without a check of its own.
    if (book == nullptr) {
        errorOut = report ? "print lorebook report: the kingdom report has no lore book"
                          : "print lorebook: the shell has no lore book";
        return false;
    }
    // Either one being hidden is enough. This is a result and not an error, and the history size
    // is still given because it can be read without the book being shown.
    if (host->IsHidden(true) || book->IsHidden(true)) {
        linesOut.push_back("lorebook: hidden, history " + std::to_string(book->GetHistorySize()));
        return true;
    }
    linesOut.push_back("lorebook: shown, mode " + std::to_string(book->GetPageMode()) + ", page " +
                       std::to_string(book->GetCurrentPage()) + " of " + std::to_string(book->GetPageCount()) +
                       ", arrows left " + ShellLoreShown(book->GetControl(CLoreBookWnd::CONTROL_LEFT_BUTTON)) +
                       " right " + ShellLoreShown(book->GetControl(CLoreBookWnd::CONTROL_RIGHT_BUTTON)));
    linesOut.push_back("  titles \"" + ShellLoreControlText(*book, CLoreBookWnd::CONTROL_BOOK_TITLE) + "\" \"" +
                       ShellLoreControlText(*book, CLoreBookWnd::CONTROL_OBJECT_TITLE) + "\" \"" +
                       ShellLoreControlText(*book, CLoreBookWnd::CONTROL_PAGE_TITLE_1) + "\" \"" +
                       ShellLoreControlText(*book, CLoreBookWnd::CONTROL_PAGE_TITLE_2) + "\"");
    DescribeShellLoreGrid("left", book->GetLeftGrid(), linesOut);
    DescribeShellLoreGrid("right", book->GetRightGrid(), linesOut);
    // Unlike the left and right grids, which are always described, this one is left out entirely
    // when it is missing or hidden.
    if (book->GetOverflowGrid() != nullptr && !book->GetOverflowGrid()->IsHidden(true)) {
        DescribeShellLoreGrid("overflow", book->GetOverflowGrid(), linesOut);
    }
    for (size_t index = 0; index < book->GetHistorySize(); ++index) {
        CLoreBookMessages* entry = book->GetHistoryEntry(index);
        // Marks the entry the book stands at with a star: at position 1 the lines begin "history 0
        // ", "history 1* ", "history 2 ".
        const bool current = int32_t(index) == book->GetHistoryPosition();
        linesOut.push_back("  history " + std::to_string(index) + (current ? "* " : " ") +
                           DescribeShellLoreRequest(entry) + ", page " +
                           std::to_string(entry != nullptr ? entry->GetCurrentPage() : 0) + " of " +
                           std::to_string(entry != nullptr ? entry->GetPageCount() : 0));
    }
    return true;
}

bool PrintShellHelp(std::vector<std::string>& linesOut, std::string& errorOut)
{
    const CHelpWnd* help = GetHelpWnd();
    if (help == nullptr) {
        errorOut = "print help: the shell has no help window";
        return false;
    }
    // While hidden, the window is described by the tab and name it has pending; the name is added
    // only if it is not empty.
    if (help->IsHidden(true)) {
        linesOut.push_back("help: hidden, pending tab " + std::to_string(help->GetPendingTab()) +
                           (help->GetPendingName().empty() ? std::string() : " " + help->GetPendingName()));
        return true;
    }
    const CMovieWindow* movie = help->GetMovieWindow();
    // An open movie in a hidden movie window counts as no video, and the path is read only when
    // all three tests hold.
    const bool moviePlays = movie != nullptr && !movie->IsHidden(true) && movie->IsMovieOpen();
    linesOut.push_back("help: shown, tab " + std::to_string(help->GetCurrentTab()) + ", video " +
                       (moviePlays ? (help->IsVideoEnlarged() != 0 ? "enlarged " : "small ") +
                                         movie->GetMoviePath()
                                   : std::string("none")) +
                       ", music " + (help->IsMusicSuspended() ? "suspended" : "playing"));
    linesOut.push_back("  title \"" + ShellLoreControlText(*help, CHelpWnd::CONTROL_OBJECT_TITLE) + "\"");
    const CCustomListBox* list = help->GetArticleList();
    if (list != nullptr) {
        // With nothing selected, or with a selected row of another class, the cast gives null and
        // the line says "none".
        const auto* chosen = dynamic_cast<const CHelpListEntryWnd*>(list->GetSelectedEntry());
        linesOut.push_back("  list: " + std::to_string(list->GetEntryCount()) + " rows, chosen " +
                           (chosen != nullptr ? chosen->GetInternalName() : std::string("none")));
    }
    DescribeShellLoreGrid("stats", help->GetStatGrid(), linesOut);
    DescribeShellLoreGrid("details", help->GetDetailsGrid(), linesOut);
    return true;
}
} // namespace

bool CShellLoreBook::IsLoreBookCommand(const SScriptCommand& command)
{
    // The empty test must stay ahead of the access to the first word below.
    if (command.input || command.name != "print" || command.words.empty()) {
        return false;
    }
    const std::string& word = command.words[0];
    return (word == "lorebook" && (command.words.size() == 1 || command.words[1] == "report")) ||
           (word == "help" && command.words.size() == 1);
}

bool CShellLoreBook::Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut)
{
    // Reads the first word unchecked, so IsLoreBookCommand must have accepted the command. "print
    // lorebook" has one word and prints the popup's book; "print lorebook report" has two and
    // prints the kingdom report's.
    if (command.words[0] == "lorebook") {
        return PrintShellLoreBook(command.words.size() == 2, linesOut, errorOut);
    }
    return PrintShellHelp(linesOut, errorOut);
}

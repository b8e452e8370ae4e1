#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The input commands of the developer programs that drive the program's own
// window as a player would (guiview, shellplay): their words, parsed and
// checked before the program starts.
//
//   move POS              the pointer to POS
//   press [BUTTON] [POS]  a button down (left unless BUTTON: left, right,
//   release [BUTTON] [POS]  middle), at POS or where the pointer is
//   click [BUTTON] [POS]  press and release at one spot
//   doubleclick [BUTTON] [POS]  a click and a second one that the window
//                         system reports as a double click
//   wheel N               N notches (away from the player when positive)
//   key NAME              a key pressed and released: Return, Tab, Escape,
//   keydown NAME          Space, A, F1, Left, ...; "Ctrl+", "Shift+", "Alt+"
//   keyup NAME            before it hold those keys with it; "keydown
//                         Shift" (Ctrl, Alt) holds the key itself for the
//                         clicks until its "keyup"; a name of more
//                         words is them joined by blanks ("Ctrl+Keypad +")
//   type TEXT             the rest of the line typed (UTF-8); in double
//                         quotes, what stands between them ("   ")
//   wait N | wait Nms     N frames drawn, or at least N milliseconds
//   png NAME              the screen as drawn now: PREFIX_NAME.png
//   do WORDS              a step of the program's own; each tool says which
//                         it knows
//
// POS is "X Y" in window pixels, or "@NAME" for the centre of the control
// of that name, optionally followed by "DX DY" from there.
//
// Threads: any.
enum class EToolInputCommand
{
    Move,
    Press,
    Release,
    Click,
    DoubleClick,
    Wheel,
    Key,
    KeyDown,
    KeyUp,
    Type,
    WaitFrames,
    WaitMs,
    Png,
    Do,
};

struct SToolInputPosition
{
    bool given = false;         // false: where the pointer is
    std::string control;        // non-empty: relative to this control's centre
    int32_t x = 0;              // the point, or the offset from the control's centre
    int32_t y = 0;
};

struct SToolInputCommand
{
    int line = 0;
    std::string text;           // the line as written, for the transcript
    EToolInputCommand kind = EToolInputCommand::Move;
    int32_t button = 1;         // 1 left, 2 middle, 3 right
    SToolInputPosition position;
    int32_t number = 0;         // wheel notches, frames or milliseconds
    std::string word;           // the key name, typed text or picture name
    std::vector<std::string> words;   // a step's words
};

// Lines longer than this are no script a person wrote.
constexpr size_t MAX_TOOL_INPUT_LINE = 1024;

// Whether the line's words (comments dropped, the command's name first)
// are an input command: one of the names above, "wait" only with a count
// (a word that starts with a digit), so that a tool's own "wait STATE" keeps
// its meaning. Its words may still be wrong: ParseToolInputCommand says.
bool IsToolInputCommand(const std::vector<std::string>& words);

// The transcript text of the line and what "type" types: text is the words
// joined by single spaces, except for "type", whose text and rest keep the
// line from the command's name (rest: after it) as written. raw is the line
// without its line end; words as for IsToolInputCommand, not empty.
void SplitToolInputLine(const std::string& raw, const std::vector<std::string>& words, std::string& text,
                        std::string& rest);

// The command's fields from its words and rest (SplitToolInputLine); false
// when they do not fit it: a wrong word count, a number out of range (a
// coordinate beyond 16384, more than 3600 frames or 60000 ms, a wheel of 0
// or beyond 100 notches), a picture name other than 1 to 64 letters, digits,
// '-' and '_'. line and text are the caller's to set.
bool ParseToolInputCommand(const std::vector<std::string>& words, const std::string& rest,
                           SToolInputCommand& command);

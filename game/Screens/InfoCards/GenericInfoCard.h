#pragma once

#include "engine/GUI/ToolTipData.h"

#include <cstdint>
#include <deque>
#include <string>

class CInfoCardWnd;

// Info cards as text. A card is a list of lines (a headline, a divider, a
// contribution, a closing text), each with an icon, a label, a value and its
// colour; a card window lays such lines out with their pictures. Here a card
// shows as its lines' text in the generic tooltip window: the line list
// stands for both the card window's line windows (AcquireEntryWnd) and the
// list they go into, and the card's text is built from it whenever the card
// is about to be shown.
// Waits for: CInfoCardWnd
//
// Threads: main thread.

// Line kinds, as the card windows number their line windows.
constexpr int32_t INFO_CARD_LINE_STAT = 2;        // a contribution: icon, label, value
constexpr int32_t INFO_CARD_LINE_TEXT = 3;        // a closing description
constexpr int32_t INFO_CARD_LINE_DIVIDER = 19;    // a separator
constexpr int32_t INFO_CARD_LINE_HEADLINE = 22;   // a large stat: icon, label, value

// One line of a card. Picture names are kept as given: whoever draws them
// resolves them (ResolveScreenPicture for names from data).
struct SInfoCardLine
{
    int32_t kind = 0;
    std::string icon;
    std::string label;
    std::string value;
    std::string overlay;          // the picture over the icon (control 3)
    uint32_t valueColour = 0;     // ARGB, when valueColoured
    bool valueColoured = false;   // false: the line's own colour
};

// A card's lines in order. Add never moves the lines already there, so a
// line pointer stays good while the list lives.
class CInfoCardLines
{
public:
    // The new last line of the kind.
    SInfoCardLine* Add(int32_t kind);
    size_t GetCount() const { return m_Lines.size(); }
    // Null past the end.
    const SInfoCardLine* GetLine(size_t index) const;
    void Clear() { m_Lines.clear(); }
    // One text line per line, joined by "\n": a headline or contribution
    // "label value" (either part alone when the other is empty), a divider
    // an empty line, a closing text its label.
    std::string ToText() const;

private:
    std::deque<SInfoCardLine> m_Lines;
};

// The line operations of the card windows' line classes, over a line.
// Nothing for a null line.
// A headline's icon, label and value.
void SetInfoCardRowTexts(SInfoCardLine* line, const char* icon, const char* label, const char* value);
// A contribution's icon, label and value.
void SetInfoCardStat(SInfoCardLine* line, const char* icon, const char* label, const char* value);
void SetInfoCardLineText(SInfoCardLine* line, const char* text);
void SetInfoCardLineValueColor(SInfoCardLine* line, uint32_t argb);
void SetInfoCardLineOverlay(SInfoCardLine* line, const char* picture);

// What a generic card is about: its one operation fills the card's lines
// when the card is about to be shown. card is the card window (null: the
// card shows as text); lines the card's line list.
class IGenericInfoCardSubject
{
public:
    virtual void FillInfoCard(CInfoCardWnd* card, CInfoCardLines* lines) = 0;

protected:
    ~IGenericInfoCardSubject() = default;
};

// A kind-0 card whose lines its subject fills anew each time it is shown
// (Rebuild), so it always shows the model as it is.
//
// Ownership: the subject is borrowed; the subject detaches itself when it
// goes first (the card is reference counted and may outlive it).
class CGenericInfoCard : public CToolTipData
{
public:
    static constexpr int32_t DEFAULT_MIN_LINE_WIDTH = 150;

    // widenLines non-zero: every line is widened to the widest one (at least
    // the minimum line width) when the card window lays them out.
    CGenericInfoCard(IGenericInfoCardSubject* subject, int32_t value, int32_t widenLines);

    // A card has content even while its text is empty: it builds it.
    bool IsEmpty() const override { return false; }

    // The subject fills a fresh line list; the text becomes the lines' text
    // and the card is marked to be shown anew. Without a subject the card
    // is left empty.
    void Rebuild();
    void DetachSubject() { m_Subject = nullptr; }
    IGenericInfoCardSubject* GetSubject() const { return m_Subject; }
    const CInfoCardLines& GetLines() const { return m_Lines; }

    int32_t GetValue() const { return m_Value; }
    bool WidensLines() const { return m_WidenLines != 0; }
    void SetPlacementMode(int32_t mode) { m_PlacementMode = mode; }
    int32_t GetPlacementMode() const { return m_PlacementMode; }
    void SetMinLineWidth(int32_t width) { m_MinLineWidth = width; }
    int32_t GetMinLineWidth() const { return m_MinLineWidth; }

private:
    IGenericInfoCardSubject* m_Subject;   // borrowed
    int32_t m_Value;
    int32_t m_WidenLines;
    int32_t m_PlacementMode = 4;
    int32_t m_MinLineWidth = DEFAULT_MIN_LINE_WIDTH;
    CInfoCardLines m_Lines;
};

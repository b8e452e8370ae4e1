#include "ShellWindowPath.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/ToolTipData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{
// The shown windows right below window: its children, then, for a list,
// its rows in display order, which the list holds apart from its children.
std::vector<MWin*> ShownBelow(MWin* window)
{
    std::vector<MWin*> shown;
    for (uint32_t i = 0; i < window->GetChildCount(); ++i) {
        MWin* child = window->GetChildAt(i);
        if (child != nullptr && !child->IsHidden(false)) {
            shown.push_back(child);
        }
    }
    if (const auto* list = dynamic_cast<const CCustomListBox*>(window)) {
        for (uint32_t i = 0; i < list->GetShownEntryCount(); ++i) {
            MWin* row = list->GetShownEntry(i);
            if (row != nullptr && !row->IsHidden(false) &&
                std::find(shown.begin(), shown.end(), row) == shown.end()) {
                shown.push_back(row);
            }
        }
    }
    return shown;
}

// The shown descendants of that name below window, depth first, counted
// down in left until the one wanted.
MWin* FindShownDescendant(MWin* window, const std::string& name, int& left)
{
    for (MWin* child : ShownBelow(window)) {
        if (child->GetName() == name && --left == 0) {
            return child;
        }
        if (MWin* found = FindShownDescendant(child, name, left)) {
            return found;
        }
    }
    return nullptr;
}

// One part, "NAME" or "NAME[K]", below (or, for a bare name, at) window.
MWin* FindPart(MWin* window, const std::string& part)
{
    const size_t open = part.find('[');
    if (open == std::string::npos) {
        if (part.empty()) {
            return nullptr;
        }
        return window->GetName() == part ? window : window->FindDescendantByName(part.c_str());
    }
    if (open == 0 || part.back() != ']' || open + 2 >= part.size()) {
        return nullptr;
    }
    const std::string digits = part.substr(open + 1, part.size() - open - 2);
    char* end = nullptr;
    const long index = std::strtol(digits.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || index < 1 || index > 100000) {
        return nullptr;
    }
    int left = int(index);
    return FindShownDescendant(window, part.substr(0, open), left);
}

// Every window of that name at or below window, depth first, hidden ones
// included (a list's rows with its children).
void CollectNamed(MWin* window, const std::string& name, std::vector<MWin*>& out)
{
    if (window->GetName() == name) {
        out.push_back(window);
    }
    std::vector<MWin*> below;
    for (uint32_t i = 0; i < window->GetChildCount(); ++i) {
        if (MWin* child = window->GetChildAt(i)) {
            below.push_back(child);
        }
    }
    if (const auto* list = dynamic_cast<const CCustomListBox*>(window)) {
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            MWin* row = list->GetEntry(i);
            if (row != nullptr && std::find(below.begin(), below.end(), row) == below.end()) {
                below.push_back(row);
            }
        }
    }
    for (MWin* child : below) {
        CollectNamed(child, name, out);
    }
}

MWin* FindRest(MWin* window, const std::string& path, size_t start);

// A bare name before a "/": several windows may have it (a popup's list
// made for each screen), so the first below which the rest is found.
MWin* FindThroughNamed(MWin* window, const std::string& name, const std::string& path, size_t rest)
{
    std::vector<MWin*> named;
    CollectNamed(window, name, named);
    for (MWin* candidate : named) {
        if (MWin* found = FindRest(candidate, path, rest)) {
            return found;
        }
    }
    return nullptr;
}

MWin* FindRest(MWin* window, const std::string& path, size_t start)
{
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (slash == std::string::npos) {
        return FindPart(window, part);
    }
    if (!part.empty() && part.find('[') == std::string::npos) {
        return FindThroughNamed(window, part, path, slash + 1);
    }
    MWin* found = FindPart(window, part);
    return found != nullptr ? FindRest(found, path, slash + 1) : nullptr;
}

// The shown windows below window at depth, each numbered among the shown
// windows of its name met so far below the listed one (as FindPart counts).
void DescribeBelow(MWin* window, int depth, std::map<std::string, int>& seen, std::vector<std::string>& linesOut)
{
    for (MWin* child : ShownBelow(window)) {
        int32_t left = 0;
        int32_t top = 0;
        for (const MWin* at = child; at != nullptr; at = at->GetParent()) {
            left += at->GetX();
            top += at->GetY();
        }
        const std::string& name = child->GetName();
        char line[256];
        std::snprintf(line, sizeof(line), "%*swindow %s[%d] at %d,%d size %dx%d", depth * 2, "",
                      name.empty() ? "(unnamed)" : name.c_str(), ++seen[name], int(left), int(top),
                      int(child->GetWidth()), int(child->GetHeight()));
        std::string text = line;
        const char* own = child->GetText();
        if (own != nullptr && own[0] != '\0') {
            text += " \"";
            for (const char* c = own; *c != '\0'; ++c) {
                text += *c == '\n' ? std::string("\\n") : *c == '\r' ? std::string() : std::string(1, *c);
            }
            text += "\"";
        }
        linesOut.push_back(text);
        DescribeBelow(child, depth + 1, seen, linesOut);
    }
}
// Whether window's own text or a shown window's below it holds text.
bool HoldsText(MWin* window, const std::string& text)
{
    const char* own = window->GetText();
    if (own != nullptr && std::string(own).find(text) != std::string::npos) {
        return true;
    }
    for (MWin* child : ShownBelow(window)) {
        if (HoldsText(child, text)) {
            return true;
        }
    }
    return false;
}

// Rows drawn as pictures alone (the design page's items and perks) carry
// their subject in their cards: a card's text is the key naming it, a
// definition's internal name.
bool HoldsToolTipKey(MWin* window, const std::string& key)
{
    SmartPtr<CToolTipData> tip;
    tip.Attach(window->GetToolTipData());
    if (tip && tip->GetText() == key) {
        return true;
    }
    for (MWin* child : ShownBelow(window)) {
        if (HoldsToolTipKey(child, key)) {
            return true;
        }
    }
    return false;
}
} // namespace

MWin* FindWindowByPath(MWin* root, const std::string& path)
{
    return root != nullptr ? FindRest(root, path, 0) : nullptr;
}

void DescribeShownWindows(MWin* window, std::vector<std::string>& linesOut)
{
    std::map<std::string, int> seen;
    if (window != nullptr) {
        DescribeBelow(window, 0, seen, linesOut);
    }
}

MWin* FindListRowByText(MWin* list, const std::string& text)
{
    const auto* rows = dynamic_cast<const CCustomListBox*>(list);
    if (rows == nullptr || text.empty()) {
        return nullptr;
    }
    for (uint32_t i = 0; i < rows->GetShownEntryCount(); ++i) {
        MWin* row = rows->GetShownEntry(i);
        if (row != nullptr && !row->IsHidden(false) && HoldsText(row, text)) {
            return row;
        }
    }
    // Only when no row shows the text, so that a text some row shows never
    // finds another row by its card.
    for (uint32_t i = 0; i < rows->GetShownEntryCount(); ++i) {
        MWin* row = rows->GetShownEntry(i);
        if (row != nullptr && !row->IsHidden(false) && HoldsToolTipKey(row, text)) {
            return row;
        }
    }
    return nullptr;
}

void GetWindowScreenOrigin(const MWin* window, int32_t& x, int32_t& y)
{
    // Window positions are relative to the parent's: summed up to the root.
    x = 0;
    y = 0;
    for (const MWin* at = window; at != nullptr; at = at->GetParent()) {
        x += at->GetX();
        y += at->GetY();
    }
}

void GetWindowScreenCentre(const MWin* window, int32_t& x, int32_t& y)
{
    int32_t left = 0;
    int32_t top = 0;
    GetWindowScreenOrigin(window, left, top);
    x = left + int32_t(window->GetWidth()) / 2;
    y = top + int32_t(window->GetHeight()) / 2;
}

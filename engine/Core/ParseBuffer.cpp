#include "engine/Core/ParseBuffer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/MemManager.h"
#include "engine/Core/ParseMemPool.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The allocation site the pool's leak report names for every parse buffer.
constexpr const char* ALLOCATION_FILE = "parse";
constexpr uint32_t ALLOCATION_LINE = 218;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool IsLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDelimiter(char c, const char* delimiters)
{
    // strchr would find the terminating zero: a zero byte ends the text instead.
    return c != '\0' && std::strchr(delimiters, c) != nullptr;
}
} // namespace

ParseBuffer::ParseBuffer()
{
    SetBufferSize(INITIAL_SIZE);
}

ParseBuffer::~ParseBuffer()
{
    FreeBuffer();
}

HRESULT ParseBuffer::SetBufferSize(uint32_t size)
{
    if (IsAttached()) {
        return S_OK;
    }
    if (size > MAX_BUFFER_SIZE) {
        DebugError("Memory Allocation failed in ParseBuffer::SetBufferSize");
        return E_FAIL;
    }
    if (m_BufferSize < size || !m_Buffer) {
        char* block = nullptr;
        // The new block is taken before the old one goes, so a failure leaves
        // the buffer as it was.
        if (FAILED(GetParseMemManager()->Allocate(&block, size_t(size) + 1, ALLOCATION_FILE, ALLOCATION_LINE)) ||
            !block) {
            DebugError("Memory Allocation failed in ParseBuffer::SetBufferSize");
            return E_FAIL;
        }
        if (m_Buffer) {
            GetParseMemManager()->Free(&m_Buffer);
        }
        m_Buffer = block;
        m_BufferSize = size + 1;
    }
    std::memset(m_Buffer, 0, m_BufferSize);
    m_Length = 0;
    ResetPositions();
    return S_OK;
}

HRESULT ParseBuffer::SetText(const char* text, uint32_t size)
{
    if (!text) {
        text = "";
        size = 0;
    }
    if (size == 0) {
        const size_t length = std::strlen(text) + 1;
        if (length > MAX_BUFFER_SIZE) {
            DebugError("Memory Allocation failed in ParseBuffer::SetBufferSize");
            return E_FAIL;
        }
        size = uint32_t(length);
    }
    return SetData(text, size);
}

HRESULT ParseBuffer::SetData(const void* bytes, uint32_t size)
{
    if (!bytes) {
        size = 0;
    }
    // The source may be this buffer's own text, which the resize zeroes.
    std::vector<char> copy;
    const char* source = static_cast<const char*>(bytes);
    if (source && m_Buffer && source >= m_Buffer && source < m_Buffer + m_BufferSize) {
        copy.assign(source, source + size);
        source = copy.data();
    }
    if (IsAttached()) {
        FreeBuffer();
    }
    const HRESULT hr = SetBufferSize(size);
    if (FAILED(hr)) {
        ClearText();
        ResetPositions();
        return hr;
    }
    if (size > 0) {
        std::memcpy(m_Buffer, source, size);
    }
    m_Length = size;
    return S_OK;
}

void ParseBuffer::AttachBuffer(char* bytes, uint32_t size)
{
    FreeBuffer();
    if (!bytes || size > MAX_BUFFER_SIZE) {
        return;
    }
    m_Buffer = bytes;
    m_Flags |= FLAG_ATTACHED;
    m_Length = size;
    m_BufferSize = size;
    ResetPositions();
}

void ParseBuffer::FreeBuffer()
{
    if (IsAttached()) {
        m_Buffer = nullptr;
        m_Flags &= ~FLAG_ATTACHED;
    } else if (m_Buffer) {
        GetParseMemManager()->Free(&m_Buffer);
        m_Buffer = nullptr;
    }
    m_BufferSize = 0;
    m_Length = 0;
    ResetPositions();
}

void ParseBuffer::ClearText()
{
    if (m_Buffer) {
        std::memset(m_Buffer, 0, m_BufferSize);
    }
    m_Length = 0;
}

void ParseBuffer::CopyRange(std::string& result, uint32_t start, uint32_t end) const
{
    result.clear();
    if (!m_Buffer || m_BufferSize == 0) {
        return;
    }
    if (start >= m_BufferSize) {
        start = 0;
    }
    if (end == 0 || end >= m_BufferSize) {
        end = m_BufferSize - 1;
    }
    for (uint32_t i = start; i < end && m_Buffer[i] != '\0'; ++i) {
        result += m_Buffer[i];
    }
}

void ParseBuffer::PadText(const char* text, uint32_t offset, uint32_t width)
{
    if (!text || !m_Buffer || offset >= m_BufferSize) {
        return;
    }
    const uint32_t count = width < m_BufferSize - offset ? width : m_BufferSize - offset;
    const size_t textBytes = strnlen(text, count);
    std::memcpy(m_Buffer + offset, text, textBytes);
    std::memset(m_Buffer + offset + textBytes, ' ', count - textBytes);
    if (offset + count > m_Length) {
        m_Length = offset + count;
    }
}

void ParseBuffer::RemoveBlanks()
{
    const uint32_t end = TextEnd();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < end; ++i) {
        if (!IsBlank(m_Buffer[i])) {
            m_Buffer[kept++] = m_Buffer[i];
        }
    }
    if (m_Buffer && kept < m_Length) {
        std::memset(m_Buffer + kept, 0, m_Length - kept);
    }
    m_Length = kept;
    m_Position = m_LineStart <= m_Length ? m_LineStart : m_Length;
    // The old line end pointed into the text before it shrank.
    if (m_LineEnd != LINE_END_UNKNOWN) {
        SkipToLineEnd();
    }
}

void ParseBuffer::RemoveLineBreaks()
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_Length; ++i) {
        if (!IsLineBreak(m_Buffer[i])) {
            m_Buffer[kept++] = m_Buffer[i];
        }
    }
    if (m_Buffer && kept < m_Length) {
        std::memset(m_Buffer + kept, 0, m_Length - kept);
    }
    m_Length = kept;
    if (m_Position > m_Length) {
        m_Position = m_Length;
    }
    if (m_LineStart > m_Length) {
        m_LineStart = m_Length;
    }
    if (m_LineEnd != LINE_END_UNKNOWN) {
        SkipToLineEnd();
    }
}

HRESULT ParseBuffer::ExpandTabs(uint32_t width)
{
    const uint32_t end = TextEnd();
    uint64_t expandedSize = 0;
    for (uint32_t i = 0; i < end; ++i) {
        expandedSize += m_Buffer[i] == '\t' ? width : 1;
    }
    if (expandedSize + 1 > MAX_BUFFER_SIZE) {
        DebugError("Memory Allocation failed in ParseBuffer::SetBufferSize");
        return E_FAIL;
    }
    std::string expanded;
    expanded.reserve(size_t(expandedSize));
    for (uint32_t i = 0; i < end; ++i) {
        if (m_Buffer[i] == '\t') {
            expanded.append(width, ' ');
        } else {
            expanded += m_Buffer[i];
        }
    }
    return SetText(expanded.c_str(), 0);
}

bool ParseBuffer::IsAtEnd() const
{
    return m_Position >= m_Length || m_Buffer[m_Position] == '\0';
}

bool ParseBuffer::IsAtLineEnd() const
{
    return IsAtEnd() || (m_LineEnd != LINE_END_UNKNOWN && m_Position >= uint32_t(m_LineEnd));
}

void ParseBuffer::SkipToLineEnd()
{
    uint32_t i = m_Position < m_Length ? m_Position : m_Length;
    while (i < m_Length && m_Buffer[i] != '\0' && !IsLineBreak(m_Buffer[i])) {
        ++i;
    }
    m_LineEnd = int32_t(i);
}

uint32_t ParseBuffer::GetLineLength()
{
    if (m_LineEnd == LINE_END_UNKNOWN) {
        SkipToLineEnd();
    }
    const uint32_t lineEnd = uint32_t(m_LineEnd);
    return lineEnd > m_Position ? lineEnd - m_Position : 0;
}

void ParseBuffer::CutLineAtComment()
{
    uint32_t i = m_Position < m_Length ? m_Position : m_Length;
    while (i < m_Length) {
        const char c = m_Buffer[i];
        if (c == '\0' || IsLineBreak(c)) {
            break;
        }
        if (c == ':' && ByteAt(i + 1) == '/' && ByteAt(i + 2) == '/') {
            i += 3;
            continue;
        }
        if (c == '/' && ByteAt(i + 1) == '/') {
            break;
        }
        ++i;
    }
    m_LineEnd = int32_t(i < m_Length ? i : m_Length);
}

void ParseBuffer::TrimLineEnd()
{
    if (m_LineEnd == LINE_END_UNKNOWN) {
        SkipToLineEnd();
    }
    uint32_t lineEnd = uint32_t(m_LineEnd);
    while (lineEnd > m_Position && IsBlank(ByteAt(lineEnd - 1))) {
        --lineEnd;
    }
    m_LineEnd = int32_t(lineEnd);
}

void ParseBuffer::MoveToLineEnd()
{
    // An unknown line end is found as well: moving to "none" would leave the
    // position outside the text.
    SkipToLineEnd();
    m_Position = uint32_t(m_LineEnd);
}

void ParseBuffer::NextLine()
{
    MoveToLineEnd();
    while (m_Position < m_Length && IsLineBreak(m_Buffer[m_Position])) {
        ++m_Position;
    }
    SkipToLineEnd();
    m_LineStart = m_Position;
}

void ParseBuffer::SkipBlanks()
{
    while (!IsAtLineEnd() && IsBlank(m_Buffer[m_Position])) {
        ++m_Position;
    }
}

void ParseBuffer::SkipWord()
{
    while (!IsAtLineEnd() && !IsBlank(m_Buffer[m_Position])) {
        ++m_Position;
    }
    SkipBlanks();
}

HRESULT ParseBuffer::SkipTo(char c, bool unbounded)
{
    while (!IsAtEnd() && (unbounded || !IsAtLineEnd()) && m_Buffer[m_Position] != c) {
        ++m_Position;
    }
    const bool found = !IsAtEnd() && (unbounded || !IsAtLineEnd()) && m_Buffer[m_Position] == c;
    return found ? S_OK : E_FAIL;
}

HRESULT ParseBuffer::FindBackward(char c)
{
    if (m_Length == 0) {
        return E_FAIL;
    }
    uint32_t i = m_Position < m_Length ? m_Position : m_Length - 1;
    if (i < m_LineStart) {
        return E_FAIL;
    }
    for (;;) {
        if (m_Buffer[i] == c) {
            m_Position = i;
            return S_OK;
        }
        if (i == m_LineStart) {
            return E_FAIL;
        }
        --i;
    }
}

const char* ParseBuffer::ReadToken(const char* delimiters, uint32_t* length, int32_t* start)
{
    if (length) {
        *length = 0;
    }
    if (start) {
        *start = -1;
    }
    if (!delimiters || IsAtEnd()) {
        return nullptr;
    }
    while (!IsAtEnd() && IsDelimiter(m_Buffer[m_Position], delimiters)) {
        ++m_Position;
    }
    if (IsAtEnd()) {
        return nullptr;
    }
    const uint32_t tokenStart = m_Position;
    while (!IsAtEnd() && !IsDelimiter(m_Buffer[m_Position], delimiters)) {
        ++m_Position;
    }
    if (length) {
        *length = m_Position - tokenStart;
    }
    if (start) {
        *start = int32_t(tokenStart);
    }
    return m_Buffer + tokenStart;
}

float ParseBuffer::EvaluateExpression(bool* divisionByZeroMet)
{
    m_Position = 0;
    m_LineStart = 0;
    RemoveBlanks();
    SkipToLineEnd();
    uint32_t start = 0;
    if (SUCCEEDED(SkipTo('=', false))) {
        start = m_Position + 1;
    }

    std::vector<float> values;
    std::vector<char> operators;
    bool divisionByZero = false;
    // One operator on the two top values; left to right, no precedence.
    const auto applyTop = [&]() {
        if (values.size() < 2 || operators.empty() || operators.back() == '(') {
            return;
        }
        const float right = values.back();
        values.pop_back();
        const float left = values.back();
        values.pop_back();
        const char op = operators.back();
        operators.pop_back();
        float result = 0.0f;
        switch (op) {
            case '+':
                result = left + right;
                break;
            case '-':
                result = left - right;
                break;
            case '*':
                result = left * right;
                break;
            case '/':
            case '%':
                if (right == 0.0f) {
                    divisionByZero = true;
                } else {
                    result = left / right;
                }
                break;
            default:
                break;
        }
        values.push_back(result);
    };
    // Pops down to and including the innermost "("; false when there is none.
    const auto closeParenthesis = [&]() {
        for (size_t i = operators.size(); i > 0; --i) {
            if (operators[i - 1] == '(') {
                operators.resize(i - 1);
                return true;
            }
        }
        return false;
    };

    bool unmatchedClose = false;
    char previous = '=';
    for (uint32_t i = start; i < m_Length && m_Buffer[i] != '\0'; ++i) {
        const char c = m_Buffer[i];
        if (c == '(') {
            operators.push_back(c);
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == ')') {
            // A minus with no left operand negates: 0 - x.
            if (c == '-' && !IsLetterOrDigit(previous) && previous != ')') {
                values.push_back(0.0f);
            }
            applyTop();
            if (c != ')') {
                operators.push_back(c);
            } else if (!closeParenthesis()) {
                unmatchedClose = true;
            }
        } else if (c != '=') {
            // Every other byte counts as a digit worth its code minus '0'.
            const float digit = float(int(static_cast<unsigned char>(c)) - int('0'));
            if (IsLetterOrDigit(previous) && !values.empty()) {
                values.back() = values.back() * 10.0f + digit;
            } else {
                values.push_back(digit);
            }
        }
        previous = c;
    }
    // A "(" left open is closed at the end, as though the ")" had been written.
    bool unclosedOpen = false;
    while (std::find(operators.begin(), operators.end(), '(') != operators.end()) {
        unclosedOpen = true;
        applyTop();
        closeParenthesis();
    }
    applyTop();

    if (unmatchedClose) {
        LogExpressionWarning("unmatched ')' ignored");
    }
    if (unclosedOpen) {
        LogExpressionWarning("unclosed '(' closed at the end");
    }
    if (divisionByZero) {
        LogExpressionWarning("division by zero taken as 0");
    }
    if (divisionByZeroMet != nullptr) {
        *divisionByZeroMet = divisionByZero;
    }
    return values.empty() ? 0.0f : values.back();
}

const char* ParseBuffer::GetText() const
{
    return m_Buffer ? m_Buffer : "";
}

const char* ParseBuffer::GetCurrent() const
{
    return m_Buffer && m_Position < m_BufferSize ? m_Buffer + m_Position : "";
}

void ParseBuffer::SetPosition(uint32_t position)
{
    m_Position = position < m_Length ? position : m_Length;
}

uint32_t ParseBuffer::TextEnd() const
{
    uint32_t end = 0;
    while (end < m_Length && m_Buffer[end] != '\0') {
        ++end;
    }
    return end;
}

void ParseBuffer::ResetPositions()
{
    m_Position = 0;
    m_LineStart = 0;
    m_LineEnd = LINE_END_UNKNOWN;
}

void ParseBuffer::LogExpressionWarning(const char* what) const
{
    const uint32_t end = TextEnd();
    EchoDebugMessage("WARNING: ParseBuffer: %s in expression '%.*s'", what, int(end), GetText());
}

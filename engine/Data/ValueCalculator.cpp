/*
 * Evaluates a formula of at most one operator, such as "[A]*2", over operands that come from child
 * calculators or from a bucket. SetExpression splits the text into operand names and an operator,
 * SetValueOwner supplies the bucket, and Calculate works upwards from the innermost children,
 * leaving its result in m_Value. Before that, AttachReferencedCalculator can hang calculators
 * under those that name them. Children are held by counted references in m_Children; the bucket is
 * a plain pointer that is not released here and must outlive its use in Calculate.
 */
#include "engine/Data/ValueCalculator.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/IPropertyBucket.h"
#include "platform/os/AsciiText.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
// SetExpression takes the first of these characters as the operator and Apply has a case for each,
// so a new operator needs a change in both places.
constexpr const char* OPERATORS = "+-*/^%><";

enum EField
{
    FIELD_EXPRESSION = 0,
    FIELD_MIN = 1,
    FIELD_MAX = 2,
    FIELD_VALUE_OWNER = 3,
};

// The smallest stream form of a calculator: the base form (four empty texts,
// three integers), then an empty expression, three floats, the operator, two
// integers, an empty owner name and the two counts.
constexpr size_t MIN_CALCULATOR_BYTES = 28 + 4 + 12 + 1 + 8 + 4 + 4 + 4;
// Nesting a saved game may hold; deeper is taken as corrupt rather than
// letting the recursion exhaust the stack.
constexpr int MAX_LOAD_DEPTH = 256;

// Number of Load calls now nested on this thread. Being per thread, loads running at the same time
// on other threads do not add to it.
thread_local int t_LoadDepth = 0;

// Names are matched exactly: "Min" is found, "min" is not.
const std::map<std::string, int>& GetFieldTable()
{
    // Built once, thread-safe by the rules of function statics.
    static const std::map<std::string, int> table = {
        {"Expression", FIELD_EXPRESSION},
        {"Min", FIELD_MIN},
        {"Max", FIELD_MAX},
        {"ValueOwner", FIELD_VALUE_OWNER},
    };
    return table;
}

// The stream holds 4-byte floats; a finite double beyond their range
// saturates instead of overflowing the conversion.
float ToStreamFloat(double value)
{
    if (value > double(FLT_MAX)) {
        return FLT_MAX;
    }
    if (value < -double(FLT_MAX)) {
        return -FLT_MAX;
    }
    // Precision is lost here: 0.1 comes back from a saved game as about 0.100000001.
    return float(value);
}

// A blank between sign and digits would keep the number from being read, so "- 5" is packed to
// "-5" first. Blanks between digits vanish too: "1 000" reads as 1000.
double ParseWithoutBlanks(const std::string& text)
{
    std::string packed;
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            packed += c;
        }
    }
    return ParseDataDouble(packed.c_str());
}

// Pairs the increment with a decrement on every way out of Load, the early returns included.
class CLoadDepthGuard
{
public:
    CLoadDepthGuard() { ++t_LoadDepth; }
    ~CLoadDepthGuard() { --t_LoadDepth; }
    CLoadDepthGuard(const CLoadDepthGuard&) = delete;
    CLoadDepthGuard& operator=(const CLoadDepthGuard&) = delete;
};
} // namespace

// Without a Max field the upper limit is the largest 4-byte float, which also passes through the
// stream unchanged.
CValueCalculator::CValueCalculator() : m_Max(double(FLT_MAX))
{
}

// Copies the whole tree below this calculator, while the bucket pointer is shared with the source.
// The operand values are left out because Calculate fills them afresh.
CValueCalculator::CValueCalculator(const CValueCalculator& other)
    : CDataDefObject(other),
      m_Expression(other.m_Expression),
      m_OperandNames(other.m_OperandNames),
      m_Min(other.m_Min),
      m_Max(other.m_Max),
      m_Value(other.m_Value),
      m_ValueOwnerName(other.m_ValueOwnerName),
      m_ValueOwner(other.m_ValueOwner),
      m_Operator(other.m_Operator),
      m_OperatorPosition(other.m_OperatorPosition),
      m_HasMin(other.m_HasMin)
{
    for (const CValueCalculator* child : other.m_Children) {
        CValueCalculator* copy = new CValueCalculator(*child);
        // AddChild takes the reference; a refused copy has no holder and is deleted here.
        if (AddChild(copy) == 0) {
            delete copy;
        }
    }
}

CValueCalculator::~CValueCalculator()
{
    ReleaseChildren();
}

int CValueCalculator::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    CLoadDepthGuard depthGuard;
    // The guard has already counted this call, so the outermost Load is 1: 256 levels pass and the
    // 257th is refused.
    if (t_LoadDepth > MAX_LOAD_DEPTH) {
        archive->SetError("CValueCalculator: calculators nested too deep");
        return 0;
    }
    std::string expression;
    archive->ReadString(expression);
    const float minimum = archive->ReadFloat();
    const float maximum = archive->ReadFloat();
    const float value = archive->ReadFloat();
    // Operator and position are taken as they come. Calculate tests the position against the
    // expression, and Apply has a default for an unknown operator.
    const char op = char(archive->ReadUInt8());
    const int32_t operatorPosition = archive->ReadInt32();
    const int32_t hasMin = archive->ReadInt32();
    std::string ownerName;
    archive->ReadString(ownerName);

    std::vector<CValueCalculator*> children;
    const uint32_t childCount = archive->ReadCount(MIN_CALCULATOR_BYTES);
    for (uint32_t i = 0; i < childCount && !archive->HasError(); ++i) {
        CValueCalculator* child = new CValueCalculator();
        // Recurses through this method for the child's own children. A failed child has no
        // reference yet and is deleted directly.
        if (child->Load(archive) == 0) {
            delete child;
            break;
        }
        children.push_back(child);
    }
    std::vector<std::string> operandNames;
    // An empty text takes 4 bytes in the stream, the least a name can need.
    const uint32_t nameCount = archive->ReadCount(4);
    for (uint32_t i = 0; i < nameCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        operandNames.push_back(std::move(name));
    }
    if (archive->HasError()) {
        // Logged by the archive; nothing of a half-read calculator is kept.
        for (CValueCalculator* child : children) {
            delete child;
        }
        return 0;
    }

    // The calculator's own members change only after the last read has succeeded. The operand
    // names come from the stream, so the expression is not parsed again.
    m_Expression = std::move(expression);
    m_Min = minimum;
    m_Max = maximum;
    m_Value = value;
    m_Operator = op;
    m_OperatorPosition = operatorPosition;
    m_HasMin = hasMin;
    m_ValueOwnerName = std::move(ownerName);
    m_OperandNames = std::move(operandNames);
    for (CValueCalculator* child : children) {
        if (AddChild(child) == 0) {
            // A second child of one name: the first one answers for it.
            delete child;
        }
    }
    return 1;
}

int CValueCalculator::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The order must match the reads in Load; a field added to one has to be added at the same
    // place in the other.
    archive->WriteString(m_Expression);
    archive->WriteFloat(ToStreamFloat(m_Min));
    archive->WriteFloat(ToStreamFloat(m_Max));
    archive->WriteFloat(ToStreamFloat(m_Value));
    archive->WriteUInt8(uint8_t(m_Operator));
    archive->WriteInt32(m_OperatorPosition);
    archive->WriteInt32(m_HasMin);
    archive->WriteString(m_ValueOwnerName);
    archive->WriteInt32(int32_t(m_Children.size()));
    for (CValueCalculator* child : m_Children) {
        child->Save(archive);
    }
    archive->WriteStringVector(m_OperandNames);
    return 1;
}

// Matches by name hash and ignores the tag, which is why AddChild can pass null for it. The caller
// must release the result.
CDataDefObject* CValueCalculator::FindChild(const char* tag, const char* name)
{
    const int32_t key = HashDefName(name);
    for (CValueCalculator* child : m_Children) {
        if (child->GetNameHash() == key) {
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

int CValueCalculator::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // FindChild hands out a reference that is needed only for this test, so it is given back at
    // once.
    if (CDataDefObject* held = FindChild(nullptr, child->GetInternalName())) {
        held->Release();
        return 0;
    }
    CValueCalculator* calculator = dynamic_cast<CValueCalculator*>(child);
    // A calculator placed under itself would make Calculate recurse without end.
    if (calculator == nullptr || calculator == this) {
        return 0;
    }
    calculator->AddRef();
    m_Children.push_back(calculator);
    return 1;
}

// A child already held under the name is returned, with a reference, instead of a second one. A
// new child is not entered in m_Children here; that is left to AddChild.
CDataDefObject* CValueCalculator::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, TAG)) {
        return nullptr;
    }
    if (CDataDefObject* held = FindChild(tag, name)) {
        return held;
    }
    CValueCalculator* child = new CValueCalculator();
    child->SetTagName(tag);
    child->SetInternalName(name, 0);
    child->AddRef();
    return child;
}

int CValueCalculator::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::map<std::string, int>& table = GetFieldTable();
    const auto it = table.find(name);
    if (it == table.end()) {
        return 0;
    }
    switch (it->second) {
    case FIELD_EXPRESSION:
        SetExpression(value);
        break;
    case FIELD_MIN:
        m_Min = ParseDataDouble(value);
        // Calculate applies the limits only when this is set.
        m_HasMin = 1;
        break;
    case FIELD_MAX:
        m_Max = ParseDataDouble(value);
        break;
    case FIELD_VALUE_OWNER:
        m_ValueOwnerName = value != nullptr ? value : "";
        break;
    default:
        return 0;
    }
    return 1;
}

int CValueCalculator::OnEndLoadData()
{
    return 1;
}

HRESULT CValueCalculator::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

// The order of the steps matters: children first, then the bucket for names still open, then the
// test for names without a value, the operator, and last the limits.
double CValueCalculator::Calculate()
{
    m_OperandValues.clear();
    for (CValueCalculator* child : m_Children) {
        m_OperandValues[child->GetInternalName()] = child->Calculate();
    }
    // A child's result takes precedence over a bucket value of the same name. The default of 0.0
    // gives every remaining name a value, so the floor below is reached only when there is no
    // owner.
    if (!m_OperandNames.empty() && m_ValueOwner != nullptr) {
        for (const std::string& name : m_OperandNames) {
            if (m_OperandValues.find(name) == m_OperandValues.end()) {
                m_OperandValues[name] = m_ValueOwner->GetFloatValue(name.c_str(), 0.0);
            }
        }
    }
    // An operand nobody supplies: the formula cannot be computed, and the
    // floor stands in for it. Judged by each name having a value, so a name
    // used twice ("[A]*[A]") or an unnamed child does not skew the count.
    for (const std::string& name : m_OperandNames) {
        if (m_OperandValues.find(name) == m_OperandValues.end()) {
            m_Value = m_Min;
            return m_Value;
        }
    }

    double result = m_Value;
    // After a Load the position comes from the stream, so it is checked before it is used to cut
    // the expression. A position of -1 marks a formula without an operator.
    if (m_Operator != 0 && m_OperatorPosition >= 0 && size_t(m_OperatorPosition) < m_Expression.size()) {
        double left = 0.0;
        double right = 0.0;
        const auto valueOf = [this](const std::string& name) {
            const auto it = m_OperandValues.find(name);
            return it != m_OperandValues.end() ? it->second : 0.0;
        };
        // The first two names are the sides, in the order written: "[A]-[B]" with A 5 and B 2
        // gives 3.
        if (m_OperandNames.size() >= 2) {
            left = valueOf(m_OperandNames[0]);
            right = valueOf(m_OperandNames[1]);
        } else if (m_OperandNames.size() == 1) {
            // The other side is a number written in the expression.
            const std::string& name = m_OperandNames[0];
            // The name's place relative to the operator tells which side the number is on. "[A]*2"
            // with A 3 has the name at 1 and the operator at 3: left 3, right 2, result 6.
            // "10-[A]" has the name at 4 and the operator at 2: left 10, right 3, result 7.
            const size_t position = m_Expression.find(name);
            if (position < size_t(m_OperatorPosition)) {
                left = valueOf(name);
                right = ParseWithoutBlanks(m_Expression.substr(size_t(m_OperatorPosition) + 1));
            } else {
                right = valueOf(name);
                left = ParseWithoutBlanks(m_Expression.substr(0, size_t(m_OperatorPosition)));
            }
        }
        result = Apply(left, right);
    } else if (!m_OperandValues.empty()) {
        // A formula such as "[A]" has no operator and passes its operand on.
        result = m_OperandValues.begin()->second;
    }

    // With Min 0 and Max 100, a result of 120 becomes 100 and -5 becomes 0.
    if (m_HasMin != 0) {
        if (result < m_Min) {
            result = m_Min;
        } else if (result > m_Max) {
            result = m_Max;
        }
    }
    m_Value = result;
    return result;
}

// "[A]*[B]" gives the names "A" and "B", the operator '*' and the position 3, counted from 0 in
// the full text with its brackets.
void CValueCalculator::SetExpression(const char* text)
{
    m_Expression = text != nullptr ? text : "";
    if (m_Expression.empty()) {
        return;
    }
    size_t open = m_Expression.find('[');
    while (open != std::string::npos) {
        size_t close = m_Expression.find(']', open + 1);
        if (close == std::string::npos) {
            close = m_Expression.size() - 1;
        }
        m_OperandNames.push_back(close > open ? m_Expression.substr(open + 1, close - open - 1) : std::string());
        open = m_Expression.find('[', close);
    }
    // Later operator characters stay part of the right side, so "[A]*-2" multiplies by -2.
    const size_t position = m_Expression.find_first_of(OPERATORS);
    if (position == std::string::npos) {
        m_OperatorPosition = -1;
        return;
    }
    m_Operator = m_Expression[position];
    m_OperatorPosition = int32_t(position);
}

// A calculator without an owner name takes any bucket, and a call without a name reaches all. One
// whose owner name is "City" ignores a bucket offered as "Player" and keeps the one it had.
void CValueCalculator::SetValueOwner(IPropertyBucket* owner, const char* ownerName)
{
    if (ownerName == nullptr || ownerName[0] == '\0' || m_ValueOwnerName.empty() || m_ValueOwnerName == ownerName) {
        m_ValueOwner = owner;
    }
    // Children are asked even when this calculator refused, since each has its own owner name.
    for (CValueCalculator* child : m_Children) {
        child->SetValueOwner(owner, ownerName);
    }
}

// Looks at its own operands first and then goes depth-first through the children, stopping at the
// first that names the other calculator. Names are compared exactly, with case.
int CValueCalculator::AttachReferencedCalculator(CValueCalculator* other)
{
    if (other == nullptr || other == this) {
        return 0;
    }
    for (const std::string& name : m_OperandNames) {
        if (name == other->GetInternalName()) {
            AddChild(other);
            return 1;
        }
    }
    // If only the child A names C, a call on the parent puts C under A, so chains of references
    // resolve at any depth.
    for (CValueCalculator* child : m_Children) {
        if (child->AttachReferencedCalculator(other) != 0) {
            return 1;
        }
    }
    return 0;
}

// Appends without clearing the list. It gives this calculator's names only, not those of its
// children, and repeats a name used twice.
void CValueCalculator::GetOperandNames(std::vector<std::string>& names) const
{
    names.insert(names.end(), m_OperandNames.begin(), m_OperandNames.end());
}

// Builds the table ahead of the first SetField; later calls find it ready.
void CValueCalculator::RegisterFieldNames()
{
    GetFieldTable();
}

void CValueCalculator::ReleaseChildren()
{
    // The list is emptied first, so no released child can still be reached through m_Children.
    std::vector<CValueCalculator*> children;
    children.swap(m_Children);
    for (CValueCalculator* child : children) {
        DropOwnedCalculator(child);
    }
}

double CValueCalculator::Apply(double left, double right) const
{
    switch (m_Operator) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    case '/':
        // Tested beforehand because a double division by zero gives infinity or NaN, which would
        // spread into the formulas above.
        if (right == 0.0) {
            EchoDebugMessage("WARNING: CValueCalculator '%s': division by zero in \"%s\", result 0",
                             GetInternalName(), m_Expression.c_str());
            return 0.0;
        }
        return left / right;
    case '^':
        return std::pow(left, right);
    case '%': {
        // Truncated as whole numbers; kept in doubles so no value overflows
        // an integer type.
        const double dividend = std::trunc(left);
        // 7.9 % 3.2 is computed as 7 % 3 and gives 1, and a divisor of 0.5 becomes 0 and takes the
        // branch below. fmod keeps the sign of the dividend: -7 % 3 gives -1.
        const double divisor = std::trunc(right);
        if (divisor == 0.0) {
            EchoDebugMessage("WARNING: CValueCalculator '%s': remainder by zero in \"%s\", result 0",
                             GetInternalName(), m_Expression.c_str());
            return 0.0;
        }
        return std::fmod(dividend, divisor);
    }
    case '<':
        // Comparisons answer with 1 or 0, so a formula above can multiply by them as a switch.
        return left < right ? 1.0 : 0.0;
    case '>':
        return left > right ? 1.0 : 0.0;
    default:
        // Reached with an operator outside the known set, which a stream can hold; the last value
        // then stands.
        return m_Value;
    }
}

// Clears the keep-alive setting before giving up one reference. The pointer must not be null and
// must not be used afterwards, as the calculator may be gone.
void DropOwnedCalculator(CValueCalculator* calculator)
{
    calculator->SetKeepAlive(0);
    calculator->Release();
}

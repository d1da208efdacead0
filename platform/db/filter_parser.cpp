// The filter language of the table components, parsed by recursive descent into a
// parameterised SQL condition, and its literal quoting. Part of the table layer.
#include "platform/db/filter_parser.h"

#include "platform/db/db_errors.h"

#include <QDate>
#include <QLocale>
#include <QMetaType>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <limits>

namespace tavro::db {

namespace {

// Deep enough for any filter a person or a program writes, shallow enough that a
// hostile text of nothing but '(' cannot exhaust the stack.
constexpr int maxNesting = 200;

// End is a token like the others, so the grammar methods compare kinds and need no separate test
// for the end of the text. And, Or and Not come from bare words alone; the same word in brackets
// or double quotes is an Identifier.
enum class TokenKind { End, Identifier, String, Number, Compare, LParen, RParen, And, Or, Not };

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// One lexed unit. op has meaning only when kind is Compare, and source stays empty for End, which
// failMissingOperand relies on.
struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;   // identifier name, literal value, or the source text otherwise
    QString source; // as written, for messages
    // Zero-based index into the filter text; messages add 1.
    qsizetype pos = 0;
    CompareOp op = CompareOp::Equal;
};

// The result goes straight into the SQL, so an operator there comes from this fixed set and not
// from the filter text: both "!=" and "<>" come out as "<>".
const char* sqlOperator(CompareOp op)
{
    switch (op) {
    case CompareOp::Equal:
        return "=";
    case CompareOp::NotEqual:
        return "<>";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterEqual:
        return ">=";
    }
    return "=";
}

// "5 < F" is "F > 5".
CompareOp mirrored(CompareOp op)
{
    switch (op) {
    case CompareOp::Less:
        return CompareOp::Greater;
    case CompareOp::LessEqual:
        return CompareOp::GreaterEqual;
    case CompareOp::Greater:
        return CompareOp::Less;
    case CompareOp::GreaterEqual:
        return CompareOp::LessEqual;
    // Equal and NotEqual read the same from both sides.
    default:
        return op;
    }
}

// comparison is the sign of left against right: holds(LessEqual, -1) is true because left is the
// smaller. compareWithLiteral uses it to work out here, ahead of the query, whether a blank field
// satisfies the condition.
bool holds(CompareOp op, int comparison)
{
    switch (op) {
    case CompareOp::Equal:
        return comparison == 0;
    case CompareOp::NotEqual:
        return comparison != 0;
    case CompareOp::Less:
        return comparison < 0;
    case CompareOp::LessEqual:
        return comparison <= 0;
    case CompareOp::Greater:
        return comparison > 0;
    case CompareOp::GreaterEqual:
        return comparison >= 0;
    }
    return false;
}

// A digit cannot start a bare name, so "1abc" goes to lexNumber and is refused there as malformed.
bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Doubling an embedded quote keeps the name from ending the SQL identifier early: a"b becomes
// "a""b".
QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// Reads a whole number text in the C locale; nullopt unless all of it is a finite number.
std::optional<double> cNumber(const QString& text)
{
    bool ok = false;
    // The fixed C locale keeps the meaning of a filter independent of the user's regional
    // settings.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Times compare as text, so a parameter takes the stored form exactly.
QString timeText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss.zzz"));
}

// Parses and generates SQL in a single pass with one token of lookahead. m_token is the next token
// not yet used: the grammar methods start on their first token and return with m_token on the one
// after their last. SQL placeholders and m_params grow together from left to right, which keeps
// them in step.
class Parser
{
public:
    Parser(const QString& text, const FieldResolver& resolve, const FilterOptions& options)
        : m_text(text)
        , m_resolve(resolve)
        , m_options(options)
    {}

    // Good for one call per Parser, since it uses up the text and moves the parameters out. The
    // first advance() loads the token that parseOr expects to find.
    FilterCondition run()
    {
        advance();
        FilterCondition result;
        result.sql = parseOr(false, 0);
        // parseOr stops at the first token it cannot use. In "A = 1)" that is the extra ')', which
        // gets its own message; for "A = 1 B" the check below reports 'B'.
        if (m_token.kind == TokenKind::RParen)
            fail(QStringLiteral("unbalanced ')' at position %1").arg(m_token.pos + 1));
        if (m_token.kind != TokenKind::End)
            fail(QStringLiteral("unexpected '%1' at position %2")
                     .arg(m_token.source)
                     .arg(m_token.pos + 1));
        result.params = std::move(m_params);
        return result;
    }

private:
    // Holds copies of what it needs from the token, because advance() overwrites m_token. field is
    // filled only for kind Field, text only for the two literal kinds.
    struct Operand
    {
        enum Kind { Field, String, Number } kind = Field;
        FieldDef field;
        QString text; // literal value, or number as written
        QString source;
        qsizetype pos = 0;
    };

    [[noreturn]] void fail(const QString& what) const
    {
        // Both texts are given to one arg() call, which substitutes them together, so a "%1"
        // inside the filter text is left as it is.
        throw EDatabaseError(QStringLiteral("Filter error: %1 in \"%2\"").arg(what, m_text));
    }

    // --- lexer -------------------------------------------------------------

    QChar at(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }

    // Keeps the old token in m_previous and reads the next into m_token. The branches below must
    // leave m_pos just past the token they read. At the end of the text, further calls simply give
    // End again.
    void advance()
    {
        m_previous = m_token;
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        Token t;
        t.pos = m_pos;
        if (m_pos >= m_text.size()) {
            t.kind = TokenKind::End;
            m_token = t;
            return;
        }
        const QChar c = m_text.at(m_pos);
        if (c == u'\'') {
            lexString(t);
        } else if (c == u'[' || c == u'"') {
            lexQuotedIdentifier(t, c == u'[' ? u']' : u'"');
        } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && startsNumber(m_pos))) {
            lexNumber(t);
        } else if (isIdentifierStart(c)) {
            qsizetype end = m_pos + 1;
            while (end < m_text.size() && isIdentifierPart(m_text.at(end)))
                ++end;
            t.text = m_text.mid(m_pos, end - m_pos);
            t.source = t.text;
            m_pos = end;
            // The keyword test comes after the whole word is read, so a field called "Order" is
            // not taken for "or" followed by "der".
            if (t.text.compare(u"and", Qt::CaseInsensitive) == 0)
                t.kind = TokenKind::And;
            else if (t.text.compare(u"or", Qt::CaseInsensitive) == 0)
                t.kind = TokenKind::Or;
            else if (t.text.compare(u"not", Qt::CaseInsensitive) == 0)
                t.kind = TokenKind::Not;
            else
                t.kind = TokenKind::Identifier;
        } else if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? TokenKind::LParen : TokenKind::RParen;
            t.source = c;
            ++m_pos;
        } else {
            lexOperator(t);
        }
        m_token = t;
    }

    // Looks past one sign and one point for a digit: "-.5" starts a number, while a lone "-" falls
    // through to lexOperator and is refused. The language has no arithmetic, so a sign can only
    // belong to a literal. at() gives a null character past the end, which is no digit, so no
    // bounds check is needed.
    bool startsNumber(qsizetype i) const
    {
        if (at(i) == u'-' || at(i) == u'+')
            ++i;
        if (at(i) == u'.')
            ++i;
        return at(i).isDigit();
    }

    // Reads up to the closing quote, taking a doubled quote as one: 'it''s' gives the text it's,
    // while source keeps the spelling as written. An empty literal '' is valid and gives an empty
    // text.
    void lexString(Token& t)
    {
        QString value;
        qsizetype i = m_pos + 1;
        for (;;) {
            // m_pos has not moved yet, so the message points at the opening quote and not at the
            // end of the text.
            if (i >= m_text.size())
                fail(QStringLiteral("unterminated string literal at position %1").arg(m_pos + 1));
            const QChar c = m_text.at(i);
            if (c == u'\'') {
                if (at(i + 1) == u'\'') {
                    value += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += c;
            ++i;
        }
        t.kind = TokenKind::String;
        t.text = value;
        t.source = m_text.mid(m_pos, i - m_pos);
        m_pos = i;
    }

    // The first closing character ends the name; there is no escape for it. Spaces inside the
    // delimiters are trimmed, so [ Name ] is the field Name, and the emptiness test after trimming
    // also refuses [ ].
    void lexQuotedIdentifier(Token& t, QChar close)
    {
        const qsizetype end = m_text.indexOf(close, m_pos + 1);
        if (end < 0)
            fail(QStringLiteral("unterminated field name at position %1").arg(m_pos + 1));
        t.kind = TokenKind::Identifier;
        t.text = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
        t.source = m_text.mid(m_pos, end - m_pos + 1);
        if (t.text.isEmpty())
            fail(QStringLiteral("empty field name at position %1").arg(m_pos + 1));
        m_pos = end + 1;
    }

    void lexNumber(Token& t)
    {
        qsizetype i = m_pos;
        if (at(i) == u'-' || at(i) == u'+')
            ++i;
        while (at(i).isDigit())
            ++i;
        if (at(i) == u'.') {
            ++i;
            while (at(i).isDigit())
                ++i;
        }
        // The exponent is taken only if a digit follows it. In "12e" i stays on the 'e', and the
        // check below then rejects the number.
        if (at(i) == u'e' || at(i) == u'E') {
            qsizetype j = i + 1;
            if (at(j) == u'-' || at(j) == u'+')
                ++j;
            if (at(j).isDigit()) {
                while (at(j).isDigit())
                    ++j;
                i = j;
            }
        }
        const QString written = m_text.mid(m_pos, i - m_pos);
        // A number must end cleanly: "12abc" and "1.2.3" are errors rather than two tokens.
        // cNumber also refuses a value beyond the range of a double, such as 1e999.
        if (isIdentifierPart(at(i)) || at(i) == u'.' || !cNumber(written))
            fail(QStringLiteral("malformed number at position %1").arg(m_pos + 1));
        t.kind = TokenKind::Number;
        // The spelling is kept and converted later by the type of the field, so 007 compared with
        // a String field stays the text "007".
        t.text = written;
        t.source = written;
        m_pos = i;
    }

    void lexOperator(Token& t)
    {
        const QChar c = m_text.at(m_pos);
        const QChar next = at(m_pos + 1);
        qsizetype length = 1;
        // The two-character forms are tried before a plain '<' can match, otherwise "<>" would be
        // split in two. Their characters must be adjacent: "< =" is read as two operators and
        // fails in the grammar.
        if (c == u'=') {
            t.op = CompareOp::Equal;
        } else if (c == u'<' && next == u'>') {
            t.op = CompareOp::NotEqual;
            length = 2;
        } else if (c == u'!' && next == u'=') {
            t.op = CompareOp::NotEqual;
            length = 2;
        } else if (c == u'<') {
            t.op = next == u'=' ? CompareOp::LessEqual : CompareOp::Less;
            length = next == u'=' ? 2 : 1;
        } else if (c == u'>') {
            t.op = next == u'=' ? CompareOp::GreaterEqual : CompareOp::Greater;
            length = next == u'=' ? 2 : 1;
        } else {
            // A '!' without '=' also ends here.
            fail(QStringLiteral("unexpected character '%1' at position %2").arg(c).arg(m_pos + 1));
        }
        t.kind = TokenKind::Compare;
        t.source = m_text.mid(m_pos, length);
        m_pos += length;
    }

    // --- grammar -------------------------------------------------------------
    // or := and { OR and }   and := unary { AND unary }
    // unary := NOT unary | '(' or ')' | operand compare operand
    // `negated` tells whether an odd number of NOTs encloses the node, which
    // decides whether a bare column (NULL for a blank value) is safe to emit.

    QString parseOr(bool negated, int depth)
    {
        // Taking whole AND lists as terms makes AND bind tighter: "A = 1 OR B = 2 AND C = 3"
        // becomes (A.. OR (B.. AND C..)).
        QStringList terms{parseAnd(negated, depth)};
        while (m_token.kind == TokenKind::Or) {
            advance();
            terms << parseAnd(negated, depth);
        }
        // A single term passes through unchanged; a list gets its own parentheses, so it can be
        // placed inside a larger condition without changing meaning.
        return terms.size() == 1 ? terms.front() : u'(' + terms.join(u" OR ") + u')';
    }

    // Works like parseOr one level down. Its terms are unary nodes, so NOT covers just the term
    // after it: in "NOT A = 1 AND B = 2" the B part is not negated.
    QString parseAnd(bool negated, int depth)
    {
        QStringList terms{parseUnary(negated, depth)};
        while (m_token.kind == TokenKind::And) {
            advance();
            terms << parseUnary(negated, depth);
        }
        return terms.size() == 1 ? terms.front() : u'(' + terms.join(u" AND ") + u')';
    }

    // depth grows with NOT and '(' and not with the length of an AND or OR list, so a long flat
    // filter is accepted. It reaches 200 inside the 200th open parenthesis, which is refused.
    QString parseUnary(bool negated, int depth)
    {
        if (depth >= maxNesting)
            fail(QStringLiteral("too deeply nested at position %1").arg(m_token.pos + 1));
        if (m_token.kind == TokenKind::Not) {
            advance();
            // Flipping negated makes the comparisons inside read NULL as blank. With a bare
            // column, "NOT F = 5" on a NULL gives NULL again and loses the row; with COALESCE it
            // becomes NOT (0 = 5), which is true. A second NOT flips it back.
            return QStringLiteral("NOT ") + wrapped(parseUnary(!negated, depth + 1));
        }
        if (m_token.kind == TokenKind::LParen) {
            // A copy, because the position of the opening parenthesis is needed after later tokens
            // have replaced m_token.
            const Token open = m_token;
            advance();
            QString inner = parseOr(negated, depth + 1);
            if (m_token.kind != TokenKind::RParen) {
                if (m_token.kind == TokenKind::End)
                    fail(QStringLiteral("missing ')' for '(' at position %1").arg(open.pos + 1));
                fail(QStringLiteral("unexpected '%1' at position %2")
                         .arg(m_token.source)
                         .arg(m_token.pos + 1));
            }
            advance();
            return wrapped(inner);
        }
        return parseComparison(negated);
    }

    // Every node that starts with '(' is already wrapped whole (AND/OR lists, groups).
    static QString wrapped(const QString& sql)
    {
        return sql.startsWith(u'(') ? sql : u'(' + sql + u')';
    }

    // At the end of the text there is no token to name, so the one before it is blamed: "A ="
    // reports a missing operand after '='. Elsewhere the token found is named, as ')' in "A = )".
    [[noreturn]] void failMissingOperand() const
    {
        if (m_token.kind == TokenKind::End) {
            if (m_previous.source.isEmpty())
                fail(QStringLiteral("missing condition"));
            fail(QStringLiteral("missing operand after '%1' at position %2")
                     .arg(m_previous.source)
                     .arg(m_previous.pos + 1));
        }
        fail(QStringLiteral("missing operand before '%1' at position %2")
                 .arg(m_token.source)
                 .arg(m_token.pos + 1));
    }

    Operand parseOperand()
    {
        Operand operand;
        operand.pos = m_token.pos;
        operand.source = m_token.source;
        switch (m_token.kind) {
        case TokenKind::Identifier: {
            // An unset resolver is not called; every name then counts as unknown.
            const std::optional<FieldDef> field
                = m_resolve ? m_resolve(m_token.text) : std::nullopt;
            if (!field)
                fail(QStringLiteral("unknown field '%1'").arg(m_token.text));
            operand.kind = Operand::Field;
            // The SQL is built from the name in the resolver's definition, not from the spelling
            // in the filter.
            operand.field = *field;
            break;
        }
        case TokenKind::String:
            operand.kind = Operand::String;
            operand.text = m_token.text;
            break;
        case TokenKind::Number:
            operand.kind = Operand::Number;
            operand.text = m_token.text;
            break;
        default:
            // Covers End, operators, keywords and parentheses. It does not return, so advance()
            // below runs only after a real operand.
            failMissingOperand();
        }
        advance();
        return operand;
    }

    // Accepts field against literal, literal against field, and field against field. Two literals
    // are refused, since without a field there is no type to convert them by.
    QString parseComparison(bool negated)
    {
        Operand left = parseOperand();
        if (m_token.kind != TokenKind::Compare) {
            if (m_token.kind == TokenKind::End)
                fail(QStringLiteral("missing comparison after '%1' at position %2")
                         .arg(left.source)
                         .arg(left.pos + 1));
            fail(QStringLiteral("expected a comparison operator at position %1, found '%2'")
                     .arg(m_token.pos + 1)
                     .arg(m_token.source));
        }
        // Saved before advance() replaces the token.
        CompareOp op = m_token.op;
        advance();
        Operand right = parseOperand();

        if (left.kind != Operand::Field && right.kind != Operand::Field)
            fail(QStringLiteral("comparison without a field at position %1").arg(left.pos + 1));
        // Both sides can be NULL, so both are read as blank. This form adds no placeholder and no
        // parameter.
        if (left.kind == Operand::Field && right.kind == Operand::Field)
            return blankSafe(left.field) + u' ' + QLatin1StringView(sqlOperator(op)) + u' '
                   + blankSafe(right.field);
        // Puts the field on the left, as compareWithLiteral expects. The operator has to turn with
        // the operands: "5 < F" becomes F > 5.
        if (left.kind != Operand::Field) {
            std::swap(left, right);
            op = mirrored(op);
        }
        return compareWithLiteral(left.field, op, right, negated);
    }

    // A blank field may be stored as NULL; read it as the type's blank value so
    // that "F <> 'Y'" holds for it, as it did on fixed-length records.
    static QString blankSafe(const FieldDef& field)
    {
        // Gives COALESCE("Age", 0) for a number field and COALESCE("Name", '') for text, dates and
        // times, which are stored as text.
        return QStringLiteral("COALESCE(%1, %2)")
            .arg(quoteIdentifier(field.name),
                 isNumberType(field.type) ? QStringLiteral("0") : QStringLiteral("''"));
    }

    // Converts the literal by the field's type, so a number field also takes '12' in quotes, and
    // throws if it does not fit. It then decides how NULL is to be read and returns a condition
    // with one placeholder, adding one matching parameter.
    QString compareWithLiteral(const FieldDef& field, CompareOp op, const Operand& literal,
                               bool negated)
    {
        bool prefix = false;
        QVariant param;
        int blankComparison = 0; // sign of (blank value <=> literal)

        switch (field.type) {
        case FieldType::String: {
            QString value = literal.text;
            // Only a quoted text with = or <> can be a prefix; with "<" or the option off, the '*'
            // is an ordinary character.
            prefix = m_options.prefixWildcard && literal.kind == Operand::String
                     && (op == CompareOp::Equal || op == CompareOp::NotEqual)
                     && value.endsWith(u'*');
            if (prefix)
                value.chop(1);
            // The empty text sorts before every other text, so a blank is either equal to the
            // literal or less. For '*' alone nothing is left after the cut, and blanks match the
            // prefix too.
            blankComparison = value.isEmpty() ? 0 : -1;
            param = value;
            break;
        }
        case FieldType::Float:
        case FieldType::Money:
        case FieldType::SmallInt: {
            const std::optional<double> value = cNumber(literal.text);
            if (!value || literal.text.trimmed().isEmpty())
                fail(QStringLiteral("'%1' is not a number for field '%2'")
                         .arg(literal.text, field.name));
            // A blank number counts as 0: it is less than a literal 5 (-1) and greater than a
            // literal -5 (1).
            blankComparison = *value > 0 ? -1 : (*value < 0 ? 1 : 0);
            // The range test comes before the cast to int, which would be undefined for a larger
            // value. A fraction stays a double, so "F < 2.5" on a SmallInt is not rounded to 2.
            const bool integral = std::trunc(*value) == *value
                                  && std::fabs(*value) <= std::numeric_limits<int>::max();
            if (field.type == FieldType::SmallInt && integral)
                param = int(*value);
            else
                param = *value;
            break;
        }
        case FieldType::Date: {
            const QDate date = parseDate(literal);
            // Unquoted numbers and the empty text '' end here as well, so a date field cannot be
            // compared with a blank literal.
            if (!date.isValid())
                fail(QStringLiteral("'%1' is not a date for field '%2'")
                         .arg(literal.text, field.name));
            // A blank date is stored as '', which sorts before any date text.
            blankComparison = -1;
            // The stored form compares correctly as text, so '3/7/2024' is passed as 2024-03-07.
            param = date.toString(Qt::ISODate);
            break;
        }
        case FieldType::Time: {
            const QTime time = parseTime(literal);
            if (!time.isValid())
                fail(QStringLiteral("'%1' is not a time for field '%2'")
                         .arg(literal.text, field.name));
            blankComparison = -1;
            // '08:30' becomes 08:30:00.000; without the padding it would not equal the same time
            // as stored.
            param = timeText(time);
            break;
        }
        }

        // For a number field, "F < 5" holds for a blank, as 0 is less than 5, so NULL must be read
        // as 0; "F > 5" does not, and outside NOT the bare column will do. A prefix test uses only
        // = and <>, so a blank that differs needs just a nonzero value, here 1.
        const bool blankMatches
            = prefix ? holds(op, blankComparison == 0 ? 0 : 1) : holds(op, blankComparison);
        // Outside NOT a NULL that should not match is as good as false, and the
        // bare column lets the engine use an index.
        QString column = (blankMatches || negated) ? blankSafe(field) : quoteIdentifier(field.name);
        // Appended as the condition is produced, so the parameters follow the order of the
        // placeholders in the finished SQL.
        m_params << param;
        if (prefix) {
            // substr counts whole characters, while QString::size() counts UTF-16 units; a
            // character outside the basic plane would count as two. 'Ab*' gives substr(.., 1, 2)
            // compared with "Ab".
            const qsizetype length = param.toString().toUcs4().size();
            return QStringLiteral("substr(%1, 1, %2) %3 ?")
                .arg(column)
                .arg(length)
                .arg(QLatin1StringView(sqlOperator(op)));
        }
        return column + u' ' + QLatin1StringView(sqlOperator(op)) + QStringLiteral(" ?");
    }

    // Tries the stored form first, then month/day/year. An invalid date is returned for anything
    // else, and the caller turns it into an error.
    static QDate parseDate(const Operand& literal)
    {
        if (literal.kind != Operand::String)
            return {};
        const QString text = literal.text.trimmed();
        QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        return date;
    }

    // Seconds and milliseconds may be left out and then count as zero. As with dates, an invalid
    // result leaves the error to the caller.
    static QTime parseTime(const Operand& literal)
    {
        if (literal.kind != Operand::String)
            return {};
        const QString text = literal.text.trimmed();
        for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
            const QTime time = QTime::fromString(text, QLatin1StringView(format));
            if (time.isValid())
                return time;
        }
        return {};
    }

    // These three are references to the caller's objects, so a Parser must not outlive the call
    // that made it.
    const QString& m_text;
    const FieldResolver& m_resolve;
    const FilterOptions& m_options;
    // Index of the first character not yet lexed, which is already past m_token.
    qsizetype m_pos = 0;
    Token m_token;
    // Serves the messages of failMissingOperand; parsing decisions do not depend on it.
    Token m_previous;
    QVariantList m_params;
};

// The counterpart of lexString: the quotes doubled here are read back there as single ones.
QString quotedString(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

} // namespace

FilterCondition parseFilter(const QString& text, const FieldResolver& resolveField)
{
    return parseFilter(text, resolveField, FilterOptions{});
}

FilterCondition parseFilter(const QString& text, const FieldResolver& resolveField,
                            const FilterOptions& options)
{
    // A blank filter is no error: it gives a default-constructed condition, and the resolver is
    // not asked.
    if (text.trimmed().isEmpty())
        return {};
    return Parser(text, resolveField, options).run();
}

// Writes a value as a literal that the parser above can read back, for building filter texts. A
// value with no such literal throws EDatabaseError, so the caller does not get a filter that means
// something else.
QString QuotedFilterValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return quotedString(value.toString());
    case QMetaType::QByteArray:
        return quotedString(QString::fromUtf8(value.toByteArray()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // The lexer has no number form for infinity or NaN; their names would be read as field
        // names.
        if (!std::isfinite(number))
            throw EDatabaseError(
                QStringLiteral("Filter error: %1 is not a finite number").arg(number));
        if (number == 0 && std::signbit(number))
            return QStringLiteral("-0"); // QString::number drops the sign of zero
        // Uses the fewest digits that still read back as the same double, so 0.1 stays "0.1".
        // Large values may come out with an exponent, such as 1e+21, which lexNumber accepts.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        // The literal has exactly four digits for the year, so years outside 1 to 9999 cannot be
        // written in it.
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            throw EDatabaseError(
                QStringLiteral("Filter error: the date %1 has no literal").arg(date.toString()));
        return quotedString(date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (!time.isValid())
            throw EDatabaseError(QStringLiteral("Filter error: an invalid time has no literal"));
        // Milliseconds are kept, and the first format in parseTime reads this text back.
        return quotedString(timeText(time));
    }
    // An empty QVariant lands here too; its type may have no name, hence the "none".
    default:
        throw EDatabaseError(QStringLiteral("Filter error: a value of type %1 has no literal")
                                 .arg(QLatin1StringView(
                                     value.metaType().name() ? value.metaType().name() : "none")));
    }
}

} // namespace tavro::db

/*
 * Examines JSON as raw bytes, so that faults can be reported by position and repeated keys are
 * seen before a parser drops them. The scanner walks the text once with a single cursor, which its
 * helpers advance over what they accept; where it stops on a failure becomes the reported offset.
 * The duplicate search is a second, looser walk that relies on the text being valid JSON and
 * follows only strings, brackets and commas, keeping the keys met so far for each open container.
 * A byte offset from either walk can be turned into a line and column for a message.
 */
#include "storage/JsonTextCheck.h"

#include "storage/StorageConstants.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Keeps pointers into the caller's bytes and no copy, so the text must outlive the scanner and
// stay unchanged. The cursor is not reset: one scanner serves one scan.
class JsonScanner
{
public:
    explicit JsonScanner(const QByteArray &text)
        : m_begin(text.constData())
        , m_at(text.constData())
        , m_end(text.constData() + text.size())
    { }

    // Keeps its own stack of open brackets instead of recursing, so nesting costs a byte a level
    // and not a call frame. For {"a":[1]} it pushes '{', reads the key and colon, pushes '[',
    // reads 1, then pops at ']' and at '}'; with nothing left open, the end of the text gives
    // true.
    bool scan()
    {
        std::vector<char> open; // '{' or '[' of every container not yet closed
        skipBlanks();
        if (m_at == m_end || (*m_at != '{' && *m_at != '['))
            return false; // one object or array, as the toolkit's parser requires
        enum class Next { Value, Key, AfterValue } next = Next::Value;
        for (;;) {
            skipBlanks();
            if (next == Next::Key) {
                if (m_at == m_end || *m_at != '"' || !string())
                    return false;
                skipBlanks();
                if (m_at == m_end || *m_at != ':')
                    return false;
                ++m_at;
                next = Next::Value;
                continue;
            }
            if (next == Next::AfterValue) {
                // The outermost container is closed, so only blanks may have followed it: "{} x"
                // fails at byte 3.
                if (open.empty())
                    return m_at == m_end;
                if (m_at == m_end)
                    return false;
                const char c = *m_at;
                if (c == ',') {
                    ++m_at;
                    next = open.back() == '{' ? Next::Key : Next::Value;
                } else if ((c == '}' && open.back() == '{') || (c == ']' && open.back() == '[')) {
                    ++m_at;
                    open.pop_back();
                } else {
                    return false;
                }
                continue;
            }
            if (m_at == m_end)
                return false;
            const char c = *m_at;
            if (c == '{' || c == '[') {
                // An empty container counts towards the depth as well.
                if (open.size() >= std::size_t(storage::kMaxJsonNesting))
                    return false;
                ++m_at;
                skipBlanks();
                // An empty container is closed here and not pushed. Elsewhere a closing bracket is
                // accepted only after a value, which is what refuses the trailing comma in [1,]
                // and {"a":1,}.
                if (m_at < m_end && *m_at == (c == '{' ? '}' : ']')) {
                    ++m_at;
                    next = Next::AfterValue;
                    continue;
                }
                open.push_back(c);
                next = c == '{' ? Next::Key : Next::Value;
                continue;
            }
            // Whatever starts no other value goes to number(), which refuses a stray letter or
            // bracket without moving past it.
            if (!(c == '"'   ? string()
                  : c == 't' ? word("true")
                  : c == 'f' ? word("false")
                  : c == 'n' ? word("null")
                             : number()))
                return false;
            next = Next::AfterValue;
        }
    }

    // Names the fault only after scan() has returned false.
    qint64 offset() const { return qint64(m_at - m_begin); }

private:
    void skipBlanks()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    bool word(const char *text)
    {
        // The length is compared first, so memcmp cannot read beyond the text. What follows the
        // word is left to the caller's next step: [truex] fails at the x.
        const std::size_t size = std::strlen(text);
        if (std::size_t(m_end - m_at) < size || std::memcmp(m_at, text, size) != 0)
            return false;
        m_at += size;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool digits()
    {
        if (m_at == m_end || !isDigit(*m_at))
            return false;
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
        return true;
    }

    bool number()
    {
        const char *start = m_at;
        if (!numberSyntax())
            return false;
        // The toolkit's parser takes an integer that fits 64 bits as it is
        // and converts anything else to a double, refusing a number the
        // conversion refuses (beyond a double: 1e400). Without an exponent a
        // short number is well inside a double either way.
        const std::size_t size = std::size_t(m_at - start);
        // The size counts the sign and the point too. 1e400 is short but has an exponent, so it
        // goes on to the conversion.
        if (size <= kPlainNumberDigits && !std::memchr(start, 'e', size) && !std::memchr(start, 'E', size))
            return true;
        const QByteArray text = QByteArray::fromRawData(start, int(size));
        bool ok = false;
        if (!std::memchr(start, '.', size) && !std::memchr(start, 'e', size) && !std::memchr(start, 'E', size)) {
            text.toLongLong(&ok);
            if (ok)
                return true;
        }
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            // The syntax was fine and the cursor is past the number; going back makes the offset
            // name its first byte. [1e400] is reported at byte 1.
            m_at = start;
            return false;
        }
        return true;
    }

    // Digits a number without exponent may have and still be far inside a
    // double's range (about 1.8e308) and precision floor.
    static constexpr std::size_t kPlainNumberDigits = 300;

    bool numberSyntax()
    {
        if (m_at < m_end && *m_at == '-')
            ++m_at;
        if (m_at == m_end)
            return false;
        // A leading zero stands alone. In [012] the number ends after the 0, and the 1 is then
        // refused at byte 2 as neither comma nor bracket.
        if (*m_at == '0')
            ++m_at;
        else if (!digits())
            return false;
        if (m_at < m_end && *m_at == '.') {
            ++m_at;
            if (!digits())
                return false;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (!digits())
                return false;
        }
        return true;
    }

    static bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // One UTF-8 sequence of two to four bytes (no overlong form, no
    // surrogate, nothing above U+10FFFF).
    bool utf8Sequence()
    {
        const auto lead = static_cast<unsigned char>(*m_at);
        int more = 0;
        // Only the second byte needs a narrower range, and only after four leads: E0 and F0 raise
        // the low end against overlong forms, ED lowers the high end against surrogates, F4
        // against values above U+10FFFF.
        unsigned int low = 0x80, high = 0xbf; // allowed range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            if (lead == 0xe0)
                low = 0xa0;
            else if (lead == 0xed)
                high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        // The bytes left include the lead, so there must be more than the continuation count: E2
        // 82 AC has two continuations and needs three bytes.
        if (m_end - m_at <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            const auto next = static_cast<unsigned char>(m_at[i]);
            if (next < (i == 1 ? low : 0x80u) || next > (i == 1 ? high : 0xbfu))
                return false;
        }
        m_at += more + 1;
        return true;
    }

    // Called with the cursor on the opening quote; on success it stands just past the closing one.
    // Text that ends before that quote gives false.
    bool string()
    {
        ++m_at; // the opening quote
        while (m_at < m_end) {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                ++m_at;
                return true;
            }
            // Control characters and unknown escapes pass: the toolkit's
            // parser takes them, and this check must not refuse a text that
            // the reader of the document accepts.
            if (c >= 0x80) {
                if (!utf8Sequence())
                    return false;
                continue;
            }
            if (c != '\\') {
                ++m_at;
                continue;
            }
            ++m_at;
            if (m_at == m_end)
                return false;
            if (*m_at == 'u') {
                // Five bytes: the u and its four hex digits.
                if (m_end - m_at < 5)
                    return false;
                for (int i = 1; i <= 4; ++i) {
                    if (!isHex(m_at[i]))
                        return false;
                }
                m_at += 5;
                continue;
            }
            // The byte after the backslash is stepped over unread, so an escaped quote does not
            // end the string.
            ++m_at;
        }
        return false;
    }

    const char *m_begin;
    // Stays between m_begin and m_end; every read through it is preceded by a check of the bytes
    // left.
    const char *m_at;
    const char *m_end;
};

} // namespace

bool isJsonText(const QByteArray &text, QString *reason)
{
    JsonScanner scanner(text);
    if (scanner.scan())
        return true;
    if (reason)
        *reason = QString::fromUtf8("not a JSON object or array (at byte %1)").arg(scanner.offset());
    return false;
}

namespace {

// The end of the string that begins (with its quote) at i; the text is valid
// JSON, so it is closed.
int stringEnd(const QByteArray &text, int i)
{
    // Skipping the byte after a backslash keeps \" from ending the string: for "a\"b" with its
    // quotes, starting at 0, the result is 6.
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == '\\')
            ++i;
        else if (text.at(i) == '"')
            return i + 1;
    }
    return int(text.size());
}

// A key as the parser reads it: its escapes decoded.
QString decodedKey(const QByteArray &quoted)
{
    const QJsonDocument one = QJsonDocument::fromJson('[' + quoted + ']');
    return one.array().at(0).toString();
}

} // namespace

// Returns at the first repeat and writes found only then. For {"a":{"b":1,"b":2}} the path is a.b,
// with offsets 6 and 12.
bool findDuplicateJsonKey(const QByteArray &text, DuplicateJsonKey *found)
{
    struct Level
    {
        bool object = false;
        // Set by '{' and by a comma in an object, cleared by the key itself; this tells a key from
        // a string that is a value.
        bool expectKey = false;
        QString name; // the key this container is the value of
        QHash<QString, qint64> keys;
    };
    std::vector<Level> levels;
    QString pendingKey;
    const auto pathOf = [&levels](const QString &key) {
        QStringList parts;
        // The outermost container and containers directly inside an array have no name and add
        // nothing to the path.
        for (const Level &level : levels) {
            if (!level.name.isEmpty())
                parts << level.name;
        }
        parts << key;
        return parts.join(QLatin1Char('.'));
    };
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"') {
            const int end = stringEnd(text, i);
            if (!levels.empty() && levels.back().object && levels.back().expectKey) {
                const QString key = decodedKey(text.mid(i, end - i));
                Level &level = levels.back();
                const auto seen = level.keys.constFind(key);
                if (seen != level.keys.constEnd()) {
                    found->path = pathOf(key);
                    found->firstOffset = seen.value();
                    found->secondOffset = i;
                    return true;
                }
                level.keys.insert(key, i);
                level.expectKey = false;
                pendingKey = key;
            }
            // Resumes on the closing quote, which the loop then steps over, so brackets and commas
            // inside a string are not taken for structure.
            i = end - 1;
        } else if (c == '{' || c == '[') {
            Level level;
            level.object = c == '{';
            level.expectKey = level.object;
            // Arrays are passed through by name: an object inside one is
            // named after the array's key.
            level.name = pendingKey;
            // The name is used up by the first container. Otherwise {"a":[{"b":1,"b":2}]} would
            // give a.a.b instead of a.b.
            pendingKey.clear();
            levels.push_back(std::move(level));
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
            pendingKey.clear();
        } else if (c == ',') {
            if (!levels.empty() && levels.back().object)
                levels.back().expectKey = true;
            pendingKey.clear();
        }
    }
    return false;
}

void jsonTextPlace(const QByteArray &text, qint64 offset, int *line, int *column)
{
    const int end = int(std::min<qint64>(std::max<qint64>(offset, 0), text.size()));
    *line = 1;
    int lineStart = 0;
    for (int i = 0; i < end; ++i) {
        if (text.at(i) == '\n') {
            ++*line;
            lineStart = i + 1;
        }
    }
    *column = end - lineStart + 1;
}

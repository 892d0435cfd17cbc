#include "core/functions/mask_secrets.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString &secretWords()
{
    static const QString words = QStringLiteral("password|passwd|token|secret|authorization");
    return words;
}

// "apiKey" → api, key; "x-api-key" → x, api, key; "OTP_code" → otp, code.
QStringList nameWords(QStringView name)
{
    QStringList words;
    QString current;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name[i];
        if (!ch.isLetterOrNumber()) {
            if (!current.isEmpty())
                words.append(current.toLower());
            current.clear();
            continue;
        }
        if (ch.isUpper() && !current.isEmpty() && i > 0 && name[i - 1].isLower()) {
            words.append(current.toLower());
            current.clear();
        }
        current += ch;
    }
    if (!current.isEmpty())
        words.append(current.toLower());
    return words;
}

// The end of the JSON value starting at `from` (a string, an object or array with
// whatever nests inside, or a bare scalar); -1 when the line ends inside it.
qsizetype valueEnd(const QString &line, qsizetype from)
{
    const qsizetype n = line.size();
    if (from >= n)
        return -1;
    const QChar first = line[from];
    if (first == QLatin1Char('"')) {
        for (qsizetype i = from + 1; i < n; ++i) {
            if (line[i] == QLatin1Char('\\'))
                ++i;
            else if (line[i] == QLatin1Char('"'))
                return i + 1;
        }
        return -1;
    }
    if (first == QLatin1Char('{') || first == QLatin1Char('[')) {
        int depth = 0;
        for (qsizetype i = from; i < n; ++i) {
            const QChar ch = line[i];
            if (ch == QLatin1Char('"')) {
                const qsizetype end = valueEnd(line, i);
                if (end < 0)
                    return -1;
                i = end - 1;
            } else if (ch == QLatin1Char('{') || ch == QLatin1Char('[')) {
                ++depth;
            } else if (ch == QLatin1Char('}') || ch == QLatin1Char(']')) {
                if (--depth == 0)
                    return i + 1;
            }
        }
        return -1;
    }
    qsizetype i = from;
    while (i < n && line[i] != QLatin1Char(',') && line[i] != QLatin1Char('}') && line[i] != QLatin1Char(']')
           && !line[i].isSpace())
        ++i;
    return i;
}

// Every member "name": value whose name is secret gets the mask as its value; members
// inside arrays and nested objects are reached because every string of the line is
// looked at.
QString maskJsonMembers(const QString &line)
{
    const QString mask = QLatin1Char('"') + QString::fromLatin1(kSecretMask) + QLatin1Char('"');
    QString out;
    out.reserve(line.size());
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (line[i] != QLatin1Char('"')) {
            out += line[i++];
            continue;
        }
        const qsizetype nameEnd = valueEnd(line, i);
        if (nameEnd < 0) {
            out += QStringView(line).mid(i);
            break;
        }
        out += QStringView(line).mid(i, nameEnd - i);
        qsizetype j = nameEnd;
        while (j < n && line[j].isSpace())
            ++j;
        if (j >= n || line[j] != QLatin1Char(':')) {
            i = nameEnd;
            continue;
        }
        ++j;
        while (j < n && line[j].isSpace())
            ++j;
        // The part from the name's closing quote to the value (": ") is kept as written.
        out += QStringView(line).mid(nameEnd, j - nameEnd);
        if (!isSecretName(QStringView(line).mid(i + 1, nameEnd - i - 2))) {
            i = j;
            continue;
        }
        const qsizetype end = valueEnd(line, j);
        out += mask;
        if (end < 0)
            break;
        i = end;
    }
    return out;
}

} // namespace

bool isSecretName(QStringView name)
{
    static const QRegularExpression re(secretWords(), QRegularExpression::CaseInsensitiveOption);
    if (re.match(name).hasMatch())
        return true;
    static const QStringList secretParts = {QStringLiteral("key"), QStringLiteral("apikey"), QStringLiteral("otp"),
                                            QStringLiteral("csid")};
    for (const QString &word : nameWords(name))
        if (secretParts.contains(word))
            return true;
    return false;
}

QString maskSecrets(const QString &line)
{
    const QString mask = QString::fromLatin1(kSecretMask);
    QString out = maskJsonMembers(line);

    // Header lines: "Authorization: Basic abc", "X-Api-Key: abc".
    static const QRegularExpression header(QStringLiteral(R"re(\b((?:authorization|x-api-key|api-key)\s*:\s*)\S.*$)re"),
                                           QRegularExpression::CaseInsensitiveOption);
    out.replace(header, QStringLiteral("\\1") + mask);

    // Query and form pairs: ?token=abc&x=1, &api_key=abc.
    static const QRegularExpression pair(QStringLiteral(R"re((^|[?&\s])([\w\-.]+)=("[^"\n]*"|'[^'\n]*'|[^&#\s]*))re"));
    QString masked;
    qsizetype last = 0;
    auto it = pair.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        // Only pairs of a query or form: after ?, &, a space or at the start of the line.
        if (!isSecretName(m.capturedView(2)))
            continue;
        masked += QStringView(out).mid(last, m.capturedStart(3) - last);
        masked += mask;
        last = m.capturedEnd(3);
    }
    masked += QStringView(out).mid(last);

    // Free text (an error page, a PHP dump): "password: x", "[token] => x", "key=x".
    static const QRegularExpression loose(
        QStringLiteral(R"re((?<![\w"'])([A-Za-z_][\w\-.]*)(\]?\s*(?:=>|:|=)\s*)(?!\*\*\*)("[^"\n]*"|'[^'\n]*'|[^\s&,;<>"'\]\}]+))re"));
    QString freed;
    last = 0;
    auto pairs = loose.globalMatch(masked);
    while (pairs.hasNext()) {
        const auto m = pairs.next();
        if (!isSecretName(m.capturedView(1)))
            continue;
        freed += QStringView(masked).mid(last, m.capturedStart(3) - last);
        freed += mask;
        last = m.capturedEnd(3);
    }
    freed += QStringView(masked).mid(last);

    // The user information of an address ("http://user:password@host").
    static const QRegularExpression userInfo(QStringLiteral(R"re(\b([A-Za-z][A-Za-z0-9+.\-]*://)[^/?#\s@]+@)re"));
    freed.replace(userInfo, QStringLiteral("\\1") + mask + QLatin1Char('@'));
    return freed;
}

#include "core/functions/mask_secrets.h"

#include <QRegularExpression>

namespace {

const QString &secretWords()
{
    static const QString words = QStringLiteral("password|passwd|token|secret|authorization");
    return words;
}

} // namespace

bool isSecretName(QStringView name)
{
    static const QRegularExpression re(secretWords(), QRegularExpression::CaseInsensitiveOption);
    return re.match(name.toString()).hasMatch();
}

QString maskSecrets(const QString &line)
{
    const QString mask = QString::fromLatin1(kSecretMask);
    QString out = line;

    // JSON members: "name": "value" or "name": 123 / true / null.
    static const QRegularExpression jsonMember(
        QStringLiteral(R"re(("[^"\\]*(?:%1)[^"\\]*"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\]\s]+))re").arg(secretWords()),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(jsonMember, QStringLiteral("\\1\"") + mask + QStringLiteral("\""));

    // Header lines: "Authorization: Basic abc".
    static const QRegularExpression header(
        QStringLiteral(R"re(\b(authorization\s*:\s*)\S.*$)re"), QRegularExpression::CaseInsensitiveOption);
    out.replace(header, QStringLiteral("\\1") + mask);

    // Query and form pairs: ?token=abc&x=1.
    static const QRegularExpression pair(
        QStringLiteral(R"re(([?&]\w*(?:%1)\w*=)[^&#\s]*)re").arg(secretWords()),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(pair, QStringLiteral("\\1") + mask);
    return out;
}

/*
 * Replaces key values in SQL text by pattern matching, without parsing the statement. Three
 * patterns run one after another over the same text, each keeping what leads up to the value as
 * group 1.
 */
#include "KivoCommon/files/KeyRedaction.h"

#include <QRegularExpression>

namespace {

// A value as SQL writes it: quoted with ' or ", a blob literal, or a bare word.
const QString value = QStringLiteral(R"(('(?:[^']|'')*'|"(?:[^"]|"")*"|[xX]'[^']*'|[^\s;)]+))");

} // namespace

namespace KeyRedaction {

QString redact(const QString& sql)
{
    static const QRegularExpression pragma(
        QStringLiteral(R"((\bPRAGMA\s+(?:(?:"[^"]*"|\w+)\s*\.\s*)?(?:text|hex)?(?:re)?key\s*(?:=|\()\s*))") + value,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attach(QStringLiteral(R"((\bATTACH\b[^;]*?\bKEY\s+))") + value,
                                           QRegularExpression::CaseInsensitiveOption);
    // The value ends at &, #, a quote or white space, so "?hexkey=00ff&mode=ro" becomes
    // "?hexkey=***&mode=ro".
    static const QRegularExpression uri(QStringLiteral(R"(([?&](?:text|hex)?key=)[^&#'"\s]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    text.replace(pragma, QStringLiteral("\\1***"));
    text.replace(attach, QStringLiteral("\\1***"));
    text.replace(uri, QStringLiteral("\\1***"));
    return text;
}

} // namespace KeyRedaction

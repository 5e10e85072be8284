/*
 * Converts between the bytes of a name blob and its text. Both readers ask defaultMarkerIndex
 * first, so one blob gives either an own text or a default name, while the writer truncates before
 * it appends the marker.
 */
#include "KivoCommon/kivoparams/kinds/NameBlob.h"

#include <QVector>

namespace Kivo {

namespace {

int utf8Length(uint codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

} // namespace

QString utf8Text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QString truncateName(const QString& text)
{
    QVector<uint> codePoints = text.toUcs4();
    // Each code point takes at least one byte, so more than 56 can never fit. 56 letters of two
    // bytes pass this cut with 112 bytes, and the loop below then keeps 28.
    if (codePoints.size() > maxNameBytes)
        codePoints.resize(maxNameBytes);
    int bytes = 0;
    for (uint codePoint : codePoints)
        bytes += utf8Length(codePoint);
    while (bytes > maxNameBytes && !codePoints.isEmpty()) {
        bytes -= utf8Length(codePoints.last());
        codePoints.removeLast();
    }
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

int defaultMarkerIndex(const QByteArray& blob)
{
    const int index = blob.indexOf('\0');
    // The size test keeps index + 1 inside the blob.
    if (index > 0 && index < blob.size() - 1 && blob.at(index + 1) == '\x1E')
        return index;
    return -1;
}

QString textFromBlob(const QByteArray& blob)
{
    if (defaultMarkerIndex(blob) >= 0)
        return QString();
    return truncateName(utf8Text(blob));
}

QString textBeforeMarker(const QByteArray& blob)
{
    const int index = defaultMarkerIndex(blob);
    return index < 0 ? QString() : utf8Text(blob.left(index));
}

QByteArray defaultNameBlobFromText(const QString& name)
{
    QByteArray blob = truncateName(name).toUtf8();
    if (!blob.isEmpty())
        blob.append('\0').append('\x1E');
    return blob;
}

} // namespace Kivo

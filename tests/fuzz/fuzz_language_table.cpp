// Fuzzes the language table of text substitution as the engine loads it: a
// line's fields join back to the line; what a load took stays (a failed load
// keeps its earlier rows); the same table loaded again adds nothing and, when
// it held a row, stops at a duplicate.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "engine/edit/QuotedCsvLine.h"
#include "engine/edit/SubstitutionMapping.h"

#include <QBuffer>
#include <QStringList>
#include <QTextStream>

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

int contextOf(const QString& name)
{
    return name == QLatin1String("Home") ? 461901 : name == QLatin1String("Motions") ? 406323 : 0;
}

bool load(SubstitutionMapping& mapping, const QByteArray& bytes, const QString& column)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream in(&buffer);
    in.setCodec("UTF-8");
    return mapping.load(in, column, true, &contextOf, SubstitutionMapping::Sinks());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        require(splitQuotedCsvLine(line).join(QLatin1Char(',')) == line);

    // The target is the header's last column, in other letters now and then
    // (the name matches in any case), or one the table lacks.
    QString column = lines.front().trimmed().split(QLatin1Char(',')).last();
    const int pick = size > 0 ? data[size - 1] % 8 : 0;
    if (pick == 1)
        column = column.toUpper();
    else if (pick == 2)
        column = QStringLiteral("not a column");

    SubstitutionMapping mapping;
    const bool loaded = load(mapping, bytes, column);
    const int entries = mapping.size();
    const bool again = load(mapping, bytes, column);
    require(mapping.size() == entries);
    if (loaded && entries > 0)
        require(!again);
    return 0;
}

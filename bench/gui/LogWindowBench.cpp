// The log window's model over 100,000 lines (about 15 MB, as a long day's
// log file): loading them (joining continuation lines, parsing, one reset,
// the filter proxy over it) < 1.5 s, and one category filter pass over all
// rows < 300 ms. (Following 1,000 lines a second in a real window is
// measured by the window test, which prints its frame times.)
#include "gui/logs/LogFeed.h"
#include "gui/logs/LogsModel.h"
#include "gui/logs/LogsWindowData.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LineCount = 100000;

// Answers each request with the same file.
class FileFeed : public LogFeed
{
public:
    explicit FileFeed(QStringList lines)
        : m_lines(std::move(lines))
    {
    }
    void requestLatestLogData() override { emit latestLogData(m_lines); }

private:
    QStringList m_lines;
};

const QStringList& dayOfLines()
{
    static const QStringList lines = [] {
        static const char* const categories[] = {"D:log.engine", "D:log.comms", "I:log.main", "W:log.bluetooth",
                                                 "D:qml",        "D:log.packet", "E:log.engine"};
        QStringList made;
        made.reserve(LineCount);
        for (int i = 0; i < LineCount; ++i) {
            const QString head = QStringLiteral("27/12/26 10:%1:%2.%3 [%4] ")
                                     .arg(i / 60000 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(i / 1000 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(i % 1000, 3, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(categories[i % 7]));
            // Every 50th entry carries a second line, as a multi-line message does.
            if (i % 50 == 49) {
                made << head + QStringLiteral("KivoEngine::readLog@6061 read %1 records of the event log").arg(i);
                made << QStringLiteral("    continued with the records' details and a trailing text of some length");
                continue;
            }
            made << head + QStringLiteral("sending: [F0|10|00 00|%1|5E ED BB 61|F0] after heartbeat, buffer size 9 4 ")
                                   .arg(i, 8, 16, QLatin1Char('0'))
                              + QString(40, QLatin1Char('.'));
        }
        return made;
    }();
    return lines;
}

void BM_LogWindowLoadsADayOfLines(benchmark::State& state)
{
    FileFeed feed(dayOfLines());
    qint64 bytes = 0;
    for (const QString& line : dayOfLines())
        bytes += line.toUtf8().size() + 1;
    int rows = 0;
    for (auto _ : state) {
        auto data = std::make_unique<LogsWindowData>(&feed);
        rows = data->model()->rowCount();
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_LogWindowLoadsADayOfLines)->Unit(benchmark::kMillisecond);

void BM_LogWindowFiltersADayOfLinesByCategory(benchmark::State& state)
{
    FileFeed feed(dayOfLines());
    LogsWindowData data(&feed);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        data.set_filterCategory(on ? QStringLiteral("engine") : QStringLiteral("comms"));
        data.applyPendingFilter();
        benchmark::DoNotOptimize(data.model()->rowCount());
    }
    data.set_filterCategory(QStringLiteral("engine"));
    data.applyPendingFilter();
    state.counters["shown"] = data.model()->rowCount();
}
BENCHMARK(BM_LogWindowFiltersADayOfLinesByCategory)->Unit(benchmark::kMillisecond);

void BM_LogWindowClearsItsFilterOverADayOfLines(benchmark::State& state)
{
    FileFeed feed(dayOfLines());
    LogsWindowData data(&feed);
    for (auto _ : state) {
        state.PauseTiming();
        data.set_filterCategory(QStringLiteral("engine"));
        data.applyPendingFilter();
        state.ResumeTiming();
        data.set_filterCategory(QString());
        data.applyPendingFilter();
        benchmark::DoNotOptimize(data.model()->rowCount());
    }
}
BENCHMARK(BM_LogWindowClearsItsFilterOverADayOfLines)->Unit(benchmark::kMillisecond);

} // namespace

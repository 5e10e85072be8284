/*
 * Puts the live-diagnostics page in a window of its own, feeds its model from a timer and measures
 * how long frames and sample batches take. The constructor fills the model, creates the window and
 * hands the model to the page; run() measures only when both window and page exist. The GUI thread
 * feeds and waits, while the window's frame signals write their durations into a record guarded by
 * a mutex. The numbers of the warm-up are dropped, and the figures are worked out after the feeder
 * has stopped and the signals are disconnected.
 */
#include "tests/gui/window/LiveDiagnosticsLoad.h"

#include "gui/livediag/LDSimpleMeasurementModel.h"

#include "KivoCommon/CommonDefs.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

// Twelve charts of 360 x 360 beside the 320-pixel list: four columns.
const char* const LoadWindow = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 320 + 8 + 4 * 360
    height: 3 * 360
    visible: true
    color: "white"
    property alias page: pages.item
    Loader {
        id: pages
        anchors.fill: parent
        source: "qrc:/gui/livediag/LiveDiagnosticsSimpleMeasurementNoSections.qml"
    }
}
)";

constexpr std::chrono::milliseconds WarmUp(1000);

// Nearest-rank percentile for a share above 0 and up to 1. The values come as a copy because they
// are sorted here, and the caller's stay in time order.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The rank counts from 1, the index from 0: 180 values at 0.99 give 178.2, rank 179, index
    // 178, the second largest. With fewer than 100 values the 0.99 share lands on the largest.
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(share * double(values.size()))) - 1);
    return values[at];
}

double mean(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Depth-first search by object name. Without a list it returns the first match; with one it
// collects every match, nested ones too, and returns null, so the loop below never ends early.
QQuickItem* findItem(QQuickItem* item, const QString& name, std::vector<QQuickItem*>* all = nullptr)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name) {
        if (!all)
            return item;
        all->push_back(item);
    }
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name, all))
            return found;
    return nullptr;
}

} // namespace

LiveDiagnosticsLoad::LiveDiagnosticsLoad(QQmlEngine& engine, int streams, int charted)
    : m_model(std::make_unique<LDSimpleMeasurementModel>())
    , m_streams(streams)
{
    const int types[] = {CommonDefs::LD_VOLTAGE, CommonDefs::LD_CURRENT, CommonDefs::LD_PERCENTAGE};
    for (int id = 0; id < streams; ++id) {
        Measurement row;
        row.id = id;
        row.nodeAddress = 1;
        row.channelName = QStringLiteral("Stream %1").arg(id);
        row.dataType = types[id % 3];
        // The first ids are the charted ones: 12 of 40 means ids 0 to 11, four of each data type.
        row.streaming = id < charted;
        m_model->insert(m_model->rowCount(), row);
    }
    QQmlComponent component(&engine);
    component.setData(LoadWindow, QUrl(QStringLiteral("qrc:/gui/LiveDiagnosticsLoad.qml")));
    m_window = qobject_cast<QQuickWindow*>(component.create());
    if (!m_window)
        return;
    // A window that never shows measures nothing: not ready.
    if (!QTest::qWaitForWindowExposed(m_window))
        return;
    m_page = m_window->property("page").value<QObject*>();
    // The page gets a plain pointer; m_model keeps the ownership and must outlive the window.
    if (m_page)
        m_page->setProperty("modelToUse", QVariant::fromValue<QObject*>(m_model.get()));
    QTest::qWait(200);
}

LiveDiagnosticsLoad::~LiveDiagnosticsLoad()
{
    // Runs before the members are destroyed, so the page goes while its model still exists. A
    // window already gone leaves a null pointer here, which delete accepts.
    delete m_window.data();
}

LiveDiagnosticsLoad::Figures LiveDiagnosticsLoad::run(std::chrono::milliseconds duration, int hz, double startTime)
{
    Figures figures;
    if (!ready())
        return figures;
    using Clock = std::chrono::steady_clock;
    // Filled on the render thread; shared, so that a call already under way
    // when the connections go never reaches this frame's stack.
    struct FrameTimes
    {
        std::mutex mutex;
        std::vector<double> frames;
        std::vector<double> intervals;
        Clock::time_point frameStart;
        Clock::time_point lastSwap;
        // True between a frame's synchronisation and its swap.
        bool started = false;
        // True once lastSwap holds a time to measure from.
        bool swapped = false;
    };
    const auto times = std::make_shared<FrameTimes>();
    // The direct connection runs the lambda on the emitting thread, so the clock is read at the
    // event itself and not when the GUI thread gets round to it.
    const auto sync = QObject::connect(m_window, &QQuickWindow::beforeSynchronizing, m_window,
                                       [times] {
                                           std::lock_guard<std::mutex> lock(times->mutex);
                                           // A second synchronisation before the swap keeps the
                                           // earlier start.
                                           if (!times->started)
                                               times->frameStart = Clock::now();
                                           times->started = true;
                                       },
                                       Qt::DirectConnection);
    const auto swap = QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window,
                                       [times] {
                                           std::lock_guard<std::mutex> lock(times->mutex);
                                           const auto now = Clock::now();
                                           if (times->started)
                                               times->frames.push_back(
                                                   std::chrono::duration<double, std::milli>(now - times->frameStart)
                                                       .count());
                                           times->started = false;
                                           if (times->swapped)
                                               times->intervals.push_back(
                                                   std::chrono::duration<double, std::milli>(now - times->lastSwap)
                                                       .count());
                                           times->lastSwap = now;
                                           times->swapped = true;
                                       },
                                       Qt::DirectConnection);

    std::vector<double> batches;
    int tick = 0;
    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds, so hz belongs between 1 and 1000; 20 gives 50 ms.
    feeder.setInterval(1000 / hz);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        ++tick;
        // Sample time follows the tick count, not the wall clock: from 30 at 20 Hz, tick 1 is
        // 30.05 and tick 80 is 34. A late timer gives fewer points, but their spacing stays even.
        const double time = startTime + double(tick) / hz;
        QElapsedTimer cost;
        cost.start();
        for (int id = 0; id < m_streams; ++id)
            m_model->setValue(KivoComms::LDValue{1, uint16_t(id), 10 * std::sin(time * 3 + id)}, time);
        batches.push_back(double(cost.nsecsElapsed()) / 1e6);
    });
    feeder.start();
    // The first frames with points pay once for the series and the labels'
    // glyphs; the figures are of the steady stream after them.
    QTest::qWait(int(WarmUp.count()));
    {
        std::lock_guard<std::mutex> lock(times->mutex);
        times->frames.clear();
        times->intervals.clear();
        // Otherwise the first interval would reach back into the warm-up.
        times->swapped = false;
    }
    batches.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    // qWait runs the event loop, without which the feeder would not fire.
    while (elapsed.elapsed() < duration.count())
        QTest::qWait(10);
    feeder.stop();
    // Lets the frames of the last batches reach their swap and be counted.
    QTest::qWait(100);
    QObject::disconnect(sync);
    QObject::disconnect(swap);

    // A signal call already running may still write, so the lock is held while the figures are
    // read.
    std::lock_guard<std::mutex> lock(times->mutex);
    const std::vector<double>& frames = times->frames;
    const std::vector<double>& intervals = times->intervals;
    if (qEnvironmentVariableIsSet("KIVO_LD_FRAMES")) {
        QStringList shown;
        for (double f : frames)
            shown << QString::number(f, 'f', 1);
        qInfo().noquote() << "frames:" << shown.join(' ');
    }
    figures.frames = int(frames.size());
    figures.meanFrameMs = mean(frames);
    figures.p99FrameMs = percentile(frames, 0.99);
    figures.p99IntervalMs = percentile(intervals, 0.99);
    figures.meanBatchMs = mean(batches);
    figures.p99BatchMs = percentile(batches, 0.99);
    std::vector<QQuickItem*> charts;
    findItem(m_window->contentItem(), QStringLiteral("chart"), &charts);
    figures.charts = int(charts.size());
    for (QQuickItem* chart : charts) {
        auto* series = chart->property("lineSeries").value<QObject*>();
        if (series)
            figures.largestSeries = std::max(figures.largestSeries, series->property("count").toInt());
    }
    return figures;
}

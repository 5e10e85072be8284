#pragma once

#include <QPointer>
#include <QQuickWindow>

#include <chrono>
#include <memory>

class LDSimpleMeasurementModel;
class QQmlEngine;

// A drive page of the live-diagnostics window under a steady stream load:
// a number of streams, some of them charted, fed in batches as the engine's
// poll delivers them, while the page's frames are timed. Shared by the
// window test (a short run) and the frame benchmark (the full run).
//
// Thread affinity: GUI thread; the frame times are taken on the render
// thread and read after the run.
class LiveDiagnosticsLoad
{
public:
    struct Figures
    {
        int frames = 0;
        double meanFrameMs = 0; // synchronise to swap, per frame
        double p99FrameMs = 0;
        double p99IntervalMs = 0; // between two swapped frames
        double meanBatchMs = 0;   // one batch of samples on the GUI thread
        double p99BatchMs = 0;
        int largestSeries = 0;    // points of the fullest chart at the end
        int charts = 0;           // charts shown
    };

    LiveDiagnosticsLoad(QQmlEngine& engine, int streams, int charted);
    ~LiveDiagnosticsLoad();

    QQuickWindow* window() const { return m_window; }
    bool ready() const { return m_window && m_page; }
    // Feeds every stream hz times a second, on the chair's clock from
    // startTime (past 10 s every point scrolls its chart), for a second of
    // warm-up and then for that long, and measures the latter.
    Figures run(std::chrono::milliseconds duration, int hz, double startTime = 0);

private:
    std::unique_ptr<LDSimpleMeasurementModel> m_model;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_page;
    int m_streams = 0;
};

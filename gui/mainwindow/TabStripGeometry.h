#pragma once

#include <QObject>

// The document tab bar's sizes: every tab equally wide between 120 and 200
// pixels, after 50 pixels of spacing on each side; when the tabs are at
// their narrowest, only as many as fit beside a third 50-pixel gap (the
// drop-down arrow) are shown and the rest go to the drop-down.
//
// Thread affinity: GUI thread (a QML helper without state).
class TabStripGeometry : public QObject
{
    Q_OBJECT

public:
    static constexpr int Spacing = 50;
    static constexpr int MinimumTabWidth = 120;
    static constexpr int MaximumTabWidth = 200;

    using QObject::QObject;

    Q_INVOKABLE static int tabWidth(int barWidth, int pageCount);
    // How many tabs the bar shows; all of them while they are wider than the minimum.
    Q_INVOKABLE static int shownTabs(int barWidth, int pageCount);
};

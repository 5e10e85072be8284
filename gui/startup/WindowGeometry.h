#pragma once

#include <QRect>

class QWindow;

// The main window's stored geometry ("WindowGeometry/x", y, w, h,
// "maximised"). GUI thread.
namespace WindowGeometry {

constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 750;

// The stored rectangle when some screen holds its centre (maximised as
// stored); otherwise 1024 × 750 centred on the primary screen, windowed.
void restore(QWindow* window);
void save(const QWindow* window);

} // namespace WindowGeometry

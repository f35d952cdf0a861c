#pragma once

// The screens of the placement tests: a small one (1024 x 600) at the origin and a wide one
// (1400 x 800) far to its right, with no screen between them, so a window that hangs over either
// screen's edge lies on no screen at all there.

#include <QRect>

inline const QRect kSmallScreen(0, 0, 1024, 600);
inline const QRect kWideScreen(2000, 0, 1400, 800);

#pragma once

// The main view's surface, drawn at the view's size: the top bar, the panels behind the channel
// strips, the frames of the crossover block, the curve buttons and the speakers with their
// captions, and the car seen from above on which the position buttons sit. The controls lie over
// it; the geometry here is the main view's layout in pixels.
//
// captions holds the texts in this order, '|'-separated: master, input, product title, crossover,
// high pass, low pass, frequency, type, slope, curves, speakers, delay unit, report.

#include <QPainter>
#include <QRectF>
#include <QString>

void DrawMainViewBackground(QPainter& painter, const QRectF& area, const QString& captions, bool chinese);
// The surface while the device is locked: the top bar and one centred caption.
void DrawLockedBackground(QPainter& painter, const QRectF& area, const QString& caption, bool chinese);

#pragma once

// The moving radial backdrop of the scanner panel's live scene.
//
// paintScanBackdrop draws the whole backdrop. The panel itself caches the
// parts that never move (the glow and spokes under the scene, the vignette
// over it) and draws only the moving streaks and rings each frame; the three
// layer functions below, drawn in this order, give the same picture.
//
// Every function draws on the rounded rectangle (radius 12) of rect.

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

class QPainter;

namespace vornexa::charts {

// Draws the backdrop on rect, centred on centre, at time seconds (scan time).
// Draws nothing when rect is narrower or lower than 2 px or time is not finite.
void paintScanBackdrop(QPainter &painter, const QRectF &rect, const QPointF &centre, double seconds);

// The still glow and spokes.
void paintScanBackdropBase(QPainter &painter, const QRectF &rect, const QPointF &centre);
// How the moving part is limited to the backdrop: to its rounded rectangle,
// or (cheaper, for a caller that covers the four corners itself) to the
// plain rectangle.
enum class BackdropClip { Rounded, Rectangle };

// The ends of each streak's bright line: round, or (several times cheaper
// to stroke, and on lines at most 2.2 px wide no different to the eye)
// square, which reaches as far past the end.
enum class StreakEnds { Round, Square };

// The travelling streaks and the expanding rings at the given time. A caller
// that paints an opaque disc of coveredRadius about the centre over them
// afterwards may pass that radius: streaks wholly inside it are skipped.
// Where the still vignette goes: over the moving marks (drawn afterwards
// with paintScanBackdropVignette), or already into the picture below them.
// Then each mark is drawn in the colour the vignette would have given it,
// so that the result is the same without a second pass over every pixel.
enum class MotionInk { Plain, UnderVignette };

// Which moving marks are drawn: all of them, only the soft ones (the
// streaks' faint glow and the rings, for a caller that draws them at a
// lower resolution; the glow's ends are then square) or only the streaks'
// bright lines.
enum class BackdropMarks { All, Soft, Lines };

void paintScanBackdropMotion(QPainter &painter, const QRectF &rect, const QPointF &centre, double seconds,
                             BackdropClip clip = BackdropClip::Rounded, double coveredRadius = 0.0,
                             StreakEnds ends = StreakEnds::Round, MotionInk ink = MotionInk::Plain,
                             BackdropMarks marks = BackdropMarks::All);
// The still vignette that darkens the edges over everything below it.
void paintScanBackdropVignette(QPainter &painter, const QRectF &rect, const QPointF &centre);

// True when a backdrop can be drawn on rect at that time.
bool canPaintScanBackdrop(const QRectF &rect, double seconds = 0.0);

// The hash that places streak j (0-based); 24 bits.
quint32 scanStreakHash(quint32 j);

} // namespace vornexa::charts

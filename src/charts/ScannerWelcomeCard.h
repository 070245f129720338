#pragma once

// The welcome card the scanner panel shows while no scan runs: its
// photograph under a shade, the two captions at the top, the headline, the
// description and the tagline. The panel keeps the card in a still layer;
// the card keeps its photograph scaled to the last card size it painted.

#include <QByteArray>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QFont;
class QPainter;

class ScannerWelcomeCard
{
public:
    // The photograph's file bytes (empty for none); decoded only when the
    // card is first painted.
    void setPicture(const QByteArray &pictureFile);
    bool hasPicture() const { return !m_picture.isEmpty(); }

    // Where the headline is drawn on a card: low in it, as high as its text.
    static QRectF headlineBox(const QRectF &card);

    // Paints the card into card. The fonts are sized from panelWidth (the
    // panel's width) and derived from base (the panel's font) and, for the
    // captions, from the painter's.
    void paint(QPainter &painter, const QRectF &card, double panelWidth, const QFont &base);

private:
    // The photograph's file bytes, decoded only to scale it to a new card
    // size.
    QByteArray m_picture;
    // The photograph decoded once: the card changes size whenever the
    // result banner shows or hides (each completion and request), and only
    // the scaling is repeated then, not the decoding of a large file.
    QPixmap m_decoded;
    QPixmap m_scaled;
    QSize m_scaledFor;
};

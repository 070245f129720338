#pragma once

#include <QLabel>
#include <QStringList>

// The rail's "OVERVIEW  ·  SECTION 1 OF 8" label. It is as wide as the
// longest of the texts it can show (in its current font), so the language
// selector and the progress bar beside it keep their place while the reader
// scrolls from section to section.
class ReportPositionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ReportPositionLabel(const QStringList &texts, int minimumWidth, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The width the longest text needs with the label's font and margins.
    int widestTextWidth() const;

private:
    QStringList m_texts;
    int m_minimumWidth = 0;
};

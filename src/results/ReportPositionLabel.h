#pragma once

#include <QLabel>
#include <QStringList>

#include <functional>

// A label that shows one of a known set of texts, such as the rail's
// "OVERVIEW  ·  SECTION 1 OF 8" or the body-system search's "3 of 16". It
// is as wide as the longest of them in the current language and its current
// font, so the widgets beside it keep their place while its text changes.
// The texts are asked for each time (they follow a language switch).
class ReportPositionLabel : public QLabel
{
    Q_OBJECT

public:
    using Texts = std::function<QStringList()>;

    ReportPositionLabel(Texts texts, int minimumWidth, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The width the longest text needs with the label's font and margins.
    int widestTextWidth() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    Texts m_texts;
    int m_minimumWidth = 0;
};

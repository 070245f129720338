#pragma once

// The four-band adult BMI scale of the result workspace, with a marker on the
// band the client's BMI falls in, or a prompt when no validated BMI exists.

#include <QString>

#include "charts/CachedChartWidget.h"

class BmiRangeWidget : public CachedChartWidget
{
    Q_OBJECT

public:
    // classification: the document's band text for the unrounded BMI. When it
    // is one of the four band texts it chooses the band, so the bar agrees
    // with the caption near a band edge (a BMI of 24.96 is stored as 25.0 but
    // belongs to the reference band); any other text leaves it to the value.
    BmiRangeWidget(bool available, double bmi, QWidget *parent = nullptr);
    BmiRangeWidget(bool available, double bmi, const QString &classification, QWidget *parent = nullptr);
    ~BmiRangeWidget() override;

    bool isAvailable() const { return m_available; }
    double bmi() const { return m_bmi; }
    // The band the marker sits on: 0 UNDER, 1 REFERENCE, 2 OVER, 3 OBESITY.
    int band() const { return m_band; }

    // Without a BMI the scale asks for a validated height and weight; a
    // card that gives another reason for the missing BMI (the client's age,
    // a pregnancy) turns that prompt off, so the card gives one reason.
    void setHeightWeightPromptShown(bool shown);
    bool heightWeightPromptShown() const { return m_prompt; }

    // Band of a BMI value alone.
    static int bandForValue(double bmi);
    // Band named by a classification text, or -1 for any other text.
    static int bandForClassification(const QString &classification);

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;
    quint64 cacheState() const override { return m_prompt ? 1 : 0; }

    bool m_available = false;
    double m_bmi = 0.0;
    int m_band = 0;
    bool m_prompt = true;
};

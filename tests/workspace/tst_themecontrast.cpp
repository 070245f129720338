// Contrast of every text colour the theme sets on a background of its own,
// by the WCAG formula: 4.5:1 for text, 3:1 for large text (18 pt, or 14 pt
// and bold). Disabled controls are exempt, as WCAG exempts inactive parts.
// A few pairs are the documented look of the workstation and fall short;
// they are listed with their ratio so that no other pair joins them.

#include "TestSupport.h"

#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QRegularExpression>
#include <QtMath>

namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The documented pairs below 4.5:1 (text on background).
const QStringList KnownShortPairs{
    "#FFFFFF on #4A875A", // the "success" button
    "#F5FFF7 on #2F8D52", // the start-scan button
};

} // namespace

class TestThemeContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wcagRatio_data();
    void wcagRatio();
    void styleSheetTextPairs();
    void paletteAndPaintedTextPairs_data();
    void paletteAndPaintedTextPairs();
};

void TestThemeContrast::initTestCase()
{
    installClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestThemeContrast::wcagRatio_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << "#000000"
                                    << "#FFFFFF" << 21.0;
    QTest::newRow("same colour") << "#3D8050"
                                 << "#3D8050" << 1.0;
    QTest::newRow("grey 777 on white") << "#777777"
                                       << "#FFFFFF" << 4.48;
    QTest::newRow("order does not matter") << "#FFFFFF"
                                           << "#777777" << 4.48;
}

void TestThemeContrast::wcagRatio()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrast(QColor(a), QColor(b)) - ratio) < 0.01,
             qPrintable(QString::number(contrast(QColor(a), QColor(b)))));
}

void TestThemeContrast::styleSheetTextPairs()
{
    QString sheet = buildClinicStyleSheet();
    sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    static const QRegularExpression colour(QStringLiteral("(?<![-\\w])color\\s*:\\s*(#[0-9A-Fa-f]{6})\\b"));
    static const QRegularExpression background(
        QStringLiteral("(?<![-\\w])background(?:-color)?\\s*:\\s*(#[0-9A-Fa-f]{6})\\s*;"));
    static const QRegularExpression size(QStringLiteral("font-size\\s*:\\s*([0-9.]+)pt"));
    static const QRegularExpression weight(QStringLiteral("font-weight\\s*:\\s*([0-9]+)"));

    int pairs = 0;
    QStringList failures;
    QRegularExpressionMatchIterator rules = rule.globalMatch(sheet);
    while (rules.hasNext()) {
        const QRegularExpressionMatch match = rules.next();
        const QString selector = match.captured(1).simplified();
        const QString body = match.captured(2);
        const QRegularExpressionMatch text = colour.match(body);
        const QRegularExpressionMatch ground = background.match(body);
        // Disabled controls are exempt; a frame line's colour draws no text.
        if (!text.hasMatch() || !ground.hasMatch() || selector.contains(QLatin1String(":disabled"))
            || selector.contains(QLatin1String("frameShape")))
            continue;
        ++pairs;
        const double points = size.match(body).hasMatch() ? size.match(body).captured(1).toDouble() : 10.0;
        const int bold = weight.match(body).hasMatch() ? weight.match(body).captured(1).toInt() : 400;
        const bool large = points >= 18.0 || (points >= 14.0 && bold >= 700);
        const double ratio = contrast(QColor(text.captured(1)), QColor(ground.captured(1)));
        const QString pair = text.captured(1).toUpper() + QStringLiteral(" on ") + ground.captured(1).toUpper();
        if (ratio < (large ? 3.0 : 4.5) && !KnownShortPairs.contains(pair))
            failures << QStringLiteral("%1: %2 (%3:1)").arg(selector, pair).arg(ratio, 0, 'f', 2);
    }
    QVERIFY2(pairs > 40, qPrintable(QString::number(pairs)));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestThemeContrast::paletteAndPaintedTextPairs_data()
{
    // Text the theme draws where no single sheet rule holds both colours.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("least");
    const QPalette palette = QApplication::palette();
    const auto name = [&](QPalette::ColorRole role) { return palette.color(QPalette::Active, role).name(); };
    QTest::newRow("window text") << name(QPalette::WindowText) << name(QPalette::Window) << 4.5;
    QTest::newRow("text on base") << name(QPalette::Text) << name(QPalette::Base) << 4.5;
    QTest::newRow("button text") << name(QPalette::ButtonText) << name(QPalette::Button) << 4.5;
    QTest::newRow("tool tip") << name(QPalette::ToolTipText) << name(QPalette::ToolTipBase) << 4.5;
    QTest::newRow("highlighted text") << name(QPalette::HighlightedText) << name(QPalette::Highlight) << 4.5;
    QTest::newRow("link") << name(QPalette::Link) << name(QPalette::Base) << 4.5;
    // The scan progress text over the bar's chunk and over its groove.
    QTest::newRow("progress text on chunk") << "#F3FFF6"
                                            << "#24713F" << 4.5;
    QTest::newRow("progress text on groove") << "#F3FFF6"
                                             << "#0F2A1D" << 4.5;
    // The card pills on their white card.
    QTest::newRow("active pill") << "#2F7550"
                                 << "#E5F3E8" << 4.5;
    QTest::newRow("select client pill") << "#8A641F"
                                        << "#FFF4DB" << 4.5;
    // The New Client icon on the card's primary button (graphics: 3:1).
    QTest::newRow("primary button icon") << "#FFFFFF"
                                         << "#2F7246" << 3.0;
}

void TestThemeContrast::paletteAndPaintedTextPairs()
{
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(double, least);
    const double ratio = contrast(QColor(text), QColor(background));
    QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text, background).arg(ratio, 0, 'f', 2)));
}

VORNEXA_TEST_MAIN_WIDGETS(TestThemeContrast)
#include "tst_themecontrast.moc"

/*
 * Builds a picture of a given size in layers: a ground gradient, an optional photograph, shades,
 * then the texts and a badge. layoutFor() turns the size into boxes and font sizes, and paint()
 * draws by that layout, cropping the photograph with photoSourceRect(). The order of the layers
 * matters, because headlineShadeAlpha() measures the pixels painted so far before it decides how
 * much darker the ground under the texts must get. No state is kept between calls: a path from
 * choosePhotograph() can be handed to paint(), which also accepts an empty one.
 */
#include "workspace/WelcomePicture.h"

#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceConstants.h"

#include <QDir>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// The headline's least size on a narrow view (points).
constexpr int kLeastTitlePointSize = 9;

// low must not be greater than high, as std::clamp requires.
int bounded(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// Relative luminance of an sRGB colour (0 black .. 1 white).
double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // The curve is linear near black: 10 / 255 = 0.0392 is still divided by 12.92, while 11 /
        // 255 = 0.0431 takes the power.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The order of the arguments matters: white against black gives 1.05 / 0.05 = 21, swapped it would
// give about 0.05.
double contrast(double lighter, double darker)
{
    return (lighter + 0.05) / (darker + 0.05);
}

// The headline and the subtitle are light text on whatever the photograph
// shows there: where it is light, the shade under the texts is deepened
// until the lightest ground left beside a letter keeps the contrast of
// normal text. Returns the opacity (0..255) the shade needs over region.
int headlineShadeAlpha(const QImage &image, const QRect &region, QRgb text, QRgb shade)
{
    // The text boxes may reach past the picture, and the scan lines below may only be read inside
    // it.
    const QRect area = region.intersected(image.rect());
    if (area.isEmpty())
        return 0;
    // The lightest ground, leaving out the lightest 2 % (the odd glint).
    QVector<double> grounds;
    grounds.reserve(area.width() * area.height() / 4 + 1);
    // Samples every second pixel of every second row, hence the reserve of a quarter of the area.
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        // The cast needs a format of 32 bits per pixel, such as the one paint() creates.
        // constScanLine() reads the pixels without detaching the image.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); x += 2)
            grounds << luminance(line[x]);
    }
    std::sort(grounds.begin(), grounds.end());
    // With 1000 samples this is index 980, so the 19 lightest are passed over. The area is not
    // empty here, so there is at least one sample and the clamp's range is valid.
    const int index = std::clamp(int(grounds.size() * 0.98), 0, int(grounds.size()) - 1);
    const double lightest = grounds.at(index);
    // The colour of that ground, grey, blended with the shade step by step.
    const int grey = std::clamp(int(std::lround(std::pow(lightest, 1 / 2.2) * 255)), 0, 255);
    const double textLuminance = luminance(text);
    // Takes the first opacity that reaches the wanted contrast, so the shade gets no deeper than
    // needed, to within a step of 5.
    for (int alpha = 0; alpha <= 255; alpha += 5) {
        // For a grey of 200, a shade channel of 20 and alpha 100 this gives (2000 + 31000) / 255 =
        // 129.
        const auto blend = [alpha, grey](int channel) { return (channel * alpha + grey * (255 - alpha)) / 255; };
        const QRgb ground = qRgb(blend(qRed(shade)), blend(qGreen(shade)), blend(qBlue(shade)));
        if (contrast(textLuminance, luminance(ground)) >= WorkspaceConstants::kWelcomeTextContrast)
            return alpha;
    }
    // Even the pure shade misses the contrast, so full opacity is the closest there is.
    return 255;
}

} // namespace

QSize WelcomePicture::pictureSize(const QSize &contentsSize)
{
    // The fixed size still gets the right-part layout from layoutFor(): it is 800 wide and 800 /
    // 520 is about 1.54.
    if (contentsSize.width() < 50 || contentsSize.height() < 50)
        return QSize(800, 520);
    return contentsSize;
}

WelcomePicture::Layout WelcomePicture::layoutFor(const QSize &size)
{
    Layout layout;
    layout.size = size;
    const int w = size.width();
    const int h = size.height();
    layout.rightPart = h > 0 && double(w) / h >= 1.35 && w >= 700;
    // The width is what remains beside the left part, so rounding leaves no bare column at the
    // right edge: a width of 800 gives x 344 and width 456.
    layout.photoTarget = layout.rightPart ? QRect(int(0.43 * w), 0, w - int(0.43 * w), h) : QRect(0, 0, w, h);
    layout.margin = bounded(w / 18, 18, 64);
    // The baseline is measured up from the bottom edge: a height of 520 gives 520 - 28 = 492.
    layout.baseline = h - bounded(h / 18, 18, 42);
    layout.subtitleShown = h >= 250 && w >= 520;

    const int m = layout.margin;
    const int b = layout.baseline;
    // With a subtitle the title moves up by 40, and its 36 rows end exactly where subtitleBox
    // begins: at baseline 492 the title covers 414 to 450.
    layout.titleBox = QRect(m, b - 38 - (layout.subtitleShown ? 40 : 0), w - 2 * m, 36);
    // The tighter side decides: at 800 x 520, 800 / 55 = 14 and 520 / 17 = 30 give 14 points.
    layout.titlePointSize = bounded(std::min(w / 55, h / 17), 12, 24);
    layout.subtitleBox = QRect(m, b - 42, w - 2 * m, 44);
    layout.subtitlePointSize = bounded(w / 105, 8, 12);

    const int badgeWidth = bounded(int(0.17 * w), 150, 194);
    const int badgeHeight = bounded(int(0.07 * h), 24, 30);
    layout.badge = QRect(m, bounded(h / 24, 14, 28), badgeWidth, badgeHeight);
    // Badge widths run from 150 to 194, so this is 7 points below a width of 192 and 8 from there
    // on.
    layout.badgePointSize = bounded(badgeWidth / 24, 7, 8);
    return layout;
}

QRect WelcomePicture::photoSourceRect(const QSize &photoSize, const QSize &target)
{
    if (photoSize.isEmpty() || target.isEmpty())
        return {};
    // Whole-number arithmetic, so a region of the target's exact shape is
    // not a pixel short.
    int width = photoSize.width();
    // The product is taken in 64 bits, since two large sides multiplied could overflow an int.
    int height = int(qint64(width) * target.height() / target.width());
    // The full width would need more rows than there are, so the height is fixed and the width
    // follows. A 1600 x 1200 photograph for a 456 x 520 target would need 1824 rows and is cut to
    // 1052 x 1200 instead.
    if (height > photoSize.height()) {
        height = photoSize.height();
        width = std::min(photoSize.width(), int(qint64(height) * target.width() / target.height()));
    }
    int x = (photoSize.width() - width) / 2;
    // Can fall outside the photograph: in the example above it is 456 - 600 = -144, which the
    // clamp brings back to 0.
    int y = int(photoSize.height() * 0.38 - height / 2.0);
    x = std::clamp(x, 0, photoSize.width() - width);
    y = std::clamp(y, 0, photoSize.height() - height);
    return QRect(x, y, width, height);
}

QStringList WelcomePicture::candidatePhotographs(const QString &folder, const QString &genderWord)
{
    const QDir dir(folder);
    const QString sex = genderWord.compare(QLatin1String("male"), Qt::CaseInsensitive) == 0 ? QStringLiteral("male")
                                                                                            : QStringLiteral("female");
    // The filter has to match the whole name, so the pattern for "male" does not pick up files
    // starting with "female-".
    QStringList names = dir.entryList({sex + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        names = dir.entryList({QStringLiteral("female-*.png"), QStringLiteral("male-*.png")}, QDir::Files, QDir::Name);
    QStringList paths;
    // entryList() returns bare file names, so the folder is put back in front.
    for (const QString &name : qAsConst(names))
        paths << dir.absoluteFilePath(name);
    return paths;
}

QString WelcomePicture::choosePhotograph(const QString &folder, const QString &genderWord)
{
    const QStringList paths = candidatePhotographs(folder, genderWord);
    if (paths.isEmpty())
        return {};
    // bounded(n) gives 0 to n - 1, which is a valid index only because the empty list has returned
    // already.
    return paths.at(int(QRandomGenerator::global()->bounded(quint32(paths.size()))));
}

QImage WelcomePicture::paint(const QSize &size, const QString &photoPath, const QFont &baseFont)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An empty size gives a null image that no painter can work on, so callers must expect a null
    // result.
    if (image.isNull())
        return image;
    const Layout layout = layoutFor(size);
    const int w = size.width();
    const int h = size.height();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(image.rect(), QColor(WorkspaceColors::kWelcomeBase));
    QLinearGradient ground(0, 0, w, 0);
    ground.setColorAt(0.0, QColor(WorkspaceColors::kWelcomeGroundLeft));
    ground.setColorAt(0.48, QColor(WorkspaceColors::kWelcomeGroundMiddle));
    ground.setColorAt(1.0, QColor(WorkspaceColors::kWelcomeGroundRight));
    painter.fillRect(image.rect(), ground);

    // A file that cannot be read gives a null image and is treated like an empty path.
    const QImage photo = photoPath.isEmpty() ? QImage() : QImage(photoPath);
    if (!photo.isNull()) {
        const QRect source = photoSourceRect(photo.size(), layout.photoTarget.size());
        painter.drawImage(layout.photoTarget, photo, source);
        if (layout.rightPart) {
            // Beyond its two ends the gradient keeps its end colours. At a width of 800 it runs
            // from 296 to 528, across the photograph's left edge at 344.
            QLinearGradient fade(0.37 * w, 0, 0.66 * w, 0);
            fade.setColorAt(0.0, QColor::fromRgba(WorkspaceColors::kWelcomePhotoFadeFrom));
            fade.setColorAt(1.0, QColor::fromRgba(WorkspaceColors::kWelcomePhotoFadeTo));
            painter.fillRect(image.rect(), fade);
        }
    }

    // At a height of 520 this starts near row 218 and reaches the middle colour near row 393.
    QLinearGradient shade(0, 0.42 * h, 0, h);
    shade.setColorAt(0.0, QColor::fromRgba(WorkspaceColors::kWelcomeShadeTop));
    shade.setColorAt(0.58, QColor::fromRgba(WorkspaceColors::kWelcomeShadeMiddle));
    shade.setColorAt(1.0, QColor::fromRgba(WorkspaceColors::kWelcomeShadeBottom));
    painter.fillRect(image.rect(), shade);

    QFont title(baseFont.family());
    title.setPointSize(layout.titlePointSize);
    title.setWeight(QFont::DemiBold);
    // Where the photograph is light behind the texts, a deeper shade under
    // them, fading in above the headline and running to the bottom edge.
    QRect textArea = layout.titleBox;
    if (layout.subtitleShown)
        textArea = textArea.united(layout.subtitleBox);
    // Has to run after the photograph and the first shade and before the texts: it measures what
    // is painted so far, and the letters themselves would count as light ground.
    const int alpha =
        headlineShadeAlpha(image, textArea, WorkspaceColors::kWelcomeTitle, WorkspaceColors::kWelcomeShadeBottom);
    if (alpha > 0) {
        // fromRgb() ignores the colour's own alpha, so the measured opacity alone applies. The
        // clear end is the same colour, so only the opacity changes along the fade.
        const QColor deep = QColor::fromRgb(WorkspaceColors::kWelcomeShadeBottom);
        QColor clear = deep;
        clear.setAlpha(0);
        QColor under = deep;
        under.setAlpha(alpha);
        const int fade = std::max(12, layout.titleBox.height() / 2);
        // A title box 36 high gives a fade of 18 rows: a text area starting at 414 fades in from
        // 396.
        const int top = std::max(0, textArea.top() - fade);
        QLinearGradient deeper(0, top, 0, textArea.top());
        deeper.setColorAt(0.0, clear);
        deeper.setColorAt(1.0, under);
        painter.fillRect(QRect(0, top, w, textArea.top() - top), deeper);
        painter.fillRect(QRect(0, textArea.top(), w, h - textArea.top()), under);
    }
    // On a narrow view the headline takes a smaller size, down to a least
    // one, and past that ends in "…", never cut at the picture's edges.
    const QString headline = QStringLiteral("Welcome to your wellness session");
    // Each round measures the font at the current size and goes one point down only if the
    // headline is still too wide.
    for (int points = layout.titlePointSize;
         points > kLeastTitlePointSize && QFontMetrics(title).horizontalAdvance(headline) > layout.titleBox.width();
         --points)
        title.setPointSize(points - 1);
    painter.setFont(title);
    painter.setPen(QColor(WorkspaceColors::kWelcomeTitle));
    painter.drawText(layout.titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(title).elidedText(headline, Qt::ElideRight, layout.titleBox.width()));

    if (layout.subtitleShown) {
        QFont subtitle(baseFont.family());
        subtitle.setPointSize(layout.subtitlePointSize);
        subtitle.setWeight(QFont::Normal);
        painter.setFont(subtitle);
        painter.setPen(QColor(WorkspaceColors::kWelcomeSubtitle));
        painter.drawText(layout.subtitleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("Your naturopathic wellness guide is ready. Connect the VORN USB sensor "
                                        "when you are ready to begin."));
    }

    QFont badgeFont(baseFont.family());
    badgeFont.setPointSize(layout.badgePointSize);
    badgeFont.setWeight(QFont::DemiBold);
    const QString badgeText = QStringLiteral("WELLNESS GUIDE READY");
    // A wide font gets a wider badge instead of a cut-off word.
    QRect badge = layout.badge;
    // 27 on the left (room for the dot) and 8 on the right are the same insets the text is drawn
    // with below, so they must change together; 2 pixels are spare.
    const int textRoom = QFontMetrics(badgeFont).horizontalAdvance(badgeText) + 27 + 8 + 2;
    if (textRoom > badge.width())
        badge.setWidth(textRoom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(WorkspaceColors::kWelcomeBadge));
    painter.drawRoundedRect(badge, 15, 15);
    painter.setBrush(QColor(WorkspaceColors::kWelcomeBadgeDot));
    // The dot spans 10 to 20 pixels from the badge's left edge, clear of the text at 27.
    painter.drawEllipse(QPointF(badge.left() + 15, badge.center().y() + 0.5), 5, 5);
    painter.setFont(badgeFont);
    painter.setPen(QColor(WorkspaceColors::kWelcomeBadgeText));
    painter.drawText(badge.adjusted(27, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, badgeText);
    // Ended by hand because the return value is made before the painter is destroyed.
    painter.end();
    return image;
}

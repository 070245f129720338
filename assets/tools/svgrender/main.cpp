// Build-time helper: renders one SVG picture to a PNG of a given size.
//
//   vornexa_svgrender <input.svg> <output.png> <width> <height> [--opaque]
//
// The picture is scaled to fit the requested size with its aspect ratio kept
// and centred; the rest stays transparent (or white with --opaque). The PNG
// is written through QSaveFile, so an interrupted build never leaves a
// half-written picture behind.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "[Assets] " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() > 6 || (args.size() == 6 && args.at(5) != QLatin1String("--opaque")))
        return fail(QStringLiteral("usage: vornexa_svgrender <input.svg> <output.png> <width> <height> [--opaque]"));

    const QString input = args.at(1);
    const QString output = args.at(2);
    bool widthOk = false;
    bool heightOk = false;
    const int width = args.at(3).toInt(&widthOk);
    const int height = args.at(4).toInt(&heightOk);
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > 8192 || height > 8192)
        return fail(QStringLiteral("invalid output size %1 x %2").arg(args.at(3), args.at(4)));
    const bool opaque = args.size() == 6;

    QSvgRenderer renderer(input);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read SVG picture %1").arg(input));

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);

    QSizeF source = renderer.viewBoxF().size();
    if (source.isEmpty())
        source = renderer.defaultSize();
    if (source.isEmpty())
        return fail(QStringLiteral("SVG picture %1 has no size").arg(input));
    const QSizeF fitted = source.scaled(QSizeF(width, height), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width - fitted.width()) / 2.0, (height - fitted.height()) / 2.0), fitted);

    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        renderer.render(&painter, target);
    }

    // An opaque picture needs no alpha channel, which keeps the PNG smaller.
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    if (!image.save(&file, "PNG"))
        return fail(QStringLiteral("cannot encode %1 as PNG").arg(output));
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    return 0;
}

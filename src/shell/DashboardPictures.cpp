/*
 * Draws the dashboard's pictures in code. Edition logos and the design banner are diagonal
 * gradient strips with bold white text. The register button face and tree icons are 16-pixel
 * lamps, square or round. Both helpers paint onto a new pixmap and return it.
 */
#include "shell/DashboardPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace shell {

namespace {

QPixmap gradientPicture(const QSize& size, const QColor& from, const QColor& to, const QString& text, int pointSize)
{
    // The gradient covers the whole pixmap, so its uninitialised contents never show.
    QPixmap pm(size);
    QPainter p(&pm);
    // The gradient runs diagonally from the top-left corner to the bottom-right corner.
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(pm.rect(), g);
    QFont f = p.font();
    f.setPointSize(pointSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text starts 24 pixels in from the left and is centred vertically; it is not scaled to
    // fit the strip.
    p.drawText(pm.rect().adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    return pm;
}

QPixmap lamp(const QColor& color, bool square)
{
    QPixmap pm(16, 16);
    // The transparent fill lets the background show in the corners outside the lamp shape.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(150));
    p.setBrush(color);
    if (square)
        p.drawRect(2, 3, 11, 10);
    else
        p.drawEllipse(2, 2, 11, 11);
    return pm;
}

} // namespace

QPixmap editionLogo(const QString& edition)
{
    const QSize size(1024, 72);
    if (edition == QLatin1String("QELM"))
        return gradientPicture(size, QColor(40, 90, 60), QColor(150, 200, 160), QStringLiteral("VelmoraQELM"), 22);
    if (edition == QLatin1String("WEX"))
        return gradientPicture(size, QColor(90, 50, 30), QColor(210, 160, 120), QStringLiteral("VelmoraWEX"), 22);
    // Any edition other than the two named gets the default logo.
    return gradientPicture(size, QColor(20, 50, 110), QColor(130, 170, 220), QStringLiteral("Chronal3"), 22);
}

QIcon registerButtonFace(const QString& edition)
{
    if (edition == QLatin1String("VORAN") || edition == QLatin1String("WEX"))
        return QIcon(lamp(QColor(20, 90, 170), true));
    return QIcon();
}

QPixmap designBanner()
{
    return gradientPicture(QSize(725, 406), QColor(235, 240, 248), QColor(170, 190, 220),
                           QStringLiteral("근태 / 식수 / 출입 관리"), 20);
}

QIcon treeIcon(TreeLamp l)
{
    switch (l) {
    case TreeLamp::Root: return QIcon(lamp(QColor(110, 110, 110), true));
    case TreeLamp::Serial: return QIcon(lamp(QColor(0, 0, 255), true));
    case TreeLamp::Offline: return QIcon(lamp(QColor(255, 0, 0), false));
    case TreeLamp::Online: return QIcon(lamp(QColor(0, 170, 0), false));
    }
    // Reached only for a value outside the enum's four cases.
    return QIcon();
}

} // namespace shell

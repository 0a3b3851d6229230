/*
 * Sets up program-wide Qt state once at start: Brazilian Portuguese as the default locale, a
 * window icon painted in code, and Qt's own Portuguese translation. The icon is painted at six
 * sizes so Qt can pick a sharp one for each use.
 */
#include "core/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

namespace core {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1f, 0x4e, 0x79));
        // The corner radius is 18% of the side, so the shape looks the same at every size.
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
        // A sheet of paper with a green total line: the payslip.
        const qreal m = size * 0.22;
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(m, size * 0.12, size - 2 * m, size * 0.76));
        painter.setBrush(QColor(0x2e, 0x75, 0xb6));
        for (int line = 0; line < 3; ++line)
            painter.drawRect(QRectF(m * 1.4, size * (0.24 + 0.14 * line), size - 2.8 * m, qMax(1.0, size * 0.06)));
        painter.setBrush(QColor(0x2e, 0x9e, 0x4f));
        painter.drawRect(QRectF(m * 1.4, size * 0.70, size - 2.8 * m, qMax(1.0, size * 0.08)));
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool SetUpApplication(QApplication& app)
{
    // The locale is set before the translation is tried, so formats stay Brazilian even when the
    // translation is missing.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setWindowIcon(ProgramIcon());
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The translator belongs to the app, but on failure it is deleted at once so no unloaded
        // translator lingers.
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

}  // namespace core

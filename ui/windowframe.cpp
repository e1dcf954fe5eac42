#include "ui/windowframe.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

QIcon appIcon()
{
    static const QIcon icon = [] {
        QIcon result;
        for (int size : {16, 24, 32, 48, 64}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath rounded;
            rounded.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.18, size * 0.18);
            QLinearGradient fill(0, 0, 0, size);
            fill.setColorAt(0, QColor(46, 94, 170));
            fill.setColorAt(1, QColor(24, 52, 104));
            p.fillPath(rounded, fill);
            // A stylised "Z" of three strokes, the program's mark.
            QPen pen(QColor(255, 196, 64), size * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            const double m = size * 0.26, e = size - m;
            p.drawPolyline(QPolygonF({QPointF(m, m), QPointF(e, m), QPointF(m, e), QPointF(e, e)}));
            p.end();
            result.addPixmap(pixmap);
        }
        return result;
    }();
    return icon;
}

void centreOnScreen(QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size().expandedTo(form->size());
    form->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

static void applyFlags(QWidget* form)
{
    form->setWindowIcon(appIcon());
    Qt::WindowFlags flags = form->windowFlags();
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint);
    form->setWindowFlags(flags);
}

void applyWindowFrame(QWidget* form, bool centred)
{
    applyFlags(form);
    if (form->layout())
        form->layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        form->setFixedSize(form->sizeHint());
    if (centred) {
        form->adjustSize();
        centreOnScreen(form);
    }
}

void applyWindowFrame(QWidget* form, int width, int height, bool centred)
{
    applyFlags(form);
    form->setFixedSize(width, height);
    if (centred)
        centreOnScreen(form);
}

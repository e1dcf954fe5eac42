#include "ui/windowframe.h"
#include "ui/dialogfocus.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace {

// The program's mark, painted at whatever size the platform asks for when it asks: the login
// window gets its icon without painting any of it before its first paint.
class MarkIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const double size = qMin(rect.width(), rect.height());
        painter->save();
        painter->translate(rect.topLeft());
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.18, size * 0.18);
        QLinearGradient fill(0, 0, 0, size);
        fill.setColorAt(0, QColor(46, 94, 170));
        fill.setColorAt(1, QColor(24, 52, 104));
        painter->fillPath(rounded, fill);
        // A stylised "Z" of three strokes, the program's mark.
        painter->setPen(QPen(QColor(255, 196, 64), size * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double m = size * 0.26, e = size - m;
        painter->drawPolyline(QPolygonF({QPointF(m, m), QPointF(e, m), QPointF(m, e), QPointF(e, e)}));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine* clone() const override { return new MarkIconEngine; }
};

} // namespace

QIcon appIcon()
{
    static const QIcon icon(new MarkIconEngine);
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
    dialogfocus::install(form);
}

// The room a window has on its screen: the free area less its title bar and border.
static QSize roomOnScreen(const QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size() - QSize(8, 36);
}

// A window wanting more than its screen's room shrinks to it: its lists and other scrolling
// areas give up the difference and scroll, instead of the window running off the screen.
static bool fitToScreen(QWidget* form, QSize wanted)
{
    const QSize room = roomOnScreen(form);
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return false;
    for (QAbstractScrollArea* area : form->findChildren<QAbstractScrollArea*>())
        area->setMinimumSize(qMin(area->minimumWidth(), 200), qMin(area->minimumHeight(), 80));
    if (form->layout())
        form->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    form->setFixedSize(wanted.boundedTo(room));
    return true;
}

void applyWindowFrame(QWidget* form, bool centred)
{
    applyFlags(form);
    if (!form->layout())
        form->setFixedSize(form->sizeHint());
    else if (!fitToScreen(form, form->layout()->totalSizeHint()))
        form->layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (centred) {
        form->adjustSize();
        centreOnScreen(form);
    }
}

void applyWindowFrame(QWidget* form, int width, int height, bool centred)
{
    applyFlags(form);
    if (!fitToScreen(form, QSize(width, height)))
        form->setFixedSize(width, height);
    if (centred)
        centreOnScreen(form);
}

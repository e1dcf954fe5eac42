#include "app/styles.h"
#include "ui/messages.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace styles {
namespace {

// A ready-made style: Qt's Fusion drawn with a palette made from a few base colours, plus a
// small style sheet where the palette alone does not reach.
struct StyleDef {
    const char* name;
    QRgb window;          // window and panel background
    QRgb text;            // text on windows and in inputs
    QRgb base;            // inputs, lists and grids
    QRgb button;          // buttons, grid headers, menu bar
    QRgb highlight;       // selection
    QRgb highlightedText; // text on the selection
    QRgb link;
    const char* sheet;
};

// The ready-made styles. Dark ones keep light text on dark panels, light ones the reverse;
// each selection colour is chosen to read well with its highlighted text.
const StyleDef kStyles[] = {
    // Light
    {"Arctic", 0xffedf2f7, 0xff1b2833, 0xffffffff, 0xffdde6ee, 0xff2f78b7, 0xffffffff, 0xff1d64a8, nullptr},
    {"Linen", 0xfff5efe4, 0xff382f26, 0xfffffbf3, 0xffe9dfcd, 0xff9c5a22, 0xffffffff, 0xff8a4b16, nullptr},
    {"Mint", 0xffe8f4ed, 0xff1a2d23, 0xffffffff, 0xffd3e9dc, 0xff2a7d52, 0xffffffff, 0xff1f6b44, nullptr},
    {"Plum", 0xfff2edf5, 0xff2c2133, 0xffffffff, 0xffe3d8ea, 0xff74448f, 0xffffffff, 0xff643a7c, nullptr},
    {"Sand", 0xfff3ead3, 0xff3a3120, 0xfffffaec, 0xffe6d7b5, 0xff8f6410, 0xffffffff, 0xff7c560c, nullptr},
    {"Steel", 0xffe3e6ea, 0xff1f2328, 0xffffffff, 0xffd0d6dd, 0xff46617f, 0xffffffff, 0xff2f5b8a, nullptr},
    {"Terracotta", 0xfff6ebe5, 0xff3a241f, 0xfffffaf7, 0xffecd5c9, 0xffa8472f, 0xffffffff, 0xff93391f, nullptr},
    // Dark
    {"Ember", 0xff2b1e1d, 0xffefe1dd, 0xff1f1514, 0xff3b2927, 0xffc0473b, 0xffffffff, 0xfff08a6e, nullptr},
    {"Forest", 0xff1f2a24, 0xffe1ebe4, 0xff16201b, 0xff2b3a31, 0xff2d7a4f, 0xffffffff, 0xff7fcf9a, nullptr},
    {"Graphite", 0xff3b3e41, 0xffdedede, 0xff2b2c2e, 0xff4a4d51, 0xff4b6fae, 0xffffffff, 0xff8fb4f0, nullptr},
    {"Midnight", 0xff1d1a2e, 0xffe2def2, 0xff151220, 0xff2b2642, 0xff6a55d0, 0xffffffff, 0xffa99cf5, nullptr},
    {"Ocean", 0xff14282e, 0xffdaebee, 0xff0e1e23, 0xff1e3840, 0xff187a72, 0xffffffff, 0xff6fd3ca, nullptr},
    {"Onyx Blue", 0xff1b2230, 0xffe5ecf6, 0xff121822, 0xff273143, 0xff2f74c4, 0xffffffff, 0xff7db8f5, nullptr},
    // Black and white with yellow selection; frames drawn in white so every input stands out.
    {"High Contrast", 0xff000000, 0xffffffff, 0xff000000, 0xff101010, 0xffffd800, 0xff000000, 0xff7fd4ff,
     "QLineEdit, QComboBox, QDateEdit, QAbstractItemView { border: 1px solid #ffffff; }"
     "QPushButton { border: 1px solid #ffffff; padding: 3px 10px; background: #101010; }"
     "QPushButton:default { border: 2px solid #ffd800; }"
     "QPushButton:focus, QLineEdit:focus, QComboBox:focus { border: 2px solid #ffd800; }"
     "QPushButton:disabled, QLineEdit:disabled { color: #8c8c8c; border-color: #8c8c8c; }"},
};

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

bool isDark(const StyleDef& d)
{
    return QColor(d.window).lightness() < 128;
}

QPalette paletteOf(const StyleDef& d)
{
    const QColor window(d.window), text(d.text), base(d.base), button(d.button);
    const QColor highlight(d.highlight), highlightedText(d.highlightedText), link(d.link);
    const bool dark = isDark(d);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, mix(base, button, 0.45));
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, mix(text, base, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, dark ? QColor(255, 120, 120) : QColor(200, 0, 0));
    // Bevels and frames: Fusion draws them from these, relative to the button colour.
    p.setColor(QPalette::Light, dark ? button.lighter(160) : button.lighter(125));
    p.setColor(QPalette::Midlight, dark ? button.lighter(130) : button.lighter(110));
    p.setColor(QPalette::Mid, dark ? button.lighter(115) : button.darker(130));
    p.setColor(QPalette::Dark, dark ? button.darker(150) : button.darker(160));
    p.setColor(QPalette::Shadow, dark ? QColor(0, 0, 0) : button.darker(300));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link.darker(dark ? 90 : 120));

    // Disabled controls: text faded halfway into the panel, inputs take the panel colour.
    const QColor faded = mix(text, window, 0.5);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, faded);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(highlight, window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, mix(highlightedText, window, 0.3));
    return p;
}

// Fusion frames inputs, check boxes and radio buttons in the window colour darkened by 140 %, and
// menus by 160 %. On a dark window that is all but black and those controls vanish, so dark
// styles hand these few elements a window colour whose darkening is a visible frame colour.
class ReadyMadeStyle : public QProxyStyle {
public:
    explicit ReadyMadeStyle(const QColor& frame)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_frame(frame)
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const bool framed = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton
                         || element == PE_FrameLineEdit || element == PE_PanelMenu;
        if (!m_frame.isValid() || !framed) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton copy(*button);
            lift(copy.palette, element);
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        } else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            QStyleOptionFrame copy(*frame);
            lift(copy.palette, element);
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        } else {
            QStyleOption copy(*option);
            lift(copy.palette, element);
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        }
    }

private:
    void lift(QPalette& palette, PrimitiveElement element) const
    {
        palette.setColor(QPalette::Window, m_frame.lighter(element == PE_PanelMenu ? 160 : 140));
    }

    QColor m_frame; // invalid for light styles: Fusion's own frames are fine there
};

const StyleDef* find(const QString& name)
{
    for (const StyleDef& d : kStyles)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

// The look the program started with, which "Windows" restores.
struct SystemLook {
    QString styleName;
    QPalette palette;
};

const SystemLook& systemLook()
{
    static const SystemLook look{QApplication::style()->name(), QApplication::palette()};
    return look;
}

QString g_current = kSystemStyle;

} // namespace

QStringList names()
{
    QStringList list{kSystemStyle};
    for (const StyleDef& d : kStyles)
        list << QString::fromLatin1(d.name);
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

bool exists(const QString& name)
{
    return name == kSystemStyle || find(name);
}

bool apply(const QString& name)
{
    const SystemLook& look = systemLook();
    if (name == kSystemStyle) {
        qApp->setStyleSheet(QString());
        QApplication::setStyle(look.styleName);
        QApplication::setPalette(look.palette);
    } else if (const StyleDef* d = find(name)) {
        qApp->setStyleSheet(QString());
        const QColor frame = isDark(*d) ? mix(QColor(d->text), QColor(d->window), 0.55) : QColor();
        QApplication::setStyle(new ReadyMadeStyle(frame));
        QApplication::setPalette(paletteOf(*d));
        if (d->sheet)
            qApp->setStyleSheet(QString::fromLatin1(d->sheet));
    } else {
        msg::showError(QStringLiteral("Стиль «%1» не найден").arg(name));
        return false;
    }
    g_current = name;
    return true;
}

QString current()
{
    return g_current;
}

} // namespace styles

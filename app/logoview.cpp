/*
 * Draws the picture on each paint, working the layout out again from the widget's current size so
 * it stays centred when resized. The text, accent and faded subtitle colours come from the
 * widget's palette, so a change of style repaints in the new colours; only the mark's gradient and
 * its "Z" stroke keep fixed colours.
 */
#include "app/logoview.h"

#include <QPainter>
#include <QPainterPath>

LogoView::LogoView(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("ZORVEK.ERP"));
}

void LogoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));

    const QColor text = pal.color(QPalette::WindowText);
    const QColor accent = pal.color(QPalette::Highlight);
    QColor muted = text;
    // The subtitle is drawn in the text colour at 55 % opacity, so it stays readable on both light
    // and dark windows.
    muted.setAlphaF(0.55f);

    // The wordmark: "ZORVEK" in the text colour, ".ERP" in the accent colour.
    QFont word = font();
    word.setPixelSize(64);
    word.setWeight(QFont::Bold);
    word.setLetterSpacing(QFont::PercentageSpacing, 104);
    const QFontMetrics fm(word);
    const QString name = QStringLiteral("ZORVEK");
    const QString suffix = QStringLiteral(".ERP");
    const int nameWidth = fm.horizontalAdvance(name);
    const int wordWidth = nameWidth + fm.horizontalAdvance(suffix);

    // The mark: a rounded square with a "Z" of three strokes, as in the window icon.
    const int mark = 104;
    const int gap = 28;
    const int totalWidth = mark + gap + wordWidth;
    // Mark, gap and wordmark form one row, centred horizontally and raised 16 px above the middle
    // to leave room for the rule and subtitle underneath. On a widget narrower than the row, left
    // goes negative and both ends are clipped.
    const int left = (width() - totalWidth) / 2;
    const int top = (height() - mark) / 2 - 16;

    const QRectF markRect(left, top, mark, mark);
    QPainterPath rounded;
    rounded.addRoundedRect(markRect, mark * 0.18, mark * 0.18);
    QLinearGradient fill(markRect.topLeft(), markRect.bottomLeft());
    fill.setColorAt(0, QColor(46, 94, 170));
    fill.setColorAt(1, QColor(24, 52, 104));
    p.fillPath(rounded, fill);
    // The inset is 26 % of the mark, about 27 px for 104. The polyline runs top-left, top-right,
    // bottom-left, bottom-right, so the middle stroke is the diagonal of the "Z".
    const double m = mark * 0.26;
    p.setPen(QPen(QColor(255, 196, 64), mark * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({markRect.topLeft() + QPointF(m, m), markRect.topRight() + QPointF(-m, m),
                              markRect.bottomLeft() + QPointF(m, -m), markRect.bottomRight() + QPointF(-m, -m)}));

    const int wordLeft = left + mark + gap;
    // Centres the letters' ascent-minus-descent band on the mark's middle line: top + 52 + (ascent
    // − descent) / 2.
    const int baseline = top + mark / 2 + (fm.ascent() - fm.descent()) / 2;
    p.setFont(word);
    p.setPen(text);
    p.drawText(wordLeft, baseline, name);
    p.setPen(accent);
    // The suffix starts where the name ends, so the two colours read as one word.
    p.drawText(wordLeft + nameWidth, baseline, suffix);

    // A thin rule and the line of what the program covers, under the wordmark.
    const int ruleY = baseline + 18;
    p.setPen(QPen(accent, 2));
    p.drawLine(wordLeft + 2, ruleY, wordLeft + wordWidth, ruleY);
    QFont sub = font();
    sub.setPixelSize(15);
    sub.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(sub);
    p.setPen(muted);
    p.drawText(QRect(wordLeft + 2, ruleY + 8, wordWidth, 24), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("производство · склады · снабжение"));
}

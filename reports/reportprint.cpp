/*
 * Paints a PrintedReport onto a QPrinter, for the preview dialog and for PDF files. paint scales
 * the layout so the widest table fits the page width and has paginate split the tables into
 * per-page row slices. It then draws, page by page, a heading, the slices with their column titles
 * repeated, the picture if any and a page number. preview and savePdf first set A4, orientation
 * and margins through setUp; askAndSavePdf asks for the path; factoryName supplies the heading's
 * left text from the database.
 */
#include "reports/reportprint.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "ui/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <stdexcept>

namespace reportprint {
namespace {

// Layout in "points of the screen": 1 unit = 1 screen pixel at 96 dpi, scaled down further
// when a table is wider than the page.
constexpr int kRow = 17;
constexpr int kTitleRow = 34;
// Where the first page's tables start, below the factory line, title and period drawn at y 0, 20
// and 48.
constexpr int kFirstHeading = 78;
// Where tables start on later pages, below their one-line heading.
constexpr int kNextHeading = 22;
// Height kept free at the page bottom for the page number, drawn at height - 16.
constexpr int kFooter = 22;
constexpr int kGap = 14;
constexpr int kPictureHeight = 360;

int tableWidth(const Sheet& sheet)
{
    int width = 0;
    for (const SheetColumn& c : sheet.columns)
        width += c.width;
    return width;
}

// What one page holds: slices of tables (rows [from, to) of table `table`) and maybe the picture.
struct Slice {
    // Index into report.tables; rows run from `from` inclusive to `to` exclusive.
    int table;
    int from;
    int to;
};
struct Page {
    QVector<Slice> slices;
    bool picture = false;
};

QVector<Page> paginate(const PrintedReport& report, double pageHeight)
{
    // Starts with one page, positioned below the first page's heading.
    QVector<Page> pages(1);
    double y = kFirstHeading;
    auto newPage = [&] {
        pages.append(Page{});
        y = kNextHeading;
    };
    for (int t = 0; t < report.tables.size(); ++t) {
        const int rows = report.tables[t].rowCount();
        int row = 0;
        // do-while gives even a table with no rows one slice, so its column titles are still
        // printed.
        do {
            // A new page is started when the title row plus one data row no longer fit above the
            // footer.
            if (y + kTitleRow + kRow > pageHeight - kFooter)
                newPage();
            // Example: pageHeight 1000 and y 78 give (1000 - 22 - 78 - 34) / 17 = 50.9, so 50
            // rows. qMax(1) makes each pass take at least one row, so the loop always ends.
            const int fit = qMax(1, int((pageHeight - kFooter - y - kTitleRow) / kRow));
            const int to = qMin(rows, row + fit);
            pages.last().slices.append({t, row, to});
            // Continuing the example: 78 + 34 + 50·17 + 14 = 976, which forces the next slice onto
            // a new page.
            y += kTitleRow + (to - row) * kRow + kGap;
            row = to;
        } while (row < rows);
    }
    if (!report.picture.isNull()) {
        // The picture needs kPictureHeight below the last table; otherwise it goes alone onto a
        // new page.
        if (y + kPictureHeight > pageHeight - kFooter)
            newPage();
        pages.last().picture = true;
    }
    return pages;
}

} // namespace

int paint(QPrinter* printer, const PrintedReport& report)
{
    QPainter p;
    // A printer or file that cannot be opened becomes an exception, reported by preview's slot or
    // thrown to savePdf's caller.
    if (!p.begin(printer))
        throw std::runtime_error("Не удалось начать печать: принтер или файл недоступен.");

    // The printable rectangle inside the margins, in device pixels.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // Device pixels per layout unit; at 600 dpi the unit is 6.25.
    const double unit = printer->resolution() / 96.0;
    // Starting at 1 avoids dividing by zero when there are no tables or all widths are 0.
    double widest = 1;
    for (const Sheet& s : report.tables)
        widest = qMax(widest, double(tableWidth(s)));
    const double pageWidthUnits = page.width() / unit;
    // Example: 4500 device pixels at 600 dpi is 720 units; a widest table of 900 gives a factor of
    // 0.8 and a scale of 5. Tables are only shrunk, never enlarged.
    const double scale = unit * qMin(1.0, pageWidthUnits / widest);
    // Page size in layout units, the same units paginate and the drawing below use.
    const double width = page.width() / scale;   // the page in layout units
    const double height = page.height() / scale;
    const QVector<Page> pages = paginate(report, height);
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));

    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPixelSize(11);
    QFont bold = plain;
    bold.setBold(true);
    QFont big = bold;
    big.setPixelSize(17);
    const QPen thin(QColor(110, 110, 110), 0);

    for (int n = 0; n < pages.size(); ++n) {
        // QPainter.begin already opened the first page, so newPage is called only before the later
        // ones.
        if (n > 0)
            printer->newPage();
        // Each page starts from the same scaled transform.
        p.resetTransform();
        p.scale(scale, scale);
        double y = 0;
        p.setPen(Qt::black);
        if (n == 0) {
            p.setFont(plain);
            p.drawText(QRectF(0, 0, width, 16), Qt::AlignLeft | Qt::AlignVCenter, report.factory);
            p.drawText(QRectF(0, 0, width, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Отпечатано: ") + printed);
            p.setFont(big);
            p.drawText(QRectF(0, 20, width, 26), Qt::AlignHCenter | Qt::AlignVCenter, report.title);
            p.setFont(plain);
            p.drawText(QRectF(0, 48, width, 18), Qt::AlignHCenter | Qt::AlignVCenter, report.period);
            y = kFirstHeading;
        } else {
            p.setFont(plain);
            p.drawText(QRectF(0, 0, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       report.title + QStringLiteral(" — ") + report.period);
            y = kNextHeading;
        }

        for (const Slice& slice : pages[n].slices) {
            const Sheet& sheet = report.tables[slice.table];
            p.setPen(thin);
            p.setFont(bold);
            double x = 0;
            for (const SheetColumn& c : sheet.columns) {
                // The frame uses the thin grey pen and the text uses black, so the pen is switched
                // for each cell.
                const QRectF r(x, y, c.width, kTitleRow);
                p.fillRect(r, QColor(235, 235, 235));
                p.drawRect(r);
                p.setPen(Qt::black);
                p.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, c.title);
                p.setPen(thin);
                x += c.width;
            }
            y += kTitleRow;
            for (int row = slice.from; row < slice.to; ++row) {
                // A sheet without boldRow prints every row plain.
                p.setFont(sheet.boldRow && sheet.boldRow(row) ? bold : plain);
                x = 0;
                for (int c = 0; c < sheet.columns.size(); ++c) {
                    const SheetColumn& column = sheet.columns[c];
                    const QRectF r(x, y, column.width, kRow);
                    // Without a background function, or with an invalid colour, the cell is not
                    // filled.
                    const QColor fill = sheet.background ? sheet.background(row, c) : QColor();
                    p.setPen(thin);
                    if (fill.isValid())
                        p.fillRect(r, fill);
                    p.drawRect(r);
                    p.setPen(Qt::black);
                    // The text is cut with an ellipsis to the column width less 6, the 3 units of
                    // padding on each side, and kept on one line.
                    p.drawText(r.adjusted(3, 0, -3, 0), int(column.align) | Qt::TextSingleLine,
                               p.fontMetrics().elidedText(sheet.text(row, c), Qt::ElideRight, int(column.width - 6)));
                    x += column.width;
                }
                y += kRow;
            }
            y += kGap;
        }

        if (pages[n].picture) {
            const QImage& picture = report.picture;
            // The picture is scaled to fit the page width by 360 units, keeping its proportions,
            // and centred under the last table.
            const QSizeF fit = QSizeF(picture.size()).scaled(QSizeF(width, kPictureHeight), Qt::KeepAspectRatio);
            p.drawImage(QRectF((width - fit.width()) / 2, y, fit.width(), fit.height()), picture);
        }

        p.setPen(Qt::black);
        p.setFont(plain);
        p.drawText(QRectF(0, height - 16, width, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Страница %1 из %2").arg(n + 1).arg(pages.size()));
    }
    p.end();
    // Returns the number of pages painted.
    return int(pages.size());
}

namespace {
void setUp(QPrinter& printer, const PrintedReport& report)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // 12 mm margins on every side; paint takes its printable area from within them.
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(report.title);
}
} // namespace

void preview(QWidget* parent, const PrintedReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, report);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр: ") + report.title);
    // The dialog emits paintRequested whenever it needs pages. Capturing report by reference is
    // valid because exec runs within this function.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report](QPrinter* target) {
        try {
            paint(target, report);
        } catch (const std::exception& e) {
            msg::showError(QString::fromUtf8(e.what()));
        }
    });
    dialog.resize(1100, 800);
    dialog.exec();
}

void savePdf(const PrintedReport& report, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, report);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    paint(&printer, report);
    // A missing file after painting is reported as a failure to save.
    if (!QFileInfo::exists(path))
        throw std::runtime_error(QStringLiteral("Не удалось сохранить файл «%1».").arg(QDir::toNativeSeparators(path)).toStdString());
}

void askAndSavePdf(QWidget* parent, const PrintedReport& report)
{
    // Kept for the process run and set to the folder of each chosen path.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = report.title;
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|]+"));
    name.replace(bad, QStringLiteral(" "));
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить в PDF"),
                                                QDir(folder).filePath(name.simplified() + QStringLiteral(".pdf")),
                                                QStringLiteral("Документ PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Any name not ending in .pdf, in any letter case, gets .pdf appended; "report.txt" becomes
    // "report.txt.pdf".
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    folder = QFileInfo(path).absolutePath();
    savePdf(report, path);
    msg::info(QStringLiteral("Отчёт сохранён в файл\n%1").arg(QDir::toNativeSeparators(path)), QStringLiteral("PDF"));
}

QString factoryName()
{
    // Takes the full caption of juridical person 1, or the short caption when the full one is null
    // or empty.
    Query q(DataModule6->ADO_DB, QStringLiteral("select coalesce(nullif(s_full_caption, ''), s_caption) as name "
                                                 "from cmn_contractor.jur_person where id = 1"));
    q.open();
    // With no such row the factory line stays empty.
    return q.isEmpty() ? QString() : q.field(QStringLiteral("name")).asString();
}

} // namespace reportprint

/*
 * Writes a Sheet to disk as an xlsx workbook or a semicolon-separated CSV. Both writers sort each
 * cell with kindOf: numbers and dates come from the stored value, texts from the text the grid
 * shows, and empty cells stay blank. The xlsx writer streams into a file beside the target through
 * Workbook, which deletes that file if the writer leaves early, and renames it over the target
 * only after a clean close. The CSV writer buffers lines and lets QSaveFile replace the target on
 * commit; every failure throws through fail.
 */
#include "reports/sheetfiles.h"
#include "data/decimal.h"
#include "data/sqltext.h"
#include "reports/sheet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>
#include <xlsxwriter.h>

namespace sheetfiles {
namespace {

enum class CellKind { Empty, Number, Date, DateTime, Text };

bool isDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

CellKind kindOf(const QVariant& v)
{
    // Null or invalid values become empty cells. A Decimal that is not finite is written as its
    // grid text, not as a number.
    if (v.isNull() || !v.isValid())
        return CellKind::Empty;
    if (isDecimal(v))
        return v.value<Decimal>().isFinite() ? CellKind::Number : CellKind::Text;
    if (sql::isNumber(v))
        return CellKind::Number;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return CellKind::Date;
    case QMetaType::QDateTime: return CellKind::DateTime;
    default: return CellKind::Text; // texts, and flags as the grid shows them ("Да", "Нет")
    }
}

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    // The Russian message names the target with native separators and reaches the caller inside
    // the exception.
    throw std::runtime_error(
        QStringLiteral("Не удалось сохранить файл «%1»: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// ---------------------------------------------------------------- XLSX

QByteArray excelNumberFormat(int decimals)
{
    // Decimals -1 gives no format, so the cell keeps the spreadsheet's default; 0 gives "#,##0"
    // and 2 gives "#,##0.00".
    if (decimals < 0)
        return {};
    QByteArray format = "#,##0";
    if (decimals > 0)
        format += '.' + QByteArray(decimals, '0');
    return format;
}

// A worksheet's name: at most 31 characters, none of []:*?/\ .
QByteArray worksheetName(const QString& name)
{
    QString out;
    for (QChar ch : name)
        if (!QStringLiteral("[]:*?/\\").contains(ch))
            out += ch;
    // Trimmed again after the cut at 31 characters, since the cut can end on a space; a name made
    // only of brackets ends empty and falls back to Лист1.
    out = out.trimmed().left(31).trimmed();
    if (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    return (out.isEmpty() ? QStringLiteral("Лист1") : out).toUtf8();
}

// The longest text a cell holds.
constexpr int kMaxCellText = 32767;

// Owns the workbook opened in constant-memory mode. Until close() runs, the destructor closes the
// workbook and deletes the partial file, so a throw from check or fail anywhere in writeXlsx
// leaves nothing behind.
class Workbook {
public:
    explicit Workbook(const QString& path, const QString& target) : m_target(target)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // Kept so the same encoded name serves for opening and for removing the file.
        m_fileName = QFile::encodeName(path);
        m_book = workbook_new_opt(m_fileName.constData(), &options);
        if (!m_book)
            fail(target, QStringLiteral("не удалось начать книгу"));
    }
    ~Workbook()
    {
        if (m_book) {
            workbook_close(m_book); // abandoned after a failure: its partial file is removed
            QFile::remove(QFile::decodeName(m_fileName));
        }
    }
    lxw_workbook* book() const { return m_book; }
    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            fail(m_target, QString::fromUtf8(lxw_strerror(error)));
    }
    void close()
    {
        lxw_workbook* book = m_book;
        // Cleared before closing, so the destructor does not close the workbook again when this
        // close fails and throws.
        m_book = nullptr;
        const lxw_error error = workbook_close(book);
        if (error != LXW_NO_ERROR) {
            QFile::remove(QFile::decodeName(m_fileName));
            fail(m_target, QString::fromUtf8(lxw_strerror(error)));
        }
    }

private:
    QString m_target;
    QByteArray m_fileName;
    lxw_workbook* m_book = nullptr;
};

lxw_datetime excelDate(const QDate& d, const QTime& t = QTime(0, 0))
{
    lxw_datetime out{};
    out.year = d.year();
    out.month = d.month();
    out.day = d.day();
    out.hour = t.hour();
    out.min = t.minute();
    // Milliseconds become a fraction of a second: 15 s and 250 ms give 15.25. A date with no time
    // is midnight.
    out.sec = t.second() + t.msec() / 1000.0;
    return out;
}

// ---------------------------------------------------------------- CSV

QString csvNumber(const QVariant& v, int decimals)
{
    QString text;
    if (isDecimal(v)) {
        const Decimal d = v.value<Decimal>();
        text = decimals >= 0 ? d.rounded(decimals).text() : d.toString();
    } else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        text = decimals >= 0 ? QString::number(v.toDouble(), 'f', decimals)
                             : QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    } else {
        text = v.toString();
    }
    // Every point becomes a comma and no group separator is added: the double 1234.5 in a column
    // of 2 decimals gives 1234.50, then 1234,50.
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The formula guard needs two characters for =, +, - and @, so a lone "-" stays as it is while
// "-5" becomes '-5. A leading tab or carriage return always gets the apostrophe.
QString csvText(QString text)
{
    // A spreadsheet takes a field starting so for a formula and runs it: keep it a text.
    if (!text.isEmpty()
        && ((text.size() > 1 && QStringLiteral("=+-@").contains(text.front())) || text.front() == QLatin1Char('\t')
            || text.front() == QLatin1Char('\r')))
        text.prepend(QLatin1Char('\''));
    // Quoting comes after the apostrophe and wraps the whole field, with inner quotes doubled:
    // a;"b" becomes "a;""b""". Leading or trailing spaces are quoted as well.
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')) || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

} // namespace

void writeXlsx(const Sheet& sheet, const QString& path)
{
    const int rows = sheet.rowCount();
    // Two heading lines give firstRow 3: rows 0 and 1 hold the heading, row 2 stays blank, row 3
    // holds the column titles and data starts at row 4.
    const int firstRow = sheet.heading.isEmpty() ? 0 : int(sheet.heading.size()) + 1; // a blank line after the heading
    // Summed in 64 bits so it cannot overflow; with two heading lines at most 1048572 data rows
    // fit, the number the message reports.
    if (qint64(firstRow) + 1 + rows > kMaxXlsxRows)
        fail(path, QStringLiteral("в списке %1 строк, а лист Excel вмещает не более %2; сохраните список в CSV")
                       .arg(rows)
                       .arg(kMaxXlsxRows - firstRow - 1));

    // Written beside the target and moved over it at the end: a failure leaves the old file.
    const QString partial = path + QStringLiteral(".part");
    Workbook book(partial, path);
    lxw_worksheet* ws = workbook_add_worksheet(book.book(), worksheetName(sheet.name).constData());
    if (!ws)
        ws = workbook_add_worksheet(book.book(), nullptr);
    if (!ws)
        fail(path, QStringLiteral("не удалось добавить лист"));

    lxw_format* bold = workbook_add_format(book.book());
    format_set_bold(bold);
    format_set_text_wrap(bold);
    format_set_align(bold, LXW_ALIGN_CENTER);
    format_set_align(bold, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(bold, LXW_BORDER_THIN);
    lxw_format* title = workbook_add_format(book.book());
    format_set_bold(title);
    format_set_font_size(title, 13);
    lxw_format* date = workbook_add_format(book.book());
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = workbook_add_format(book.book());
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");

    const int columns = int(sheet.columns.size());
    // Stays null for columns without fixed decimals, whose numbers then take the default format.
    QVector<lxw_format*> numberFormats(columns, nullptr);
    for (int c = 0; c < columns; ++c) {
        const QByteArray format = excelNumberFormat(sheet.columns[c].decimals);
        if (!format.isEmpty()) {
            numberFormats[c] = workbook_add_format(book.book());
            format_set_num_format(numberFormats[c], format.constData());
        }
        // Pixels on the screen; a little more for the spreadsheet's own margins.
        book.check(worksheet_set_column_pixels(ws, lxw_col_t(c), lxw_col_t(c), sheet.columns[c].width + 4, nullptr));
    }

    // Constant-memory mode takes the rows in order, each row's cells left to right.
    for (int i = 0; i < sheet.heading.size(); ++i)
        book.check(worksheet_write_string(ws, lxw_row_t(i), 0, sheet.heading[i].left(kMaxCellText).toUtf8().constData(),
                                          i == 0 ? title : nullptr));
    // Panes freeze below row firstRow, so the heading block and the column titles stay in view
    // while scrolling.
    for (int c = 0; c < columns; ++c)
        book.check(worksheet_write_string(ws, lxw_row_t(firstRow), lxw_col_t(c),
                                          sheet.columns[c].title.toUtf8().constData(), bold));
    worksheet_freeze_panes(ws, lxw_row_t(firstRow + 1), 0);

    QByteArray utf8;
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = lxw_row_t(firstRow + 1 + r);
        for (int c = 0; c < columns; ++c) {
            const QVariant v = sheet.value(r, c);
            const lxw_col_t col = lxw_col_t(c);
            switch (kindOf(v)) {
            case CellKind::Empty: break;
            case CellKind::Number:
                book.check(worksheet_write_number(ws, row, col, v.toDouble(), numberFormats[c]));
                break;
            case CellKind::Date: {
                lxw_datetime d = excelDate(v.toDate());
                book.check(worksheet_write_datetime(ws, row, col, &d, date));
                break;
            }
            case CellKind::DateTime: {
                const QDateTime t = v.toDateTime();
                lxw_datetime d = excelDate(t.date(), t.time());
                book.check(worksheet_write_datetime(ws, row, col, &d, dateTime));
                break;
            }
            case CellKind::Text: {
                // The grid's text is written, not the stored value, and an empty text leaves the
                // cell blank; longer texts are cut at 32767 characters.
                const QString text = sheet.text(r, c);
                if (text.isEmpty())
                    break;
                utf8 = text.left(kMaxCellText).toUtf8();
                book.check(worksheet_write_string(ws, row, col, utf8.constData(), nullptr));
                break;
            }
            }
        }
    }
    // Closing writes the workbook out; up to here the old target is untouched.
    book.close();

    // The old file is removed first so the rename can take its name; when either step fails, the
    // partial file is deleted before throwing.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        fail(path, QStringLiteral("файл занят или защищён от записи"));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        fail(path, QStringLiteral("не удалось переименовать временный файл"));
    }
}

void writeCsv(const Sheet& sheet, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a throw from
    // fail leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());

    QString line;
    QByteArray block;
    block.reserve(1 << 20);
    block += "\xEF\xBB\xBF"; // UTF-8 byte-order mark: spreadsheets then read the Cyrillic right
    // Lines collect in a block of about 1 MiB before reaching the file; force writes whatever is
    // left at the end, and a short write throws.
    auto flushIfFull = [&](bool force) {
        if (block.size() >= (1 << 20) || (force && !block.isEmpty())) {
            if (file.write(block) != block.size())
                fail(path, file.errorString());
            block.clear();
        }
    };
    auto endLine = [&] {
        line += QLatin1String("\r\n");
        block += line.toUtf8();
        line.clear();
        flushIfFull(false);
    };

    // Each heading line becomes a one-field line, and one empty line follows when there is any
    // heading, as in the workbook.
    for (const QString& h : sheet.heading) {
        line = csvText(h);
        endLine();
    }
    if (!sheet.heading.isEmpty())
        endLine();
    for (int c = 0; c < sheet.columns.size(); ++c) {
        if (c)
            line += QLatin1Char(';');
        line += csvText(sheet.columns[c].title);
    }
    endLine();

    const int rows = sheet.rowCount();
    const int columns = int(sheet.columns.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // An empty cell adds nothing between its semicolons: a row of a, two empty cells and b
            // reads a;;;b.
            if (c)
                line += QLatin1Char(';');
            const QVariant v = sheet.value(r, c);
            switch (kindOf(v)) {
            case CellKind::Empty: break;
            case CellKind::Number: line += csvNumber(v, sheet.columns[c].decimals); break;
            case CellKind::Date: line += v.toDate().toString(QStringLiteral("dd.MM.yyyy")); break;
            case CellKind::DateTime: line += v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); break;
            case CellKind::Text: line += csvText(sheet.text(r, c)); break;
            }
        }
        endLine();
    }
    flushIfFull(true);
    if (!file.commit())
        fail(path, file.errorString());
}

} // namespace sheetfiles

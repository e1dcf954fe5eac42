/*
 * Builds the program's one shared data module: a single connection, the general commands and the
 * named datasets, all parented to the module so Qt deletes them with it. The constructor creates
 * every dataset first, then gives the connection its string from the service target, then either
 * opens it at once or leaves that to openService(). The server and database live in file-level
 * statics that setServiceTarget() must change before construction, because the constructor is the
 * only place that reads the connection string. The global DataModule6 points at the module built
 * last.
 */
#include "data/datamodule6.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/decimal.h"
#include "data/sharedsql.h"

// Null until a module is constructed; the constructor sets it.
TDataModule6* DataModule6 = nullptr;

const char* const TDataModule6::kServicePassword = "Zorvsys";

QString TDataModule6::driverOptions()
{
    // Fixed option text appended last inside the quoted Extended Properties value of
    // serviceConnectionString(), so it must hold no double quote.
    return QStringLiteral("ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;"
                          "Fetch=100;UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;")
         + QStringLiteral("Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;"
                          "BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;")
         + QStringLiteral("TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;"
                          "D6=-101;OptionalErrors=0;XaOpt=1");
}

namespace {
// The server and database the workstation was started for, when the command line names both.
QString g_serviceServer = QStringLiteral("localhost");
// Used as they stand when setServiceTarget() is never called.
QString g_serviceDatabase = QStringLiteral("zorvek_erp_dev");
} // namespace

void TDataModule6::setServiceTarget(const QString& server, const QString& database)
{
    // Only later calls to serviceConnectionString() see the new target; a connection that already
    // has its string keeps the old one.
    g_serviceServer = server;
    g_serviceDatabase = database;
}

QString TDataModule6::serviceConnectionString()
{
    // The same password goes in twice: once for the outer provider string and once as PWD inside
    // the driver's own string.
    const QString password = QString::fromLatin1(kServicePassword);
    // Only the database and server, which can come from the command line, go through
    // Connection::quoteValue; every other part is fixed text.
    return QStringLiteral("Provider=MSDASQL.1;Password=") + password
         + QStringLiteral(";Persist Security Info=True;User ID=sys;Extended Properties=\"")
         + QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + Connection::quoteValue(g_serviceDatabase)
         + QStringLiteral(";SERVER=") + Connection::quoteValue(g_serviceServer)
         + QStringLiteral(";PORT=5432;UID=sys;PWD=") + password + QStringLiteral(";SSLmode=allow;") + driverOptions()
         + QStringLiteral("\"");
}

Query* TDataModule6::makeQuery(const char* name, const QString& sql)
{
    // Each query shares the module's connection and is owned by the module; the object name
    // matters because dataset error messages begin with objectName().
    auto* query = new Query(ADO_DB, sql, this);
    query->setObjectName(QString::fromLatin1(name));
    return query;
}

TDataModule6::TDataModule6(QObject* parent, ServiceOpen when) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule6"));
    // The global points here from the start of construction, before any dataset exists.
    DataModule6 = this;
    ADO_DB = new Connection(this);
    ADO_DB->setObjectName(QStringLiteral("ADO_DB"));

    // These start with empty text that callers set before each use; Query::fetch throws on an
    // empty text.
    Control = makeQuery("Control", {});
    cmd_all = new Command(ADO_DB, {}, this);
    cmd_all->setObjectName(QStringLiteral("cmd_all"));
    DelSmena = new Command(ADO_DB, {}, this);
    DelSmena->setObjectName(QStringLiteral("DelSmena"));
    H_Tabel_ins = new Command(ADO_DB, {}, this);
    H_Tabel_ins->setObjectName(QStringLiteral("H_Tabel_ins"));

    // Query::bind puts :s_name in as a literal once the login sets that parameter.
    user = makeQuery("user", QStringLiteral("select * from adm_user.users u where s_name = :s_name"));
    ver = new Table(ADO_DB, QStringLiteral("ver"), this);
    ver->setObjectName(QStringLiteral("ver"));

    workers = makeQuery("workers", QString::fromUtf8(sharedsql::workers));
    department = makeQuery("department", QString::fromUtf8(sharedsql::department));
    staffpos = makeQuery("staffpos", QString::fromUtf8(sharedsql::staffpos));
    role = makeQuery("role", QString::fromUtf8(sharedsql::role));
    jur_person = makeQuery("jur_person", QString::fromUtf8(sharedsql::jur_person));
    nomenclature = makeQuery("nomenclature", QString::fromUtf8(sharedsql::nomenclature));
    operation_type = makeQuery("operation_type", QString::fromUtf8(sharedsql::operation_type));
    msm = new Table(ADO_DB, QStringLiteral("cmn_msm.msm"), this);
    msm->setObjectName(QStringLiteral("msm"));

    inventory_items = makeQuery("inventory_items", QString::fromUtf8(sharedsql::inventory_items));
    proc_tech = makeQuery("proc_tech", QString::fromUtf8(sharedsql::proc_tech));
    operation = makeQuery("operation", QString::fromUtf8(sharedsql::operation));
    app_doc = makeQuery("app_doc", QString::fromUtf8(sharedsql::app_doc));
    app_spec = makeQuery("app_spec", QString::fromUtf8(sharedsql::app_spec));

    stock = makeQuery("stock", QString::fromUtf8(sharedsql::stock));
    stock_in = makeQuery("stock_in", QString::fromUtf8(sharedsql::stock_in));
    spec_out = makeQuery("spec_out", QString::fromUtf8(sharedsql::spec_out));

    // Four views built from one shared text with the shift number, reached by number through
    // smena().
    Smena1 = makeQuery("Smena1", sharedsql::smena(1));
    Smena2 = makeQuery("Smena2", sharedsql::smena(2));
    Smena3 = makeQuery("Smena3", sharedsql::smena(3));
    Smena4 = makeQuery("Smena4", sharedsql::smena(4));

    // Set only after every dataset exists; nothing has opened the connection before this point.
    ADO_DB->setConnectionString(serviceConnectionString());
    if (when == ServiceOpen::AtCreation)
        openService();
}

bool TDataModule6::openService()
{
    // At most one attempt per module: a second call returns false without touching the connection,
    // even if the first attempt failed.
    if (m_serviceTried)
        return false;
    m_serviceTried = true;
    try {
        // A failure does not propagate: its text is kept for startupError() and the call still
        // returns true.
        ADO_DB->open();
    } catch (const DbError& e) {
        // The caller shows this: the login window cannot check the version or look users up
        // without the service connection, and says so.
        m_startupError = e.text();
    }
    return true;
}

Query* TDataModule6::smena(int shift) const
{
    // Any other number throws rather than returning null; smena(0) and smena(5) both throw.
    switch (shift) {
    case 1: return Smena1;
    case 2: return Smena2;
    case 3: return Smena3;
    case 4: return Smena4;
    default: throw DbError(QStringLiteral("Неверный номер смены: %1").arg(shift));
    }
}

QString TDataModule6::normalize_decimal(const QString& text) const
{
    // The result depends on decimal_delimiter at the time of the call, so a call made before the
    // version check uses the empty delimiter.
    return normalizeDecimal(text, decimal_delimiter);
}

QString TDataModule6::normalize_number(double value) const
{
    // With 'g' and 15 digits, 0.1 + 0.2 gives "0.3" rather than 0.30000000000000004, and 1e20
    // stays in exponent form as "1e+20".
    return normalize_decimal(QString::number(value, 'g', 15));
}

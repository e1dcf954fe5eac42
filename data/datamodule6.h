#pragma once
#include "data/dataset.h"

#include <QObject>
#include <QString>

class Connection;

// The program's one connection, its general statements, the datasets of the login and the
// version check, and the datasets that several screens share. Created once, before the login
// window; its connection opens with the stored service account, at once or, at the program's
// start, as soon as the login window has painted.
class TDataModule6 : public QObject {
    Q_OBJECT
public:
    enum class ServiceOpen {
        AtCreation, // the constructor opens the service connection
        Later,      // openService() does, called by whoever needs it first
    };
    explicit TDataModule6(QObject* parent = nullptr, ServiceOpen when = ServiceOpen::AtCreation);

    // Opens the service connection unless that was tried already; a failure is kept as
    // startupError(). True when it was tried by this call.
    bool openService();

    // The service account's connection string, used until a login replaces it.
    static QString serviceConnectionString();
    // The service connection goes to the default database on this machine, unless the program
    // was started for a server and database (both on the command line): then to those, so that
    // a workstation whose database lives on another computer checks its version and looks its
    // logins up where it works. Set once at start-up, before the data module is made.
    static void setServiceTarget(const QString& server, const QString& database);
    // The ODBC driver options that every connection string carries.
    static QString driverOptions();
    static const char* const kServicePassword;

    Connection* ADO_DB;

    // General statements.
    Query* Control;      // a query whose text the caller sets before each use
    Command* cmd_all;    // INSERT, UPDATE and DELETE statements that the screens build
    Command* DelSmena;   // clears a brigade list
    Command* H_Tabel_ins;

    // Login and version check.
    Query* user;
    Table* ver;

    // Shared catalogue and lookup datasets.
    Query* workers;
    Query* department;
    Query* staffpos;
    Query* role;
    Query* jur_person;
    Query* nomenclature;
    Query* operation_type;
    Table* msm;

    // Items, technology, orders.
    Query* inventory_items;
    Query* proc_tech;
    Query* operation;
    Query* app_doc;
    Query* app_spec;

    // Stock.
    Query* stock;
    Query* stock_in;
    Query* spec_out;

    // The journal's shift views.
    Query* Smena1;
    Query* Smena2;
    Query* Smena3;
    Query* Smena4;
    Query* smena(int shift) const; // 1..4

    // The database's decimal delimiter, refreshed by every version check; empty before.
    QString decimal_delimiter;
    QString normalize_decimal(const QString& text) const;
    // A number the program computed, on its way into SQL: up to 15 significant digits, then
    // through normalize_decimal.
    QString normalize_number(double value) const;

    // The error of the start-up connection, empty when it opened.
    QString startupError() const { return m_startupError; }

private:
    Query* makeQuery(const char* name, const QString& sql);

    QString m_startupError;
    bool m_serviceTried = false;
};

extern TDataModule6* DataModule6;

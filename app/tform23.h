#pragma once
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWindow;

// The login window: the first window the user sees. "Вход" looks the login up, connects with
// its credentials, applies the access rules and shows the main window modally; the program ends
// when this window closes.
class TForm23 : public QDialog {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);

    // The preset access code in the password box: logs in as the service account.
    static const char* const kAccessCode;
    // Server and database used when the command line does not name both.
    static const char* const kDefaultServer;
    static const char* const kDefaultDatabase;

    // The connection string of a login (port 5432, the driver options of every connection).
    static QString loginConnectionString(const QString& server, const QString& database, const QString& login,
                                         const QString& password);

    QLabel* Label3; // server and database
    QLabel* Label1;
    QLineEdit* Edit1; // login
    QLabel* Label2;
    QLineEdit* Edit2; // password
    QLabel* Label4;
    QComboBox* ComboBox1; // visual style
    QPushButton* Button1; // "Вход", default
    QPushButton* Button2; // "Отмена", cancel
    QTimer* Timer1;       // ends the program after a version mismatch

    void FormActivate();
    void ComboBox1Change();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void watchActivation();
    void firstActivation();

    bool m_activatedOnce = false;  // shown, its first activation on its way
    bool m_firstActivationQueued = false;
    bool m_firstActivationDone = false;
    QPointer<QWindow> m_lastFormWindow; // another screen of the program that was active last
};

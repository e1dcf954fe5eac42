#pragma once
#include <QDialog>

class LogoView;
class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

// The main window: the menu from which every working screen opens. Shown modally by the login;
// the program ends when it closes.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The build stamp of this copy, computed by each version check.
    int build_date = 0; // YYYYMMDD
    int build_time = 0; // seconds since midnight

    // The rest of the creation, which waits until the login window has been painted, so that
    // the login window is seen and answers first: the menu (its bar alone takes about as long
    // as the login window's own widgets) and the service connection (the driver's loading and
    // the server's log-in), whose error is shown here. Runs once, before the login's first
    // activation; the menu items below exist from then on.
    void loginShown();

    QMenuBar* MainMenu1 = nullptr;
    QMenu* N2 = nullptr; // "Справочники"; the login's access rules switch its item
    QAction* N19 = nullptr; // Подразделения
    QAction* N1 = nullptr;  // Персонал
    QAction* N8 = nullptr;  // Должности
    QAction* N21 = nullptr; // Роли
    QAction* N24 = nullptr; // Контрагенты
    QAction* N9 = nullptr;  // Вид номенклатуры
    QAction* N3 = nullptr;  // ТМЦ
    QAction* N6 = nullptr;  // Операции
    QAction* N4 = nullptr;  // Техпроцессы
    QAction* N20 = nullptr; // Администрарование
    QAction* N30 = nullptr; // Снабжение / Потребность
    QAction* N31 = nullptr; // Снабжение / Закупка
    QAction* N15 = nullptr; // Склады / Склад сырья и заготовок
    QAction* N14 = nullptr; // Склады / Склад ГП и заготовок
    QAction* N25 = nullptr; // Производство / Номенклатура
    QAction* N26 = nullptr; // Производство / Заявки
    QAction* N27 = nullptr; // Производство / Табель
    QAction* N17 = nullptr; // Маркетинг / Заявки
    QAction* N40 = nullptr; // Отчёты / Табель за месяц
    QAction* N41 = nullptr; // Отчёты / Сдельная оплата (pay: not for every login)
    QAction* N42 = nullptr; // Отчёты / Выпуск продукции
    QAction* N28 = nullptr; // База / Очистить базу
    QAction* N5 = nullptr;  // Выход

    LogoView* Image1;
    QPushButton* Button1; // invisible cancel button: Esc closes the window
    QTimer* Timer1;       // the build-version check every 30 s

    // Menu handlers, one per item.
    void N19Click();
    void N1Click();
    void N8Click();
    void N21Click();
    void N24Click();
    void N9Click();
    void N3Click();
    void N6Click();
    void N4Click();
    void N20Click();
    void N30Click();
    void N31Click();
    void N15Click();
    void N14Click();
    void N25Click();
    void N26Click();
    void N18Click(); // "Табель"
    void N17Click();
    void N40Click();
    void N41Click();
    void N42Click();
    void N28Click();
    void N5Click();
    void Button1Click();
    void Timer1Timer();

    // The two lines "Очистить базу" sends through the general query.
    static QString clearDatabaseSql();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void buildMenu();
};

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

    QMenuBar* MainMenu1;
    QMenu* N2; // "Справочники"; the login's access rules switch its item
    QAction* N19; // Подразделения
    QAction* N1;  // Персонал
    QAction* N8;  // Должности
    QAction* N21; // Роли
    QAction* N24; // Контрагенты
    QAction* N9;  // Вид номенклатуры
    QAction* N3;  // ТМЦ
    QAction* N6;  // Операции
    QAction* N4;  // Техпроцессы
    QAction* N20; // Администрарование
    QAction* N30; // Снабжение / Потребность
    QAction* N31; // Снабжение / Закупка
    QAction* N15; // Склады / Склад сырья и заготовок
    QAction* N14; // Склады / Склад ГП и заготовок
    QAction* N25; // Производство / Номенклатура
    QAction* N26; // Производство / Заявки
    QAction* N27; // Производство / Табель
    QAction* N17; // Маркетинг / Заявки
    QAction* N28; // База / Очистить базу
    QAction* N5;  // Выход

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

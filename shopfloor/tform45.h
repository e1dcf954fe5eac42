#pragma once
#include <QDate>
#include <QDialog>
#include <QString>

class DatePicker;
class DbGrid;
class QCheckBox;
class QPushButton;
class QRadioButton;
class Query;

// The production journal: work records by date and shift. It also holds the login state that
// the login writes and the other screens read.
class TForm45 : public QDialog {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);

    // Login state, written by the login only.
    int current_shift = 1;      // the shift the journal shows and the entry dialog saves
    int user_id = 0;            // adm_user.users.id of the login, 0 when it has no row
    int user_person_id = 0;     // adm_user.users.id_person, 0 when it has no row
    QString user_login;
    QString user_password;

    // Top panel.
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    DatePicker* DateT;
    QCheckBox* CBox1;

    DbGrid* DBGrid2;

    // Bottom panel; Button3, Button5 and Button6 are never shown.
    QPushButton* Button1; // "Добавить"
    QPushButton* Button2; // "Изменить"
    QPushButton* Button7; // "Заявки"
    QPushButton* Button8; // "Обновить"
    QPushButton* Button4; // "Выход"
    QPushButton* Button3; // "Удалить"
    QPushButton* Button5; // "Принять"
    QPushButton* Button6; // "Принять ВСЕ"

    // Handlers.
    void FormActivate();
    void DateTChange();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Button1Click();  // "Добавить"
    void Button2Click();  // "Изменить"
    void Button7Click();  // "Заявки"
    void Button8Click();  // "Обновить"
    void Button4Click();  // "Выход"

    // The shift view the journal shows (that of current_shift).
    Query* currentView() const;
    // Today as the journal sees it; tests may fix it to a chosen day (an invalid date: the clock).
    static QDate today();
    static void setToday(const QDate& day);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Points the grid at a shift's view and marks its switch; does not load the view.
    void switchTo(int shift);
    // Opens the order lines overview with its "Очистить работы" shown.
    void openLinesOverview();
};

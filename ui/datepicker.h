#pragma once
#include <QDateEdit>

// A date input with a drop-down calendar, showing dd.MM.yyyy; today when created.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    // Tab leaves the date as one stop; the day, month and year are reached with the arrows
    // and by typing.
    bool focusNextPrevChild(bool next) override;
};

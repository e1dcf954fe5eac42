#pragma once
#include <QDateEdit>

// A date input with a drop-down calendar, showing dd.MM.yyyy; today when created.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
};

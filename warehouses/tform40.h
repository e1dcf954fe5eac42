#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Ведение спецификации (40)": a new line of a raw-material receipt order: the item (from the
// items list in picker mode 4), its quantity and unit price.
class TForm40 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm40(QWidget* parent = nullptr);

    qlonglong item_id = 0; // the item picked
    qlonglong msm_id = 0;  // its unit of measure

    QLineEdit* Edit2;     // "ТМЦ:", filled by the picker only
    QPushButton* Button5; // "..." next to it: the picker
    QLineEdit* Edit3;     // "Количество:"
    QLabel* Label5;       // the item's unit
    QLineEdit* Edit4;     // "Цена:"
    QPushButton* Button6; // "..." next to the price; no action
    QLabel* Label7;       // "Итого:" display; no action

    void setOrderCaption(const QString& caption);
    void Button5Click();

    // The item picker's query: every item that is not a product.
    static const char* const kPickerSql;

protected:
    QString insertSql() const override;
    QString updateSql() const override { return insertSql(); }
    bool inputsComplete() const override;
    Outcome store() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // A typed number on its way into SQL; refused when it is not a number.
    QString numberText(const QLineEdit* box) const;
};

extern FormRef<TForm40> Form40;

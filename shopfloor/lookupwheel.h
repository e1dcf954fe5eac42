#pragma once
#include <QObject>
#include <QVector>

class QComboBox;
class QWidget;

// The mouse wheel anywhere over a form moves the selection of the lookup list that has the
// keyboard focus, as the Down and Up keys would; a lookup without the focus does not react to
// the wheel. Elsewhere the wheel keeps its usual meaning.
class LookupWheel : public QObject {
    Q_OBJECT
public:
    // Watches `form` and every widget in it (call once the form's controls exist).
    static void install(QWidget* form, const QVector<QComboBox*>& lookups);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LookupWheel(QObject* parent, const QVector<QComboBox*>& lookups) : QObject(parent), m_lookups(lookups) {}
    QVector<QComboBox*> m_lookups;
};

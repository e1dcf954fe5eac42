#pragma once
#include <QObject>
#include <QVector>

class QComboBox;
class QWidget;

// The mouse wheel over a form moves the selection of the lookup list that has the keyboard
// focus, one row per notch, as the Down and Up keys would. No lookup turns its own selection
// under the mouse: over one without the focus, or when no moving lookup has the focus, the
// wheel over a lookup does nothing. Elsewhere the wheel keeps its usual meaning.
class LookupWheel : public QObject {
    Q_OBJECT
public:
    // Which widgets the wheel is taken from while a moving lookup has the focus.
    enum Reach {
        FormAndLookups, // the form itself (what its widgets let pass) and the lookups
        EveryWidget,    // every widget of the form, those with a wheel of their own included
    };

    // `moving`: the lookups the wheel moves; `still`: lookups it never moves. Call once the
    // form's widgets exist; the filter lives as long as the form.
    static void install(QWidget* form, const QVector<QComboBox*>& moving, const QVector<QComboBox*>& still = {},
                        Reach reach = FormAndLookups);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LookupWheel(QObject* parent, const QVector<QComboBox*>& moving, const QVector<QComboBox*>& still)
        : QObject(parent), m_moving(moving), m_still(still)
    {
    }
    QVector<QComboBox*> m_moving;
    QVector<QComboBox*> m_still;
};

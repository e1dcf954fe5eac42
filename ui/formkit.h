#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QBoxLayout;

// Small helpers that keep a form's construction short and its controls named and labelled.
namespace formkit {

// Gives a control its documented name (the object name tests and assistive tools find it by).
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label for an input: the label is the input's buddy and names it for assistive technology.
// An input that is itself a label showing a value keeps its value as its name (showsValue).
QLabel* labelFor(QWidget* input, const QString& text, const char* labelName = nullptr);

// A label that shows a value (a record number, an operation, a total): assistive technology
// reads its text as its name, and the caption as its description.
void showsValue(QLabel* value, const QString& caption);

// A push button with its name and caption, its accessible name the caption.
QPushButton* button(const char* name, const QString& caption, QWidget* parent = nullptr);

// A row of buttons: `left` at the left edge, a stretch, `right` at the right edge.
QBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right);

} // namespace formkit

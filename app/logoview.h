#pragma once
#include <QWidget>

// The main window's picture: the program's mark and the "ZORVEK.ERP" wordmark, drawn centred in
// the colours of the style in use.
class LogoView : public QWidget {
    Q_OBJECT
public:
    explicit LogoView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

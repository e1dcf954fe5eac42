#include "data/datamodule6.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TDataModule6 dataModule;
    return 0;
}

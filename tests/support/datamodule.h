#pragma once
// The data module as the screens under test find it after the login window's version check:
// the service connection open and the database's decimal delimiter known.
#include "data/datamodule6.h"

#include <QtTest>
#include <memory>

inline void startDataModule(std::unique_ptr<TDataModule6>& dm)
{
    dm = std::make_unique<TDataModule6>();
    QVERIFY2(dm->startupError().isEmpty(), qPrintable(dm->startupError()));
    dm->decimal_delimiter = QStringLiteral(".");
}

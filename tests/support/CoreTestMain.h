#pragma once

// The main() of a test of the widget-free core: a QCoreApplication and no windows, so the
// executable links the core alone. Otherwise as QUILL_TEST_MAIN.

#include <QCoreApplication>
#include <QTest>

#define QUILL_CORE_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QCoreApplication app(argc, argv);                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

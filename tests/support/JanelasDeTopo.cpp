/*
 * Looks for surviving top-level widgets after each test and makes the whole executable fail if one
 * was found. gFugas is never cleared, so one leak is enough, and a widget that stays alive is
 * named again after each later test.
 */
#include "JanelasDeTopo.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace {
bool gFugas = false;
}

void VerificaJanelasDeTopo::OnTestEnd(const ::testing::TestInfo& teste)
{
    // What deleteLater asked for goes first: it is gone, not leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        gFugas = true;
        std::fprintf(stderr, "%s.%s left a top-level widget behind: %s \"%s\"\n", teste.test_suite_name(),
                     teste.name(), w->metaObject()->className(), qPrintable(w->objectName()));
    }
}

bool VerificaJanelasDeTopo::Fugas()
{
    return gFugas;
}

int CorreTestesDeJanelas(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new VerificaJanelasDeTopo);
    const int resultado = RUN_ALL_TESTS();
    // GoogleTest's own failure code wins; a leak turns only a passing run into 1.
    return resultado != 0 ? resultado : VerificaJanelasDeTopo::Fugas() ? 1 : 0;
}

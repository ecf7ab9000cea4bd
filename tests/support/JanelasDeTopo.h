// Every widget test ends with no top-level window left behind: a window, a
// dialog or a menu that outlives its test is a leak, as Qt's own widget tests
// hold. The test mains install this check; a test that leaks fails.
#pragma once

#include <gtest/gtest.h>

// Listens to every test's end; after the last, Fugas() says whether any test
// left a top-level widget (each is named on standard error).
class VerificaJanelasDeTopo : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& teste) override;
    static bool Fugas();
};

// The body of a widget test executable's main, after its QApplication:
// runs every test and fails when one of them left a top-level window.
int CorreTestesDeJanelas(int argc, char** argv);

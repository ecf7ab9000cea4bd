// A program started as a whole process (fork and exec) with the hook of
// MarcaPintura.cpp preloaded: how long it took from the fork to its first
// window painted, and its own peak memory at that moment.
#pragma once

#include <QString>
#include <QStringList>

struct Arranque {
    double ms;
    long picoKb;
};

// Runs `programa` with `argumentos`, the hook `gancho` preloaded; stops it
// (with a message) when it ends without painting or takes over a minute.
Arranque ArrancaAtePintar(const QString& programa, const QStringList& argumentos, const QString& gancho);

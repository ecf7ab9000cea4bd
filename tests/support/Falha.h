// What a platform call raised, caught so a test can compare it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The error number an action raises (0 when it raises nothing), and its description.
struct Falha {
    int32_t numero = 0;
    QString descricao;
};
Falha FalhaDe(const std::function<void()>& accao);

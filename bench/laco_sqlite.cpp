/* The bare C loop (plain C, built as C++ with the rest) tessaly-run is measured against: open each file given on
   standard input (one path a line) without create, run the text of argv[1]
   with sqlite3_exec, close. Exits 1 on the first failure. */
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv)
{
    char caminho[4096];
    if (argc != 2) return 64;
    while (fgets(caminho, sizeof caminho, stdin)) {
        sqlite3* bd = nullptr;
        char* erro = nullptr;
        caminho[strcspn(caminho, "\n")] = '\0';
        if (sqlite3_open_v2(caminho, &bd, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
        if (sqlite3_exec(bd, argv[1], nullptr, nullptr, &erro) != SQLITE_OK) return 1;
        sqlite3_close(bd);
    }
    return 0;
}

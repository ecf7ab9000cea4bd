/* The bare program orvanta-admin's company add and import are measured
   against: open the catalog argv[1], insert each line of standard input
   ("code,name,database", no quoting) as a company of instance argv[2] in one
   transaction, close. Exits 1 on the first failure. */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    char linha[1024];
    sqlite3* bd = nullptr;
    sqlite3_stmt* insere = nullptr;
    if (argc != 3) return 64;
    if (sqlite3_open_v2(argv[1], &bd, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    if (sqlite3_exec(bd, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    if (sqlite3_prepare_v2(bd, "INSERT INTO companies (instance_id, code, name, database) VALUES (?1, ?2, ?3, ?4)", -1,
                           &insere, nullptr) != SQLITE_OK)
        return 1;
    while (fgets(linha, sizeof linha, stdin)) {
        char* nome = strchr(linha, ',');
        char* base = nome ? strchr(nome + 1, ',') : nullptr;
        if (!base) return 1;
        *nome++ = '\0';
        *base++ = '\0';
        base[strcspn(base, "\r\n")] = '\0';
        sqlite3_bind_int64(insere, 1, atoll(argv[2]));
        sqlite3_bind_text(insere, 2, linha, -1, SQLITE_STATIC);
        sqlite3_bind_text(insere, 3, nome, -1, SQLITE_STATIC);
        sqlite3_bind_text(insere, 4, base, -1, SQLITE_STATIC);
        if (sqlite3_step(insere) != SQLITE_DONE) return 1;
        sqlite3_reset(insere);
    }
    sqlite3_finalize(insere);
    if (sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    return sqlite3_close(bd) == SQLITE_OK ? 0 : 1;
}

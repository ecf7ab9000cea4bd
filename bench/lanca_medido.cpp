/* The launcher the whole-process benchmarks time through (plain C, built as C++ with the rest):
   lanca_medido RESULT PROGRAM [ARG...] forks, execs PROGRAM with the same standard input, output
   and error, reaps it with wait4 and writes to RESULT "wall-ms child-peak-kB floor-kB status".
   A child's ru_maxrss counts its pages from before exec too, so the launcher is kept tiny; its
   own resident peak at the fork (VmHWM: ru_maxrss would carry its own launcher's) is the floor
   no child's figure can fall below. Exits 70 when it cannot measure. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* This process's resident peak in kB, as /proc/self/status holds it; 0 when unreadable. */
static long PicoProprioKb(void)
{
    char linha[256];
    long kb = 0;
    FILE* estado = fopen("/proc/self/status", "r");
    if (!estado) return 0;
    while (fgets(linha, sizeof linha, estado))
        if (sscanf(linha, "VmHWM: %ld", &kb) == 1) break;
    fclose(estado);
    return kb;
}

static double AgoraMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 3) return 64;
    const long piso = PicoProprioKb();
    const double inicio = AgoraMs();
    const pid_t filho = fork();
    if (filho < 0) return 70;
    if (filho == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int estado = 0;
    struct rusage uso;
    if (wait4(filho, &estado, 0, &uso) != filho) return 70;
    const double ms = AgoraMs() - inicio;
    FILE* resultado = fopen(argv[1], "w");
    if (!resultado) return 70;
    fprintf(resultado, "%.3f %ld %ld %d\n", ms, uso.ru_maxrss, piso,
            WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado));
    return fclose(resultado) == 0 ? 0 : 70;
}

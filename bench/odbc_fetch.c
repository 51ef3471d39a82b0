/* The plain ODBC block fetch of one statement on its own, the baseline the
 * data sets' fetch is held to (journal_bench prints both side by side):
 *
 *   odbc_fetch [--runs N] [--set STATEMENT]... CONNECTION SQL [PARAM...]
 *
 * CONNECTION is an ODBC connection string, SQL has its parameters as ?, each
 * PARAM is "date:YYYY-MM-DD", "int:N", "real:X" or "text:...". --set runs a session setting
 * first. After one warm-up run it prints the rows and the median and least
 * time of N runs (default 5). */

#include "raw_odbc_fetch.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv)
{
    int runs = 5, at = 1;
    const char* settings[16];
    int nsettings = 0;
    while (at + 1 < argc && strncmp(argv[at], "--", 2) == 0) {
        if (strcmp(argv[at], "--runs") == 0)
            runs = atoi(argv[at + 1]);
        else if (strcmp(argv[at], "--set") == 0 && nsettings < 16)
            settings[nsettings++] = argv[at + 1];
        else
            break;
        at += 2;
    }
    if (argc - at < 2 || runs < 1) {
        fprintf(stderr, "usage: odbc_fetch [--runs N] [--set STATEMENT]... CONNECTION SQL [PARAM...]\n");
        return 2;
    }
    char error[1024];
    RawOdbc* db = raw_odbc_connect(argv[at], error, sizeof error);
    if (!db) {
        fprintf(stderr, "odbc_fetch: %s\n", error);
        return 1;
    }
    for (int i = 0; i < nsettings; ++i)
        if (raw_odbc_exec(db, settings[i]) != 0) {
            fprintf(stderr, "odbc_fetch: %s\n", raw_odbc_error(db));
            raw_odbc_close(db);
            return 1;
        }
    const char* sql = argv[at + 1];
    const char* const* params = (const char* const*)(argv + at + 2);
    const int count = argc - at - 2;
    double* ms = malloc(sizeof(double) * (size_t)runs);
    double checksum = 0;
    long rows = 0;
    for (int i = -1; i < runs && rows >= 0; ++i) {
        const double started = now_ms();
        rows = raw_odbc_fetch(db, sql, params, count, &checksum);
        if (i >= 0)
            ms[i] = now_ms() - started;
    }
    if (rows < 0) {
        fprintf(stderr, "odbc_fetch: %s\n", raw_odbc_error(db));
        raw_odbc_close(db);
        free(ms);
        return 1;
    }
    qsort(ms, (size_t)runs, sizeof(double), by_value);
    const double median = runs % 2 ? ms[runs / 2] : (ms[runs / 2 - 1] + ms[runs / 2]) / 2;
    printf("%ld rows, median %.2f ms, least %.2f ms, %.0f rows/s (checksum %g)\n", rows, median, ms[0],
           (double)rows / (median / 1000.0), checksum);
    raw_odbc_close(db);
    free(ms);
    return 0;
}

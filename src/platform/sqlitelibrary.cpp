// SQLCipher, loaded by the first database call instead of when the program
// starts. The library brings OpenSSL's crypto library with it; loading and
// relocating the two cost every start a few milliseconds before main() and
// left their pages resident, and nothing before the first database is opened
// (on a worker or task thread) needs them.
//
// The program is compiled against the SQLCipher headers but not linked with
// the library. This file defines, with the headers' own prototypes, each
// sqlite3_* function the program calls; each forwards to the library's
// function, found once with dlsym. The code that uses the database calls the
// C API as it stands.
//
// The definitions are hidden: the executable never exports them, so the
// library's calls to its own public functions still reach its own.
//
// The library is a hard dependency: when it or one of its functions cannot
// be found, the program stops with a message that names it (as the dynamic
// loader stopped the program before it started, when it was linked).

#pragma GCC visibility push(hidden)
#include <sqlcipher/sqlite3.h>
#pragma GCC visibility pop

#include "platform/librarysymbol.h"

#include <QtGlobal>

#include <cstdarg>
#include <dlfcn.h>

namespace {

// The library's ABI name, the one its headers describe.
constexpr const char *kLibraryName = "libsqlcipher.so.0";

// Every function the program calls, as F(name).
#define PLUMORA_SQLITE_FUNCTIONS(F)                                                                          \
    F(sqlite3_backup_finish)                                                                                 \
    F(sqlite3_backup_init)                                                                                   \
    F(sqlite3_backup_step)                                                                                   \
    F(sqlite3_bind_blob)                                                                                     \
    F(sqlite3_bind_double)                                                                                   \
    F(sqlite3_bind_int64)                                                                                    \
    F(sqlite3_bind_null)                                                                                     \
    F(sqlite3_bind_parameter_count)                                                                          \
    F(sqlite3_bind_text)                                                                                     \
    F(sqlite3_bind_zeroblob)                                                                                 \
    F(sqlite3_busy_handler)                                                                                  \
    F(sqlite3_changes)                                                                                       \
    F(sqlite3_close)                                                                                         \
    F(sqlite3_close_v2)                                                                                      \
    F(sqlite3_column_blob)                                                                                   \
    F(sqlite3_column_bytes)                                                                                  \
    F(sqlite3_column_count)                                                                                  \
    F(sqlite3_column_double)                                                                                 \
    F(sqlite3_column_int64)                                                                                  \
    F(sqlite3_column_name)                                                                                   \
    F(sqlite3_column_text)                                                                                   \
    F(sqlite3_column_type)                                                                                   \
    F(sqlite3_config)                                                                                        \
    F(sqlite3_db_handle)                                                                                     \
    F(sqlite3_db_release_memory)                                                                             \
    F(sqlite3_db_status)                                                                                     \
    F(sqlite3_errcode)                                                                                       \
    F(sqlite3_errmsg)                                                                                        \
    F(sqlite3_errstr)                                                                                        \
    F(sqlite3_exec)                                                                                          \
    F(sqlite3_extended_errcode)                                                                              \
    F(sqlite3_extended_result_codes)                                                                         \
    F(sqlite3_finalize)                                                                                      \
    F(sqlite3_free)                                                                                          \
    F(sqlite3_get_autocommit)                                                                                \
    F(sqlite3_key)                                                                                           \
    F(sqlite3_last_insert_rowid)                                                                             \
    F(sqlite3_malloc)                                                                                        \
    F(sqlite3_open_v2)                                                                                       \
    F(sqlite3_prepare_v2)                                                                                    \
    F(sqlite3_progress_handler)                                                                              \
    F(sqlite3_reset)                                                                                         \
    F(sqlite3_sleep)                                                                                         \
    F(sqlite3_step)                                                                                          \
    F(sqlite3_trace_v2)

struct Library
{
#define PLUMORA_SQLITE_MEMBER(name) decltype(&::name) name = nullptr;
    PLUMORA_SQLITE_FUNCTIONS(PLUMORA_SQLITE_MEMBER)
#undef PLUMORA_SQLITE_MEMBER
};

[[noreturn]] void fail(const char *what, const char *why)
{
    qFatal("Plumora: %s %s: %s", kLibraryName, what, why ? why : "");
}

// The library's functions (any thread: static initialisation runs the
// loading on one thread while any others wait). Never unloaded.
const Library &lib()
{
    static const Library loaded = [] {
        void *handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            fail("cannot be loaded", dlerror());
        Library l;
#define PLUMORA_SQLITE_RESOLVE(name)                                                                         \
    if (!findLibraryFunction(handle, #name, l.name))                                                         \
        fail("has no " #name, dlerror());
        PLUMORA_SQLITE_FUNCTIONS(PLUMORA_SQLITE_RESOLVE)
#undef PLUMORA_SQLITE_RESOLVE
        return l;
    }();
    return loaded;
}

} // namespace

extern "C" {

int sqlite3_backup_finish(sqlite3_backup *p)
{
    return lib().sqlite3_backup_finish(p);
}

sqlite3_backup *sqlite3_backup_init(sqlite3 *pDest, const char *zDestName, sqlite3 *pSource,
                                    const char *zSourceName)
{
    return lib().sqlite3_backup_init(pDest, zDestName, pSource, zSourceName);
}

int sqlite3_backup_step(sqlite3_backup *p, int nPage)
{
    return lib().sqlite3_backup_step(p, nPage);
}

int sqlite3_bind_blob(sqlite3_stmt *s, int i, const void *data, int n, void (*destructor)(void *))
{
    return lib().sqlite3_bind_blob(s, i, data, n, destructor);
}

int sqlite3_bind_double(sqlite3_stmt *s, int i, double value)
{
    return lib().sqlite3_bind_double(s, i, value);
}

int sqlite3_bind_int64(sqlite3_stmt *s, int i, sqlite3_int64 value)
{
    return lib().sqlite3_bind_int64(s, i, value);
}

int sqlite3_bind_null(sqlite3_stmt *s, int i)
{
    return lib().sqlite3_bind_null(s, i);
}

int sqlite3_bind_parameter_count(sqlite3_stmt *s)
{
    return lib().sqlite3_bind_parameter_count(s);
}

int sqlite3_bind_text(sqlite3_stmt *s, int i, const char *text, int n, void (*destructor)(void *))
{
    return lib().sqlite3_bind_text(s, i, text, n, destructor);
}

int sqlite3_bind_zeroblob(sqlite3_stmt *s, int i, int n)
{
    return lib().sqlite3_bind_zeroblob(s, i, n);
}

int sqlite3_busy_handler(sqlite3 *db, int (*handler)(void *, int), void *context)
{
    return lib().sqlite3_busy_handler(db, handler, context);
}

int sqlite3_changes(sqlite3 *db)
{
    return lib().sqlite3_changes(db);
}

int sqlite3_close(sqlite3 *db)
{
    return lib().sqlite3_close(db);
}

int sqlite3_close_v2(sqlite3 *db)
{
    return lib().sqlite3_close_v2(db);
}

const void *sqlite3_column_blob(sqlite3_stmt *s, int iCol)
{
    return lib().sqlite3_column_blob(s, iCol);
}

int sqlite3_column_bytes(sqlite3_stmt *s, int iCol)
{
    return lib().sqlite3_column_bytes(s, iCol);
}

int sqlite3_column_count(sqlite3_stmt *pStmt)
{
    return lib().sqlite3_column_count(pStmt);
}

double sqlite3_column_double(sqlite3_stmt *s, int iCol)
{
    return lib().sqlite3_column_double(s, iCol);
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt *s, int iCol)
{
    return lib().sqlite3_column_int64(s, iCol);
}

const char *sqlite3_column_name(sqlite3_stmt *s, int N)
{
    return lib().sqlite3_column_name(s, N);
}

const unsigned char *sqlite3_column_text(sqlite3_stmt *s, int iCol)
{
    return lib().sqlite3_column_text(s, iCol);
}

int sqlite3_column_type(sqlite3_stmt *s, int iCol)
{
    return lib().sqlite3_column_type(s, iCol);
}

// A C variadic function cannot pass its arguments on as they came: each
// option the program sets is passed on with the arguments SQLite reads for
// it; any other is refused as SQLite refuses a misused option.
int sqlite3_config(int option, ...)
{
    const auto config = lib().sqlite3_config;
    va_list args;
    va_start(args, option);
    int result = SQLITE_MISUSE;
    switch (option) {
    case SQLITE_CONFIG_MEMSTATUS: // int: on or off
        result = config(option, va_arg(args, int));
        break;
    case SQLITE_CONFIG_PCACHE_HDRSZ: // int *: out
        result = config(option, va_arg(args, int *));
        break;
    case SQLITE_CONFIG_MALLOC: // sqlite3_mem_methods *
        result = config(option, va_arg(args, sqlite3_mem_methods *));
        break;
    case SQLITE_CONFIG_PAGECACHE: { // void *memory, int size, int count
        void *memory = va_arg(args, void *);
        const int size = va_arg(args, int);
        const int count = va_arg(args, int);
        result = config(option, memory, size, count);
        break;
    }
    default:
        break;
    }
    va_end(args);
    return result;
}

sqlite3 *sqlite3_db_handle(sqlite3_stmt *s)
{
    return lib().sqlite3_db_handle(s);
}

int sqlite3_db_release_memory(sqlite3 *db)
{
    return lib().sqlite3_db_release_memory(db);
}

int sqlite3_db_status(sqlite3 *db, int op, int *pCur, int *pHiwtr, int resetFlg)
{
    return lib().sqlite3_db_status(db, op, pCur, pHiwtr, resetFlg);
}

int sqlite3_errcode(sqlite3 *db)
{
    return lib().sqlite3_errcode(db);
}

const char *sqlite3_errmsg(sqlite3 *db)
{
    return lib().sqlite3_errmsg(db);
}

const char *sqlite3_errstr(int code)
{
    return lib().sqlite3_errstr(code);
}

int sqlite3_exec(sqlite3 *db, const char *sql, int (*callback)(void *, int, char **, char **), void *context,
                 char **errmsg)
{
    return lib().sqlite3_exec(db, sql, callback, context, errmsg);
}

int sqlite3_extended_errcode(sqlite3 *db)
{
    return lib().sqlite3_extended_errcode(db);
}

int sqlite3_extended_result_codes(sqlite3 *db, int onoff)
{
    return lib().sqlite3_extended_result_codes(db, onoff);
}

int sqlite3_finalize(sqlite3_stmt *pStmt)
{
    return lib().sqlite3_finalize(pStmt);
}

void sqlite3_free(void *p)
{
    lib().sqlite3_free(p);
}

int sqlite3_get_autocommit(sqlite3 *db)
{
    return lib().sqlite3_get_autocommit(db);
}

int sqlite3_key(sqlite3 *db, const void *pKey, int nKey)
{
    return lib().sqlite3_key(db, pKey, nKey);
}

sqlite3_int64 sqlite3_last_insert_rowid(sqlite3 *db)
{
    return lib().sqlite3_last_insert_rowid(db);
}

void *sqlite3_malloc(int n)
{
    return lib().sqlite3_malloc(n);
}

int sqlite3_open_v2(const char *filename, sqlite3 **ppDb, int flags, const char *zVfs)
{
    return lib().sqlite3_open_v2(filename, ppDb, flags, zVfs);
}

int sqlite3_prepare_v2(sqlite3 *db, const char *zSql, int nByte, sqlite3_stmt **ppStmt, const char **pzTail)
{
    return lib().sqlite3_prepare_v2(db, zSql, nByte, ppStmt, pzTail);
}

void sqlite3_progress_handler(sqlite3 *db, int n, int (*handler)(void *), void *context)
{
    lib().sqlite3_progress_handler(db, n, handler, context);
}

int sqlite3_reset(sqlite3_stmt *pStmt)
{
    return lib().sqlite3_reset(pStmt);
}

int sqlite3_sleep(int ms)
{
    return lib().sqlite3_sleep(ms);
}

int sqlite3_step(sqlite3_stmt *s)
{
    return lib().sqlite3_step(s);
}

int sqlite3_trace_v2(sqlite3 *db, unsigned uMask, int (*xCallback)(unsigned, void *, void *, void *),
                     void *pCtx)
{
    return lib().sqlite3_trace_v2(db, uMask, xCallback, pCtx);
}

} // extern "C"

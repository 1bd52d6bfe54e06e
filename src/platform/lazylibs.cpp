// The functions of libzip and libsodium that the program calls, defined here: each loads its
// library on first use. A start that touches no archive and no signature loads neither of
// them, nor libcrypto and libbz2, which libzip brings along. Without the library a call fails
// as the library reports failures (null, -1), so a signature is never taken as valid.
#include <dlfcn.h>
#include <sodium.h>
#include <zip.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// One library and the state of its loading. handle stays null when loading failed. It is not
// closed after a successful load, because the function pointers kept by the wrappers point into
// the library.
struct SpaeteBibliothek
{
    const char *soname;
    std::once_flag einmal;
    void *handle = nullptr;
};

// The local static is built on the first call, so a wrapper also works when it is called while
// other statics are still being initialised. It is handed out by reference because a once_flag
// cannot be copied.
SpaeteBibliothek &zipBibliothek()
{
    static SpaeteBibliothek b{QD_LIBZIP_SONAME, {}, nullptr};
    return b;
}

SpaeteBibliothek &sodiumBibliothek()
{
    static SpaeteBibliothek b{QD_SODIUM_SONAME, {}, nullptr};
    return b;
}

// Threads that arrive during the first load wait in call_once and then see the same handle. A
// failed load also counts as done: it is reported once on stderr and not tried again.
void *spaetesSymbol(SpaeteBibliothek &b, const char *name)
{
    std::call_once(b.einmal, [&b] {
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load and
        // not a later call. RTLD_LOCAL keeps its names, which equal those of the wrappers below,
        // out of the global scope.
        b.handle = dlopen(b.soname, RTLD_NOW | RTLD_LOCAL);
        if (!b.handle)
            std::fprintf(stderr, "Qardisto: %s kann nicht geladen werden: %s\n", b.soname,
                         dlerror());
    });
    // The lookup must go through the handle. A search of the global scope could find the wrapper
    // of the same name, which would then call itself.
    return b.handle ? dlsym(b.handle, name) : nullptr;
}

// The library's own function of this name and type, looked up once.
#define QD_ZIP_FN(name)                                                                            \
    static const auto fn =                                                                         \
        reinterpret_cast<decltype(&::name)>(spaetesSymbol(zipBibliothek(), #name))
// Each wrapper that uses the macro gets its own static fn, with the type taken from the library's
// header. A null result is kept too, so later calls go straight to the fallback.
#define QD_SODIUM_FN(name)                                                                         \
    static const auto fn =                                                                         \
        reinterpret_cast<decltype(&::name)>(spaetesSymbol(sodiumBibliothek(), #name))

} // namespace

extern "C" {

zip_t *zip_open(const char *path, int flags, int *errorp)
{
    QD_ZIP_FN(zip_open);
    if (fn)
        return fn(path, flags, errorp);
    // A caller may read the code after a null return, so it is set here as the library would set
    // it.
    if (errorp)
        *errorp = ZIP_ER_INTERNAL;
    return nullptr;
}

// The fallback leaves fd open, so it still belongs to the caller.
zip_t *zip_fdopen(int fd, int flags, int *errorp)
{
    QD_ZIP_FN(zip_fdopen);
    if (fn)
        return fn(fd, flags, errorp);
    if (errorp)
        *errorp = ZIP_ER_INTERNAL;
    return nullptr;
}

int zip_close(zip_t *za)
{
    QD_ZIP_FN(zip_close);
    return fn ? fn(za) : -1;
}

// Without the library there is nothing to release, since no wrapper here has handed out an
// archive.
void zip_discard(zip_t *za)
{
    QD_ZIP_FN(zip_discard);
    if (fn)
        fn(za);
}

// The zeroed structure reads as "no error" and owns no message text, so zip_error_fini may do
// nothing in its fallback.
void zip_error_init(zip_error_t *err)
{
    QD_ZIP_FN(zip_error_init);
    if (fn)
        fn(err);
    else
        std::memset(err, 0, sizeof *err);
}

void zip_error_fini(zip_error_t *err)
{
    QD_ZIP_FN(zip_error_fini);
    if (fn)
        fn(err);
}

void zip_error_set(zip_error_t *err, int ze, int se)
{
    QD_ZIP_FN(zip_error_set);
    if (fn)
        fn(err, ze, se);
    else if (err) {
        // The codes are stored directly so that a caller can still read back what it set.
        err->zip_err = ze;
        err->sys_err = se;
    }
}

zip_int64_t zip_error_to_data(const zip_error_t *err, void *data, zip_uint64_t len)
{
    QD_ZIP_FN(zip_error_to_data);
    return fn ? fn(err, data, len) : -1;
}

int zip_fclose(zip_file_t *zf)
{
    QD_ZIP_FN(zip_fclose);
    return fn ? fn(zf) : -1;
}

// On -1 the source has not been taken over; the caller still has to free it.
zip_int64_t zip_file_add(zip_t *za, const char *name, zip_source_t *source, zip_flags_t flags)
{
    QD_ZIP_FN(zip_file_add);
    return fn ? fn(za, name, source, flags) : -1;
}

int zip_set_file_compression(zip_t *za, zip_uint64_t idx, zip_int32_t method, zip_uint32_t flags)
{
    QD_ZIP_FN(zip_set_file_compression);
    return fn ? fn(za, idx, method, flags) : -1;
}

int zip_file_get_external_attributes(zip_t *za, zip_uint64_t idx, zip_flags_t flags,
                                     zip_uint8_t *opsys, zip_uint32_t *attributes)
{
    QD_ZIP_FN(zip_file_get_external_attributes);
    return fn ? fn(za, idx, flags, opsys, attributes) : -1;
}

int zip_file_set_external_attributes(zip_t *za, zip_uint64_t idx, zip_flags_t flags,
                                     zip_uint8_t opsys, zip_uint32_t attributes)
{
    QD_ZIP_FN(zip_file_set_external_attributes);
    return fn ? fn(za, idx, flags, opsys, attributes) : -1;
}

zip_file_t *zip_fopen_index(zip_t *za, zip_uint64_t index, zip_flags_t flags)
{
    QD_ZIP_FN(zip_fopen_index);
    return fn ? fn(za, index, flags) : nullptr;
}

// The fallback is -1 and not 0, because 0 means the end of the entry.
zip_int64_t zip_fread(zip_file_t *zf, void *buf, zip_uint64_t nbytes)
{
    QD_ZIP_FN(zip_fread);
    return fn ? fn(zf, buf, nbytes) : -1;
}

const char *zip_get_name(zip_t *za, zip_uint64_t idx, zip_flags_t flags)
{
    QD_ZIP_FN(zip_get_name);
    return fn ? fn(za, idx, flags) : nullptr;
}

// With -1 a failure differs from an empty archive, which has 0 entries.
zip_int64_t zip_get_num_entries(zip_t *za, zip_flags_t flags)
{
    QD_ZIP_FN(zip_get_num_entries);
    return fn ? fn(za, flags) : -1;
}

void zip_source_free(zip_source_t *src)
{
    QD_ZIP_FN(zip_source_free);
    if (fn)
        fn(src);
}

// The fallback does not call zcb, so whatever ud refers to stays with the caller.
zip_source_t *zip_source_function(zip_t *za, zip_source_callback zcb, void *ud)
{
    QD_ZIP_FN(zip_source_function);
    return fn ? fn(za, zcb, ud) : nullptr;
}

// The fallback leaves error untouched; only the null result tells of the failure.
zip_source_t *zip_source_function_create(zip_source_callback zcb, void *ud, zip_error_t *error)
{
    QD_ZIP_FN(zip_source_function_create);
    return fn ? fn(zcb, ud, error) : nullptr;
}

zip_t *zip_open_from_source(zip_source_t *zs, int flags, zip_error_t *ze)
{
    QD_ZIP_FN(zip_open_from_source);
    return fn ? fn(zs, flags, ze) : nullptr;
}

// Variadic, so not passed on: the bitmap is the same arithmetic as the library's.
zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t cmd0, ...)
{
    // Each command sets the bit of its number: ZIP_SOURCE_OPEN (0), ZIP_SOURCE_READ (1) and
    // ZIP_SOURCE_CLOSE (2) give 1 + 2 + 4 = 7.
    zip_int64_t bitmap = ZIP_SOURCE_MAKE_COMMAND_BITMASK(cmd0);
    va_list ap;
    va_start(ap, cmd0);
    for (;;) {
        const int cmd = va_arg(ap, int);
        // The caller must end the list with a negative value; without it va_arg would read past
        // the arguments.
        if (cmd < 0)
            break;
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(cmd);
    }
    va_end(ap);
    return bitmap;
}

int zip_stat(zip_t *za, const char *fname, zip_flags_t flags, zip_stat_t *st)
{
    QD_ZIP_FN(zip_stat);
    return fn ? fn(za, fname, flags, st) : -1;
}

int zip_stat_index(zip_t *za, zip_uint64_t index, zip_flags_t flags, zip_stat_t *st)
{
    QD_ZIP_FN(zip_stat_index);
    return fn ? fn(za, index, flags, st) : -1;
}

// Zeroing also clears the valid mask, so no field counts as filled in.
void zip_stat_init(zip_stat_t *st)
{
    QD_ZIP_FN(zip_stat_init);
    if (fn)
        fn(st);
    else
        std::memset(st, 0, sizeof *st);
}

// The library returns 0 on the first call and 1 when already initialised, so callers must test for
// a negative value.
int sodium_init(void)
{
    QD_SODIUM_FN(sodium_init);
    return fn ? fn() : -1;
}

// Zero means a valid signature, so the fallback has to be nonzero.
int crypto_sign_verify_detached(const unsigned char *sig, const unsigned char *m,
                                unsigned long long mlen, const unsigned char *pk)
{
    QD_SODIUM_FN(crypto_sign_verify_detached);
    return fn ? fn(sig, m, mlen, pk) : -1;
}

} // extern "C"

#undef QD_ZIP_FN
#undef QD_SODIUM_FN

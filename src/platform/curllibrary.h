#pragma once
// libcurl, loaded the first time a transfer needs it instead of when the
// program starts. The library brings about thirty others with it (TLS
// libraries, Kerberos, LDAP, SSH, ...), whose loading and initialisation cost
// every start, and nothing before the main window shows needs them.
//
// The program is compiled against the libcurl headers but not linked with
// the library; the functions it calls are found here. So is the one function
// of OpenSSL's TLS library that a transfer calls (on the TLS context libcurl
// made with it): that library comes with libcurl, and the program does not
// load it at start either.
//
// Thread: any thread. The first call loads the library and runs
// curl_global_init once; later calls return the same table.
#include <curl/curl.h>

#include <QString>

struct CurlLibrary
{
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...) = nullptr;
    CURL *(*easy_init)() = nullptr;
    CURLcode (*easy_perform)(CURL *) = nullptr;
    void (*easy_cleanup)(CURL *) = nullptr;
    const char *(*easy_strerror)(CURLcode) = nullptr;
    curl_slist *(*slist_append)(curl_slist *, const char *) = nullptr;
    void (*slist_free_all)(curl_slist *) = nullptr;
    // OpenSSL's SSL_CTX_set_cert_store; null when no OpenSSL TLS library
    // could be loaded (libcurl then loads its certificates itself).
    void (*ssl_ctx_set_cert_store)(void *context, void *store) = nullptr;

    // The loaded library, or null when it cannot be loaded or lacks one of
    // the functions above (loadError() then says why).
    static const CurlLibrary *get();
    static QString loadError();
};

// libcurl's text for a result code; a text of our own when the library
// cannot be loaded (any thread).
QString curlErrorText(int result);

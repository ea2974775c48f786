#include <curl/curl.h>

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
// Parses with `new URL(text)`; answers the parts as one string "scheme\nuser\npassword\nhost",
// or null when the browser refuses the address.
EM_JS(char*, dulcora_url_parts, (const char* text), {
    try {
        const u = new URL(UTF8ToString(text));
        const s = u.protocol.replace(/:$/, "") + '\n' + decodeURIComponent(u.username) + '\n' +
                  decodeURIComponent(u.password) + '\n' + u.hostname;
        const n = lengthBytesUTF8(s) + 1;
        const p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

struct WebCurlUrl {
    std::string parts[4]; // scheme, user, password, host
};

CURLU* curl_url(void) { return new WebCurlUrl; }

void curl_url_cleanup(CURLU* handle) { delete handle; }

CURLUcode curl_url_set(CURLU* handle, CURLUPart part, const char* content, unsigned int) {
    if (!handle || part != CURLUPART_URL || !content) return CURLUE_MALFORMED_INPUT;
    char* raw = dulcora_url_parts(content);
    if (!raw) return CURLUE_MALFORMED_INPUT;
    std::string all(raw);
    std::free(raw);
    for (int i = 0; i < 4; ++i) {
        std::size_t nl = all.find('\n');
        handle->parts[i] = all.substr(0, nl);
        all = nl == std::string::npos ? std::string() : all.substr(nl + 1);
    }
    return CURLUE_OK;
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int) {
    if (!handle || !part) return CURLUE_MALFORMED_INPUT;
    int i = what == CURLUPART_SCHEME ? 0 : what == CURLUPART_USER ? 1 : what == CURLUPART_PASSWORD ? 2
          : what == CURLUPART_HOST   ? 3 : -1;
    if (i < 0 || handle->parts[i].empty()) return CURLUE_NO_PART;
    *part = strdup(handle->parts[i].c_str());
    return CURLUE_OK;
}

void curl_free(void* p) { std::free(p); }
// clang-format on

#pragma once
// The few calls of curl's address parser that the shared address checks use, answered by the
// browser's own URL parser (WebUrl.cpp), so the checks stay the same code as on the desktop.
typedef struct WebCurlUrl CURLU;
typedef enum { CURLUE_OK = 0, CURLUE_MALFORMED_INPUT = 3, CURLUE_NO_PART = 8 } CURLUcode;
typedef enum { CURLUPART_URL, CURLUPART_SCHEME, CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_HOST } CURLUPart;

CURLU* curl_url(void);
void curl_url_cleanup(CURLU* handle);
CURLUcode curl_url_set(CURLU* handle, CURLUPart part, const char* content, unsigned int flags);
CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags);
void curl_free(void* p);

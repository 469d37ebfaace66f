#pragma once

#include <string>
#include <string_view>

namespace kelvarin {

// "Not Found" for 404; the status codes the status server sends.
std::string_view HttpReasonPhrase(int status);

// A whole HTTP/1.1 response: status line, headers (Content-Type,
// Content-Length, no caching, Connection: close, and `extraHeaders` as
// complete "Name: value\r\n" lines) and, unless `headOnly` (a HEAD request),
// the body. Every response closes its connection: a status page needs no
// keep-alive, and a client slot is free again as soon as it is answered.
std::string FormatHttpResponse(int status, std::string_view contentType, std::string_view body,
                               bool headOnly, std::string_view extraHeaders = {});

// The head of an endless text/event-stream response.
std::string EventStreamHead();

// A plain-text error answer (404, 405, 431, 503, ...).
std::string FormatHttpError(int status, bool headOnly, std::string_view extraHeaders = {});

}  // namespace kelvarin

#include "httpstatus/HttpResponse.h"

#include <array>
#include <utility>

namespace kelvarin {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 10> kReasons{{
    {200, "OK"},
    {400, "Bad Request"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {503, "Service Unavailable"},
    {505, "HTTP Version Not Supported"},
    {204, "No Content"},
}};

}  // namespace

std::string_view HttpReasonPhrase(int status) {
  for (const auto& [code, reason] : kReasons) {
    if (code == status) return reason;
  }
  return "Unknown";
}

std::string FormatHttpResponse(int status, std::string_view contentType, std::string_view body,
                               bool headOnly, std::string_view extraHeaders) {
  std::string out;
  out.reserve(200 + extraHeaders.size() + (headOnly ? 0 : body.size()));
  out += "HTTP/1.1 ";
  out += std::to_string(status);
  out += ' ';
  out += HttpReasonPhrase(status);
  out += "\r\nContent-Type: ";
  out += contentType;
  out += "\r\nContent-Length: ";
  out += std::to_string(body.size());
  out += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n";
  out += extraHeaders;
  out += "\r\n";
  if (!headOnly) out += body;
  return out;
}

std::string EventStreamHead() {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
         "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
         "Connection: close\r\n\r\n"
         "retry: 3000\n\n";
}

std::string FormatHttpError(int status, bool headOnly, std::string_view extraHeaders) {
  std::string body = std::to_string(status);
  body += ' ';
  body += HttpReasonPhrase(status);
  body += '\n';
  return FormatHttpResponse(status, "text/plain; charset=utf-8", body, headOnly, extraHeaders);
}

}  // namespace kelvarin

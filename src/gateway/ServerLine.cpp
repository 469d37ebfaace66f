#include "gateway/ServerLine.h"

#include "gateway/GatewayText.h"

namespace kelvarin {

namespace {

ServerLineResult ParseLine(std::string_view line, const Clock& clock, ServerLineRecord& record) {
  std::string_view rest = UpToNul(line);
  std::string_view header = NextToken(rest, ":");
  std::string_view info = NextToken(rest, "\r\n");
  if (header.empty() || info.empty()) return ServerLineResult::NoInfo;
  if (info.size() < kMinServerInfoLength) return ServerLineResult::InfoTooShort;

  std::string_view source = NextToken(header, ">");
  if (source.size() > kMaxServerSourceLength) return ServerLineResult::SourceTooLong;
  std::string_view destination = NextToken(header, ",");
  if (destination.empty()) return ServerLineResult::NoDestination;

  record.portIndex = -1;
  record.source.assign(source);
  record.destination.assign(destination);
  record.path.assign(header);
  record.info.assign(info);
  record.line.assign(UpToNul(line));

  std::string& text = record.monitorText;
  text.assign("GT:Fm ");
  text += source;
  text += " To ";
  text += destination;
  text += " Via MYGATE* <UI pid=F0 Len=";
  AppendInt(text, static_cast<int>(info.size()));
  text += " >";
  AppendBracketTime(text, clock.UtcTime());
  text += '\r';
  text += info;
  text += '\r';
  return ServerLineResult::Usable;
}

}  // namespace

ServerLineResult ProcessServerLine(std::string_view line, const Clock& clock,
                                   ServerLineRecord& record) {
  const ServerLineResult result = ParseLine(line, clock, record);
  // Server comments fail the tests above like any other line that is no
  // packet; they are named apart so that a count of bad lines means
  // something.
  if (result != ServerLineResult::Usable && line.starts_with('#')) return ServerLineResult::Comment;
  return result;
}

}  // namespace kelvarin

#include "gateway/GatewayOutcome.h"

namespace kelvarin {

namespace {

constexpr OutcomeName kRf2i[] = {
    {"gated", "sent to APRS-IS"},
    {"gate_off", "port gates nothing"},
    {"not_digipeated_by_us", "port gates only what it digipeats"},
    {"no_server", "no APRS-IS connection"},
    {"not_connected", "APRS-IS connection down"},
    {"bad_frame", "not a valid AX.25 frame"},
    {"not_sent", "APRS-IS send queue full"},
    {"not_ui", "not a UI frame"},
    {"not_aprs_pid", "PID is not F0"},
    {"bad_address", "empty call in the address field"},
    {"tcpip", "TCPIP in the path"},
    {"tcpxx", "TCPXX in the path"},
    {"nogate", "NOGATE in the path"},
    {"rfonly", "RFONLY in the path"},
    {"empty_info", "empty information field"},
    {"query", "generic query"},
    {"third_party_tcpip", "third-party packet from the Internet"},
    {"third_party_nested", "third-party packet inside a third-party packet"},
    {"third_party_bad", "third-party header unreadable"},
    {"too_long", "line over 510 bytes"},
    {"invalid_call", "port call not valid"},
    {"unverified", "APRS-IS login not verified"},
};
static_assert(std::size(kRf2i) == kRf2iReasonCount);

constexpr OutcomeName kI2rf[] = {
    {"gated", "sent to RF"},
    {"no_filter", "no callsign prefix to gate"},
    {"not_in_filter", "source matches no callsign prefix"},
    {"position_too_short", "position without its symbol"},
    {"category_off", "station type not gated"},
    {"no_port", "no port chosen for Internet packets"},
    {"invalid_call", "chosen ports' calls cannot go on the air"},
    {"not_sent", "not handed to the engine"},
    {"tcpxx", "TCPXX in the path"},
    {"nogate", "NOGATE in the path"},
    {"rfonly", "RFONLY in the path"},
    {"qax", "qAX in the path"},
    {"addressee_not_heard", "addressee not heard on RF"},
    {"sender_on_rf", "sender heard on RF"},
    {"addressee_on_is", "addressee heard on APRS-IS since"},
    {"rate_limited", "port's rate limit reached"},
    {"duplicate", "sent on the port within 60 s"},
};
static_assert(std::size(kI2rf) == kI2rfReasonCount);

constexpr OutcomeName kServerLines[] = {
    {"usable", "packet line"},
    {"no_info", "no information field"},
    {"too_short", "information field too short"},
    {"source_too_long", "source longer than a call"},
    {"no_destination", "no destination"},
    {"comment", "server comment"},
    {"too_long", "line over 500 characters"},
};
static_assert(std::size(kServerLines) == kServerLineResultCount);

}  // namespace

const OutcomeName& DescribeRf2iReason(Rf2iReason reason) {
  return kRf2i[static_cast<std::size_t>(reason)];
}

const OutcomeName& DescribeI2rfReason(I2rfReason reason) {
  return kI2rf[static_cast<std::size_t>(reason)];
}

const OutcomeName& DescribeServerLineResult(ServerLineResult result) {
  return kServerLines[static_cast<std::size_t>(result)];
}

}  // namespace kelvarin

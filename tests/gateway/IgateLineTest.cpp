// RF to Internet under the IGate rules: each row is a frame heard on RF,
// written as TNC2 text, and the exact line the server gets (or the reason
// it gets none).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "digi/TncFrames.h"
#include "gateway/IgateLine.h"
#include "gateway/IgateLogin.h"

namespace kelvarin {
namespace {

constexpr std::string_view kLogin = "N0GATE-10";

struct Formatted {
  Rf2iReason reason;
  std::string line;
};

Formatted Format(std::vector<std::uint8_t> raw, std::string_view q = kQConstructBidirectional) {
  auto frame = std::make_unique<FrameRecord>();
  EXPECT_TRUE(DecodeFrame(*frame, raw));
  Formatted out;
  out.reason = FormatIgateLine(*frame, kLogin, q, out.line);
  return out;
}

Formatted Format(std::string_view tnc2) { return Format(test::RawFromTnc2(tnc2)); }

struct GatedCase {
  const char* heard;
  std::string line;
};

TEST(IgateLine, GatedLinesKeepThePathAsHeardAndCarryTheQConstruct) {
  const GatedCase cases[] = {
      // the example: the path as heard, qAR and the login, CR LF
      {"N0CALL-9>APRS,WIDE1-1,WIDE2-1:!4903.50N/07201.75W-x",
       "N0CALL-9>APRS,WIDE1-1,WIDE2-1,qAR,N0GATE-10:!4903.50N/07201.75W-x\r\n"},
      // '*' only after the last via whose H bit is set
      {"N0CALL-9>APRS,N1ABC*,WIDE1*,WIDE2-1:>hi",
       "N0CALL-9>APRS,N1ABC,WIDE1*,WIDE2-1,qAR,N0GATE-10:>hi\r\n"},
      {"N0CALL-9>APRS,N1ABC*,WIDE2-1:>hi", "N0CALL-9>APRS,N1ABC*,WIDE2-1,qAR,N0GATE-10:>hi\r\n"},
      {"N0CALL>APRS:>direct", "N0CALL>APRS,qAR,N0GATE-10:>direct\r\n"},
      // third party: the packet it carries, with its own header, unwrapped once
      {"X>Y:}W1ABC>APRS,WIDE1*:>hi", "W1ABC>APRS,WIDE1*,qAR,N0GATE-10:>hi\r\n"},
      {"N0DIGI>APTQVD,WIDE2-1:}W1ABC>APRS:=4903.50N/07201.75W-",
       "W1ABC>APRS,qAR,N0GATE-10:=4903.50N/07201.75W-\r\n"},
      // binary-safe up to the first CR or LF
      {"N0CALL>APRS:>a\rEVIL>APRS:spoof", "N0CALL>APRS,qAR,N0GATE-10:>a\r\n"},
      {"N0CALL>APRS:>a\nb", "N0CALL>APRS,qAR,N0GATE-10:>a\r\n"},
      {"N0CALL>APRS:`c51!f?>/\x80\xff", "N0CALL>APRS,qAR,N0GATE-10:`c51!f?>/\x80\xff\r\n"},
      // TCPIP only counts as a whole word
      {"N0CALL>APRS,TCPIPX:>x", "N0CALL>APRS,TCPIPX,qAR,N0GATE-10:>x\r\n"},
  };
  for (const GatedCase& c : cases) {
    const Formatted out = Format(c.heard);
    EXPECT_EQ(out.reason, Rf2iReason::Gated) << c.heard;
    EXPECT_EQ(out.line, c.line) << c.heard;
  }
}

TEST(IgateLine, ZeroByteIsDataAndReceiveOnlyGateSaysQao) {
  const std::string info("!4903.50N\0/07201.75W-", 21);
  const Formatted out = Format(test::BuildRawFrame("N0CALL", "APRS", {}, info));
  EXPECT_EQ(out.line, "N0CALL>APRS,qAR,N0GATE-10:" + info + "\r\n");

  const Formatted receiveOnly =
      Format(test::RawFromTnc2("N0CALL>APRS:>hi"), kQConstructReceiveOnly);
  EXPECT_EQ(receiveOnly.line, "N0CALL>APRS,qAO,N0GATE-10:>hi\r\n");
}

struct DropCase {
  const char* heard;
  Rf2iReason reason;
};

TEST(IgateLine, FramesThatMustNotReachTheInternetAreDroppedWithTheirReason) {
  const DropCase cases[] = {
      // path words, with or without '*'
      {"N0CALL>APRS,TCPIP*:>x", Rf2iReason::TcpIp},
      {"N0CALL>APRS,WIDE1*,TCPIP:>x", Rf2iReason::TcpIp},
      {"N0CALL>APRS,TCPXX*:>x", Rf2iReason::TcpXx},
      {"N0CALL>APRS,NOGATE:>x", Rf2iReason::NoGate},
      {"N0CALL>APRS,WIDE1-1,NOGATE*:>x", Rf2iReason::NoGate},
      {"N0CALL>APRS,RFONLY:>x", Rf2iReason::RfOnly},
      {"N0CALL>APRS,RFONLY*:>x", Rf2iReason::RfOnly},
      // information field
      {"N0CALL>APRS:?APRS?", Rf2iReason::Query},
      {"N0CALL>APRS:", Rf2iReason::EmptyInfo},
      {"N0CALL>APRS:\r>after a line end", Rf2iReason::EmptyInfo},
      // third party
      {"N0DIGI>APTQVD:}W1ABC>APRS,TCPIP,N0DIGI*:>from the net", Rf2iReason::ThirdPartyTcpIp},
      {"N0DIGI>APTQVD:}W1ABC>APRS,TCPXX*:>x", Rf2iReason::ThirdPartyTcpIp},
      {"N0DIGI>APTQVD:}W1ABC>APRS,NOGATE:>x", Rf2iReason::NoGate},
      {"N0DIGI>APTQVD:}W1ABC>APRS,RFONLY:>x", Rf2iReason::RfOnly},
      {"N0DIGI>APTQVD:}W1ABC>APRS:?APRS?", Rf2iReason::Query},
      {"N0DIGI>APTQVD:}W1ABC>APRS:", Rf2iReason::EmptyInfo},
      {"N0DIGI>APTQVD:}W1ABC>APRS:}N0CALL>APRS:>twice", Rf2iReason::ThirdPartyNested},
      {"N0DIGI>APTQVD:}no header here", Rf2iReason::ThirdPartyBad},
      {"N0DIGI>APTQVD:}W1ABC:>no destination", Rf2iReason::ThirdPartyBad},
      {"N0DIGI>APTQVD:}>APRS:>no source", Rf2iReason::ThirdPartyBad},
      {"N0DIGI>APTQVD:}W1ABC>APRS,,WIDE1:>empty via", Rf2iReason::ThirdPartyBad},
      {"N0DIGI>APTQVD:}W1 ABC>APRS:>blank", Rf2iReason::ThirdPartyBad},
      // the outer header is checked before the inner one is looked at
      {"N0DIGI>APTQVD,NOGATE:}W1ABC>APRS:>x", Rf2iReason::NoGate},
  };
  for (const DropCase& c : cases) {
    const Formatted out = Format(c.heard);
    EXPECT_EQ(out.reason, c.reason) << c.heard << " gave " << DescribeRf2iReason(out.reason).name;
    EXPECT_TRUE(out.line.empty()) << c.heard;
  }
}

TEST(IgateLine, OnlyUiFramesWithPidF0AreGated) {
  struct Case {
    std::uint8_t control;
    std::uint8_t pid;
    Rf2iReason reason;
  } cases[] = {
      {0x03, 0xF0, Rf2iReason::Gated},      {0x13, 0xF0, Rf2iReason::Gated},  // UI with the P/F bit
      {0x3F, 0xF0, Rf2iReason::NotUi},                                        // SABM
      {0x00, 0xF0, Rf2iReason::NotUi},                                        // I frame
      {0x03, 0xCF, Rf2iReason::NotAprsPid}, {0x03, 0xCC, Rf2iReason::NotAprsPid},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> raw = test::RawFromTnc2("N0CALL>APRS,WIDE1-1:>x");
    const std::size_t control = 1 + 7 * 3;
    raw[control] = c.control;
    raw[control + 1] = c.pid;
    EXPECT_EQ(Format(raw).reason, c.reason) << int{c.control} << " " << int{c.pid};
  }
  // a frame that ends after its control byte has no PID
  std::vector<std::uint8_t> raw = test::RawFromTnc2("N0CALL>APRS,WIDE1-1,WIDE2-1:");
  raw.resize(raw.size() - 1);
  EXPECT_EQ(Format(raw).reason, Rf2iReason::NotAprsPid);
}

TEST(IgateLine, LineOf510BytesIsSentAndOneOf511IsNot) {
  const std::string head = "N0CALL>APRS,qAR,N0GATE-10:>";
  const std::string fits(510 - head.size(), 'x');
  Formatted out = Format("N0CALL>APRS:>" + fits);
  EXPECT_EQ(out.reason, Rf2iReason::Gated);
  EXPECT_EQ(out.line.size(), 512u);

  out = Format("N0CALL>APRS:>" + fits + "x");
  EXPECT_EQ(out.reason, Rf2iReason::TooLong);
  EXPECT_TRUE(out.line.empty());
  out = Format("X>Y:}N0CALL>APRS:>" + fits + "x");
  EXPECT_EQ(out.reason, Rf2iReason::TooLong);
}

TEST(IgateLogin, LoginLineFilterCommandAndRefusedLogins) {
  EXPECT_EQ(FormatIgateLoginLine("N0GATE-10", "12345", ""),
            "user N0GATE-10 pass 12345 vers Kelvarin 0.1\r\n");
  EXPECT_EQ(FormatIgateLoginLine("N0GATE-10", "12345", " r/49/-72/50 t/m "),
            "user N0GATE-10 pass 12345 vers Kelvarin 0.1 filter r/49/-72/50 t/m\r\n");
  // no passcode: receive-only
  EXPECT_EQ(FormatIgateLoginLine("N0GATE-10", "", ""),
            "user N0GATE-10 pass -1 vers Kelvarin 0.1\r\n");
  // a line end in the filter cannot smuggle a line of its own
  EXPECT_EQ(FormatFilterCommand("m/50\r\nuser X pass 1"), "#filter m/50\r\n");

  EXPECT_EQ(IgateLoginRefusal("N0GATE-10"), "");
  for (const char* bad : {"", "NOCALL", "NOCALL-1", "n0gate", "N0GATE-16", "TOOLONG1"}) {
    EXPECT_NE(IgateLoginRefusal(bad), "") << bad;
  }
}

}  // namespace
}  // namespace kelvarin

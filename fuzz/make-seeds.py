#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/<target>/ from the cases the unit
tests use (frames, units, server lines, list and settings files). Run it
again after changing a target's input form; the fuzzers only read the seeds."""

import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def address(text, repeated=False, last=False):
    call, _, ssid = text.partition("-")
    out = bytearray(b"\x40" * 7)
    for i, c in enumerate(call[:6]):
        out[i] = (ord(c) << 1) & 0xFF
    out[6] = 0x60 | ((int(ssid or 0) & 0x0F) << 1) | (0x80 if repeated else 0) | (1 if last else 0)
    return bytes(out)


def frame(tnc2):
    """Raw frame (leading byte 0) from "SRC>DEST,VIA*,VIA:info"."""
    head, _, info = tnc2.partition(":")
    source, _, rest = head.partition(">")
    parts = rest.split(",")
    vias = parts[1:]
    raw = b"\x00" + address(parts[0]) + address(source, last=not vias)
    for i, via in enumerate(vias):
        raw += address(via.rstrip("*"), via.endswith("*"), i + 1 == len(vias))
    return raw + b"\x03\xf0" + info.encode("latin-1")


def unit(port, kind, data=b"", call_from="", call_to="", length=None):
    length = len(data) if length is None else length
    header = struct.pack("<i2s2x10s10sII", port, kind.encode(), call_from.encode(),
                         call_to.encode(), length, 0)
    return header + data


def event(op, payload=b""):
    return bytes([op]) + struct.pack("<H", len(payload)) + payload


def write(target, name, data):
    os.makedirs(os.path.join(ROOT, target), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(ROOT, target, name), "wb") as f:
        f.write(data)


INFO = "!4903.50N/07201.75W-"
FRAMES = {
    "relay": f"N0CALL>APRS,RELAY,WIDE:{INFO}",
    "wide2-2": f"N0CALL-9>APRS,WIDE2-2:{INFO}",
    "wide-used": f"N0CALL>APRS,WIDE1-1*,WIDE2-1:{INFO}",
    "trace": f"N0CALL>APRS,TRACE3-3:{INFO}",
    "over-hops": f"N0CALL>APRS,A*,B*,WIDE2-1:{INFO}",
    "no-path": f"N0CALL>APRS:{INFO}",
    "eight-vias": f"N0CALL>APRS,A,B,C,D,E,F,G,WIDE2-2:{INFO}",
    "link": f"N0CALL>APRS,LINK,WIDE2-1:{INFO}",
    "empty-info": "N0CALL>APRS,WIDE2-2:",
}

# Raw frames.
for name, tnc2 in FRAMES.items():
    write("fuzz_decode_frame", name, frame(tnc2))
write("fuzz_decode_frame", "no-end-mark", frame(FRAMES["relay"])[:22])

# Frames heard on RF, on their way to APRS-IS under the IGate rules.
IGATE = {
    "path-as-heard": f"N0CALL-9>APRS,N1ABC*,WIDE1*,WIDE2-1:{INFO}",
    "third-party": "N0DIGI>APTQVD,WIDE2-1:}W1ABC>APRS,WIDE1*:>hi",
    "third-party-tcpip": "N0DIGI>APTQVD:}W1ABC>APRS,TCPIP,N0DIGI*:>hi",
    "nested": "X>Y:}A>B:}C>D:>x",
    "nogate": "N0CALL>APRS,NOGATE*:>x",
    "query": "N0CALL>APRS:?APRS?",
    "line-end": "N0CALL>APRS:>a\rEVIL>APRS:b",
    "long": "N0CALL>APRS:>" + "x" * 520,
}
for name, tnc2 in IGATE.items():
    write("fuzz_igate_line", name, frame(tnc2))
write("fuzz_igate_line", "binary", frame("N0CALL>APRS:`c51") + b"\x00\x80\xff!")

# The engine's stream: chunk-size prefix, then units.
good = (unit(0, "G", b"2;Port1 first radio;Port2 second radio;")
        + unit(1, "K", frame(FRAMES["wide2-2"]))
        + unit(2, "T", b" 2:Fm N0CALL To APRS <UI>\r>hello\r\x00", "N0CALL", "APRS")
        + unit(0, "U", b" 1:Fm N0CALL-9 To APRS Via WIDE2-2 <UI pid=F0 Len=20 >\r" + INFO.encode() + b"\r\x00"))
write("fuzz_unit_stream", "whole", b"\x00" + good)
write("fuzz_unit_stream", "chunks-1-36-500", b"\x03\x00\x23\xff" + good)
write("fuzz_unit_stream", "oversized-then-good",
      b"\x01\x3f" + unit(0, "K", b"x" * 3001) + good)
write("fuzz_unit_stream", "huge-length-then-good",
      b"\x02\x10\x80" + unit(0, "K", b"", length=0xFFFFFFFF) + good)
write("fuzz_unit_stream", "port-list-long",
      b"\x00" + unit(0, "G", b"  500;" + b";".join(b"Port%d %s" % (i, b"d" * 200) for i in range(5))))

# The digipeater: settings block, then events.
def digi(settings, *events):
    return "".join(f"{line}\n" for line in settings).encode("latin-1") + b"\n" + b"".join(events)


def heard(port, tnc2):
    return event(0, bytes([port]) + frame(tnc2))


own = event(1, b"\x00N0CALL\x00APRS\x00 1:Fm N0CALL To APRS <UI pid=F0 Len=20 >\r" + INFO.encode() + b"\r")
write("fuzz_digipeat", "defaults-relay",
      digi([], heard(0, FRAMES["relay"]), heard(0, FRAMES["relay"]), own, event(2), heard(1, FRAMES["over-hops"])))
write("fuzz_digipeat", "widen-aliases",
      digi(["MYCALL0=N0DIGI-1", "WIDEN0=1", "WIDENLIMIT0=3", "ALIAS0=2", "ALIAS0-0=WIDE1-1", "ALIAS0-1=TEST",
            "DUPETIME0=5", "MAXHOPS0=7", "RF2I-0=2"],
           heard(0, FRAMES["wide2-2"]), heard(0, FRAMES["wide-used"]), heard(0, FRAMES["eight-vias"]),
           event(2), event(2), heard(0, FRAMES["wide2-2"])))
write("fuzz_digipeat", "trace-as-widen",
      digi(["TRACEN1=1", "WIDEN1=1", "WIDENASTRACEN1=1", "RELAY1=0", "RF2I-1=1", "MYCALL1=N0DIGI"],
           heard(1, FRAMES["trace"]), heard(1, FRAMES["wide2-2"]), heard(1, "N0CALL>APRS,TRACE2:x")))
selection = struct.pack("<iii", -1, 1, 2)
write("fuzz_digipeat", "cross-port",
      digi(["XPATHS_COUNT0=2", "XPATHS_CALL0-0=LINK", "XPATHS_CALL1-0=WIDEN-N", "WIDEN0=1", "MYCALL0=N0DIGI"],
           heard(0, FRAMES["link"]), heard(0, FRAMES["wide2-2"]), event(3), heard(0, FRAMES["relay"]))
      .replace(b"MYCALL0=N0DIGI\n", b"MYCALL0=N0DIGI\nXPATHS_RP0-0:" + selection + b"\nXPATHS_RP1-0:" + selection + b"\n"))

# Lines from the server.
LINES = [
    "# aprsc 2.1.4 22 Jan 2024 10:00:00 GMT T2TEST 1.2.3.4:14580",
    "N0CALL>APRS,TCPIP*:!123456789",
    f"N0CALL-15>APRS,TCPIP*:{INFO}",
    "N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>",
    "N0CALL>APRS::N0DIGI   :hello there",
    "N0WX>APRS,TCPIP*:@092345z4903.50N/07201.75W_090/000g000t066",
    "N0OBJ>APRS,TCPIP*:;LEADER   *092345z4903.50N/07201.75W>",
    f"N0CALL:{INFO}",
    "N0CALL>APRS,TCPIP*:",
]
gate = ["I2RF_FILTER=2", "I2RF_FILTER-0=N0", "I2RF_FILTER-1=", "I2RF_FIXED=1", "I2RF_VEHICLE=1",
        "I2RF_WEATHER=1", "I2RF_DIGI=1", "I2RF_IP=1", "I2RF_OBJECT=1", "I2RF_MSG=1",
        "I2RF_VIAPATH=WIDE1-1,WIDE2-1", "I2RF_RP_0=1", "I2RF_RP_2=1", "MYCALL0=N0GATE", "MYCALL2=N0GATE-10"]
write("fuzz_server_line", "feed-all-on", "\n".join(gate) + "\n\n" + "\r\n".join(LINES) + "\r\n")
write("fuzz_server_line", "feed-no-filter", "\n" + "\r\n".join(LINES) + "\r\n")
write("fuzz_server_line", "long-line",
      "\n".join(gate) + "\n\nN0CALL>APRS:" + "x" * 600 + "\r\nN0CALL>APRS:" + INFO + "\r\n")

# The server list file.
write("fuzz_server_list", "comments", "; public servers\r\n\r\nhost1:23\r\nhost2:14580")
write("fuzz_server_list", "cr-only", "host1:23\rhost2:23\r")
write("fuzz_server_list", "odd", "  spaced :23 \n;x\nhost;1\n::host::14580\nhost:65536\n" + "h" * 1200 + "\n")

# The settings file.
write("fuzz_ini_settings", "hand-edited",
      "\xef\xbb\xbf[SETTINGS]\r\n"
      "VIAPATH0=WIDE1-1,WIDE2-2\r\n"
      "POSTEXT0=Digi, gateway\n"
      "  MYCALL0 =  N0CALL-10  \n"
      "BTEXT0=Net tonight \"8pm\"; all welcome\n"
      "BTEXT1=;OBJECT *111111z\n"
      "# BTEXT2=commented out\n"
      "POSTEXT1=UTF-8 degree \xc2\xb0\n"
      "POSTEXT2=Latin-1 degree \xb0\n"
      "ALIAS0-0=first\n"
      "ALIAS0-0=second\n"
      "A=12abc\nB=\nC=abc\nD=99999999999\nE= 42 \nF=-7\nG=0x10\nH=\"15\"\n")
write("fuzz_ini_settings", "as-written",
      "[General]\nversion=3\n\n[SETTINGS]\nMYCALL0=N0CALL-10\nVIAPATH0=\"WIDE1-1,WIDE2-2\"\n"
      "XPATHS_RP0-0=@ByteArray(\\xff\\xff\\xff\\xff\\x1\\0\\0\\0)\nBTEXT0=@@at\\t\\\"q\\\"\\x263a\\0101\n"
      "[MainWindow]\nstate=@ByteArray(\\0\\0\\0\\xff)\nsize=@Size(640 480)\n")

# The masked edit field: a mask, then key steps (type, Delete, Backspace, paste).
LAT = "[NS] [0-9][0-9]\xb0[0-9][0-9].[0-9][0-9]'"
LON = "[WE] [0-9][0-9][0-9]\xb0[0-9][0-9].[0-9][0-9]'"


def steps(*items):
    out = b""
    for op, c, p in items:
        out += bytes([op, ord(c) if isinstance(c, str) else c, p])
    return out


write("fuzz_mask_model", "latitude",
      LAT.encode("latin-1") + b"\n" + steps((3, 0, 0)) + b""
      + steps((0, "N", 0), (0, "4", 2), (0, "x", 3), (1, 0, 2), (2, 0, 5), (0, "9", 12)))
write("fuzz_mask_model", "longitude-paste",
      LON.encode("latin-1") + b"\n" + bytes([3, 12, 0]) + "E 072\xb001.75'".encode("latin-1")
      + steps((2, 0, 12), (0, "W", 0), (1, 0, 0)))
write("fuzz_mask_model", "ranges", b"[A-C][-z][a-][0-9a-f]x\n" + steps((0, "B", 0), (0, "q", 1), (0, "e", 3)))

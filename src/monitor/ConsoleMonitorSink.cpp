#include "monitor/ConsoleMonitorSink.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/Utf8.h"

namespace kelvarin {

namespace {

constexpr std::string_view kPaneNames[] = {"heard", "sent"};
constexpr std::string_view kBodyIndent = "  ";
constexpr std::string_view kResetColour = "\x1b[0m";

// A 24-bit foreground colour from the stored 0x00BBGGRR form.
std::string AnsiColour(std::uint32_t colour) {
  return "\x1b[38;2;" + std::to_string(colour & 0xFF) + ';' + std::to_string((colour >> 8) & 0xFF) +
         ';' + std::to_string((colour >> 16) & 0xFF) + 'm';
}

std::string Sanitised(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) c = '.';
  }
  return out;
}

}  // namespace

ConsoleMonitorSink::ConsoleMonitorSink(std::FILE* out, TabNameOf tabName, MonitorSettings settings,
                                       Colours colours)
    : out_(out),
      tabName_(std::move(tabName)),
      settings_(std::move(settings)),
      colour_(colours == Colours::Always ||
              (colours == Colours::Auto && ::isatty(::fileno(out)) == 1)) {
  // A file is always written at once; a pipe or terminal can stop taking
  // bytes, and that must not stop the station.
  struct stat info {};
  if (::fstat(::fileno(out), &info) == 0 && !S_ISREG(info.st_mode)) {
    std::fflush(out_);
    queue_ = std::make_unique<OutputQueue>(::fileno(out));
  }
}

ConsoleMonitorSink::~ConsoleMonitorSink() = default;

void ConsoleMonitorSink::Emit(std::string block) {
  if (!queue_) {
    std::fwrite(block.data(), 1, block.size(), out_);
    std::fflush(out_);
    return;
  }
  if (queue_->Write(std::move(block))) {
    if (dropReported_ && queue_->idle()) dropReported_ = false;
    return;
  }
  ++droppedBlocks_;
  if (!dropReported_) {
    dropReported_ = true;
    std::fprintf(stderr,
                 "kelvarin: standard output is not being read; monitor lines are dropped "
                 "(stdout_backlog) until it is read again\n");
  }
}

void ConsoleMonitorSink::AppendLine(std::string& block, std::string_view line,
                                    MonitorColourRole role) const {
  const std::string shown = DisplayAsUtf8(line);
  if (!colour_) {
    block += Sanitised(shown);
    block += '\n';
    return;
  }
  std::string colour;
  switch (role) {
    case MonitorColourRole::Header:
      colour = AnsiColour(settings_.headColour);
      break;
    case MonitorColourRole::Own:
      colour = AnsiColour(settings_.ownColour);
      break;
    case MonitorColourRole::Transmit:
      colour = AnsiColour(settings_.transmitColour);
      break;
    case MonitorColourRole::Normal:
      break;
  }
  if (colour.empty()) {
    block += Sanitised(shown);
  } else {
    block += colour + Sanitised(shown) + std::string(kResetColour);
  }
  block += '\n';
}

void ConsoleMonitorSink::WriteLine(std::string_view line) {
  Emit(Sanitised(DisplayAsUtf8(line)) + '\n');
}

void ConsoleMonitorSink::ShowMonitorText(int monitor, MonitorPane pane, std::string_view text,
                                         char kind) {
  const std::vector<MonitorPiece> pieces = MonitorPiecesOf(text, kind, settings_.ownCall);
  if (pieces.empty()) return;

  std::string block = '[' + Sanitised(DisplayAsUtf8(tabName_(monitor))) + ' ' +
                      std::string(kPaneNames[pane == MonitorPane::Upper ? 0 : 1]) + "] ";
  bool first = true;
  for (const MonitorPiece& piece : pieces) {
    std::string_view rest = piece.text;  // every piece ends with LF
    while (!rest.empty()) {
      const std::size_t lineEnd = rest.find('\n');
      if (!first) block += kBodyIndent;
      AppendLine(block, rest.substr(0, lineEnd), piece.role);
      rest.remove_prefix(lineEnd + 1);
      first = false;
    }
  }
  Emit(std::move(block));
}

}  // namespace kelvarin

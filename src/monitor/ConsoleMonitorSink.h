#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/MonitorSink.h"
#include "monitor/MonitorSettings.h"
#include "monitor/MonitorText.h"
#include "monitor/OutputQueue.h"

namespace kelvarin {

// The monitor panes of headless mode: every text a pane would show is
// written as one block, flushed at once, e.g.
//
//   [All heard]  1:Fm N0CALL-9 To APRS Via WIDE2-1 <UI pid=F0 Len=20 >
//     !4903.50N/07201.75W-Test
//
// The prefix names the monitor's tab and the pane ("heard" above, "sent"
// below); body lines are indented by two blanks. On a terminal the lines
// take the panes' colours; into a file or pipe the text is written plain.
// Everywhere control characters (C0 but the tab, and DEL) show as '.', so
// that text from the air cannot drive the terminal of whoever reads the
// output, now or later from a log. Texts are written as UTF-8 where they are
// valid UTF-8 and taken as Latin-1 otherwise.
//
// A pipe or terminal is written by a thread of its own with a bounded queue
// (see OutputQueue): when nobody reads, blocks past the bound are dropped,
// counted, and said once on standard error, and the station goes on.
class ConsoleMonitorSink : public MonitorSink {
 public:
  enum class Colours { Auto, Always, Never };
  using TabNameOf = std::function<std::string(int monitor)>;

  ConsoleMonitorSink(std::FILE* out, TabNameOf tabName, MonitorSettings settings,
                     Colours colours = Colours::Auto);

  ~ConsoleMonitorSink() override;

  void ShowMonitorText(int monitor, MonitorPane pane, std::string_view text, char kind) override;
  // One line of the program's own (a verdict, an event), written in turn
  // with the monitor blocks and under the same rules; a line end is added.
  void WriteLine(std::string_view line);

  // Writes text that is already fit for the console (the verdict and event
  // lines) the same way as a block, so the two stay in order.
  void WriteText(std::string text) { Emit(std::move(text)); }

  // Blocks not written because the reader was not keeping up (reason `stdout_backlog`).
  std::uint64_t droppedBlocks() const { return droppedBlocks_; }

 private:
  void Emit(std::string block);

  void AppendLine(std::string& block, std::string_view line, MonitorColourRole role) const;

  std::FILE* out_;
  TabNameOf tabName_;
  MonitorSettings settings_;
  bool colour_;
  std::unique_ptr<OutputQueue> queue_;  // null for a regular file: written at once
  std::uint64_t droppedBlocks_ = 0;
  bool dropReported_ = false;
};

}  // namespace kelvarin
